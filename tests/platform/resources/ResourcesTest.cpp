#include <gtest/gtest.h>

#include "platform/resources/Resources.h"
#include "support/AllocationCounter.h"

#include <memory>
#include <string>

namespace {

struct Tag {
    int value = 0;
};

TEST(ResourcesTest, ACachedAssetIsFoundByItsLongNameWithoutAHeapCall) {
    // Longer than any short-string buffer, so building a key string would cost a heap call.
    const std::string name = "Challenge_IconVanJumpOverTheTopBar";
    engine::Resources::Add<Tag>(name, std::make_shared<Tag>(Tag{7}));
    std::shared_ptr<Tag> found;
    {
        AllocationCounter counter;
        found = engine::Resources::Load<Tag>(std::string_view(name));
        EXPECT_EQ(counter.Count(), 0u);
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 7);
    engine::Resources::ClearCache();
}

}  // namespace
