/*
 * Checks that SharedFields keeps one copy of equal JSON objects and that holders do not disturb
 * each other. Sharing is seen by comparing the addresses json() returns, and the number of holders
 * through useCount().
 */
#include "platform/scene/detail/SharedFields.h"

#include <gtest/gtest.h>

using engine::detail::SharedFields;
using nlohmann::json;

TEST(SharedFieldsTest, EqualValuesShareOneCopyAndDifferentlyWrittenNumbersDoNot) {
    const SharedFields a(json{{"mesh", "Box"}, {"color", "#9cc8e8"}});
    const SharedFields b(json{{"color", "#9cc8e8"}, {"mesh", "Box"}});
    EXPECT_EQ(&a.json(), &b.json());
    // 1 and 1.0 compare equal but an integer field reads only the first.
    const SharedFields whole(json{{"count", 1}});
    const SharedFields real(json{{"count", 1.0}});
    // Sharing on JSON equality alone would hand the second holder the integer 1 in place of its
    // 1.0.
    EXPECT_NE(&whole.json(), &real.json());
    EXPECT_TRUE(whole.json()["count"].is_number_integer());
    EXPECT_TRUE(real.json()["count"].is_number_float());
}

TEST(SharedFieldsTest, EraseChangesOnlyTheEntryErasedFrom) {
    SharedFields patched(json{{"intensity", 1.0}, {"source", "Bulb"}});
    const SharedFields other(json{{"intensity", 1.0}, {"source", "Bulb"}});
    // Both holders start from equal values, so the erase has to work on a separate copy or other
    // would lose the key too.
    patched.erase("intensity");
    EXPECT_FALSE(patched.contains("intensity"));
    EXPECT_EQ(patched.value("source", std::string()), "Bulb");
    EXPECT_TRUE(other.contains("intensity"));
    EXPECT_EQ(other.json().size(), 2u);
}

TEST(SharedFieldsTest, ValuesOutliveTheTableEntryOfADroppedCopy) {
    {
        const SharedFields dropped(json{{"speed", 7}});
    }
    // A later equal value is made afresh, not read from a dead entry.
    const SharedFields again(json{{"speed", 7}});
    EXPECT_EQ(again.json()["speed"], 7);
    // The count is 1 for this holder alone; the dropped one no longer adds to it.
    EXPECT_EQ(again.useCount(), 1);
}
