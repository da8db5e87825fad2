/*
 * Checks that the preferences serializer passes reads and writes through to the installed store
 * and adds only the mapping of booleans to integers. A memory store replaces the process-wide one
 * for the length of a test, and values are written on one side and read on the other, so a
 * serializer that kept its own copy would fail.
 */
#include <gtest/gtest.h>

#include "framework/PrefsSerializer.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"

namespace {

class PrefsSerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<engine::MemoryStore>();
        // The raw pointer is taken before the move, which hands ownership to Prefs. It is valid
        // until TearDown resets the store.
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
    }
    void TearDown() override { engine::Prefs::Reset(); }

    engine::MemoryStore* store = nullptr;
    Vellicor::PrefsSerializer serializer;
};

TEST_F(PrefsSerializerTest, PassesEveryCallToThePreferencesStore) {
    serializer.SetInt("coins", 120);
    serializer.SetString("name", "Sir Hops");
    EXPECT_EQ(store->GetInt("coins", 0), 120);
    EXPECT_EQ(store->GetString("name", ""), "Sir Hops");

    store->SetInt("rank", 3);
    EXPECT_EQ(serializer.GetInt("rank", 1), 3);
    EXPECT_EQ(serializer.GetInt("absent", 1), 1);
    EXPECT_EQ(serializer.GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(store->FlushCount(), 0) << "the serializer never flushes by itself";
}

TEST_F(PrefsSerializerTest, BooleansAreOneAndZeroAndAnyNonZeroReadsTrue) {
    serializer.SetBool("muted", true);
    serializer.SetBool("tutorial", false);
    // The fallback of -1 tells a missing key from a stored 0, which matters for the false value on
    // the next line.
    EXPECT_EQ(store->GetInt("muted", -1), 1);
    EXPECT_EQ(store->GetInt("tutorial", -1), 0);

    struct Case {
        int32_t stored;
        bool read;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{7, true}, Case{-1, true}}) {
        store->SetInt("flag", c.stored);
        // The fallback is the opposite of the expected result, so a read that ignored the stored
        // value could not pass.
        EXPECT_EQ(serializer.GetBool("flag", !c.read), c.read) << c.stored;
    }
    EXPECT_TRUE(serializer.GetBool("absent", true));
    EXPECT_FALSE(serializer.GetBool("absent", false));
}

}  // namespace
