/*
 * Checks the helpers that pick a random element from a sequence and those that look up a map entry
 * with a fallback. The random tests seed their generator first, so their draws repeat from run to
 * run. The map tests look at the container's size as well as the returned value, which tells a
 * lookup that leaves the map alone from one that adds an entry.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/RandomStream.h"
#include "util/ArrayExtensions.h"
#include "util/DictionaryExtensions.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

TEST(ArrayExtensionsTest, SelectRandomOfNothingIsTheEmptyValue) {
    EXPECT_EQ(ArrayExtensions::SelectRandom(std::vector<int>{}), 0);
    EXPECT_EQ(ArrayExtensions::SelectRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(ArrayExtensions::SelectRandom(std::vector<const char*>{}), nullptr);
    EXPECT_EQ(ArrayExtensions::SelectRandom(std::span<const std::shared_ptr<int>>{}), nullptr);
    EXPECT_TRUE(ArrayExtensions::IsEmpty(std::vector<int>{}));
    EXPECT_FALSE(ArrayExtensions::IsEmpty(std::array<int, 1>{7}));
}

TEST(ArrayExtensionsTest, SelectRandomDrawsEveryElementUniformly) {
    engine::Random::InitState(1234);
    const std::vector<std::string> zones = {"Park", "Street", "Square", "Market"};
    std::map<std::string, int> seen;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) ++seen[ArrayExtensions::SelectRandom(zones)];
    ASSERT_EQ(seen.size(), zones.size());
    // An even pick gives 4000 / 4 = 1000 per zone with a standard deviation near 27, so a margin
    // of 150 passes an even pick but catches a skewed one.
    for (const auto& [zone, count] : seen) EXPECT_NEAR(count, kDraws / 4, 150) << zone;

    const int single[] = {42};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ArrayExtensions::SelectRandom(single), 42);
}

TEST(ArrayExtensionsTest, SelectRandomFromAStreamIsReproducible) {
    const std::array<int, 5> values = {1, 2, 3, 4, 5};
    engine::RandomStream a(99);
    engine::RandomStream b(99);
    std::vector<int> first;
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) first.push_back(ArrayExtensions::SelectRandom(values, a));
    for (int i = 0; i < 20; ++i) second.push_back(ArrayExtensions::SelectRandom(values, b));
    EXPECT_EQ(first, second);
    // Equal lists alone would also come from a pick that ignores the stream and returns one fixed
    // element.
    EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 20) << "the draws vary";
}

TEST(DictionaryExtensionsTest, GetOrDefaultNeverInserts) {
    const std::map<std::string, int, std::less<>> counts = {{"coins", 3}};
    EXPECT_EQ(DictionaryExtensions::GetOrDefault(counts, "coins"), 3);
    EXPECT_EQ(DictionaryExtensions::GetOrDefault(counts, std::string_view("jumps")), 0);
    EXPECT_EQ(counts.size(), 1u);

    const std::unordered_map<int, std::shared_ptr<std::string>> names;
    EXPECT_EQ(DictionaryExtensions::GetOrDefault(names, 5), nullptr);
}

TEST(DictionaryExtensionsTest, GetOrInsertNewStoresOneNewValueAndReturnsIt) {
    std::map<std::string, std::vector<int>, std::less<>> lists;
    std::vector<int>& first = DictionaryExtensions::GetOrInsertNew(lists, std::string_view("GameStart"));
    EXPECT_TRUE(first.empty());
    first.push_back(1);
    std::vector<int>& again = DictionaryExtensions::GetOrInsertNew(lists, "GameStart");
    // std::map entries keep their address when others are added, so an equal address shows that
    // the second call found the stored list instead of a copy.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again, (std::vector<int>{1}));
    EXPECT_EQ(lists.size(), 1u);
}
