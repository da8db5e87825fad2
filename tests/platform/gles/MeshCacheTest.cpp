#include "GlesTestRig.h"
#include "platform/gles/detail/MeshCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::detail {
namespace {

// A fan of `triangles` triangles round the origin.
Mesh Fan(int triangles) {
    Mesh mesh;
    mesh.positions.push_back({0, 0, 0});
    for (int i = 0; i <= triangles; ++i) mesh.positions.push_back({static_cast<float>(i), 1, 0});
    for (int i = 0; i < triangles; ++i) {
        mesh.indices.insert(mesh.indices.end(), {0, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + 2)});
    }
    return mesh;
}

// Two owners of one address in turn, as when a freed mesh's memory goes to a new one.
TEST(MeshCacheTest, ANewMeshAtADeadMeshsAddressGetsItsOwnBuffers) {
    const auto window = testing::OpenTestWindow(16, 16);
    if (!window) GTEST_SKIP() << testing::kNoGlContext;
    MeshCache cache;
    Mesh storage = Fan(1);
    auto first = std::shared_ptr<const Mesh>(&storage, [](const Mesh*) {});
    const GpuMesh* gpu = cache.Get(first);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->indexCount, 3);
    EXPECT_EQ(cache.Get(first), gpu);

    first.reset();
    storage = Fan(2);
    const auto second = std::shared_ptr<const Mesh>(&storage, [](const Mesh*) {});
    gpu = cache.Get(second);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->indexCount, 6) << "the dead mesh's buffers were handed to the new one";
    EXPECT_EQ(cache.size(), 1);
}

}  // namespace
}  // namespace engine::detail
