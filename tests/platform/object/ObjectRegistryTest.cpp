#include <gtest/gtest.h>

#include "platform/object/Object.h"
#include "platform/object/ObjectRegistry.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

class Plain : public Object {};

// Resolve reads a cached view of the slots: it has to follow them when they move to a bigger block.
TEST(ObjectRegistry, HandlesStayRightWhileTheSlotsGrow) {
    auto first = std::make_unique<Plain>();
    auto doomed = std::make_unique<Plain>();
    const ObjectHandle firstHandle = first->Handle();
    const ObjectHandle doomedHandle = doomed->Handle();
    doomed.reset();

    std::vector<std::unique_ptr<Plain>> many;
    for (int i = 0; i < 20000; ++i) many.push_back(std::make_unique<Plain>());

    EXPECT_EQ(ObjectRegistry::Resolve(firstHandle), first.get());
    EXPECT_EQ(ObjectRegistry::Resolve(many.back()->Handle()), many.back().get());
    // The freed slot is taken again by a newer object; the old handle must not name it.
    EXPECT_EQ(ObjectRegistry::Resolve(doomedHandle), nullptr);
    EXPECT_EQ(ObjectRegistry::Resolve(ObjectHandle{}), nullptr);
    EXPECT_EQ(ObjectRegistry::Resolve(ObjectHandle{0xfffffffu, 1}), nullptr);
}

}  // namespace
