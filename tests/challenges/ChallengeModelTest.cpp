/*
 * Exercises the data side of challenges: a Challenge puts its target into the authored text, and a
 * ChallengeRecord wraps a shared Challenge with current progress, previous progress, completion
 * and an icon. The tests build these values directly, without the manager or its ladders. Only the
 * icon-loading test calls RegisterAll first, because it asks for real sprites and not just their
 * names.
 */
#include "ChallengeTestSupport.h"

#include "platform/render/Sprite.h"

using challengetest::Make;

namespace {

TEST(ChallengeDescription, ReplacesEveryTargetTokenWithTheGroupedNumber) {
    struct Case {
        const char* authored;
        int32_t target;
        const char* shown;
    };
    // The cases cover a token in mid-sentence, no token at all (the target 7 is then not shown),
    // and two tokens in one text. Grouping starts at four digits, so 12 stays plain while 2500
    // becomes 2,500.
    const Case cases[] = {
        {"Run {target}m in one run", 2500, "Run 2,500m in one run"},
        {"Jump over things", 7, "Jump over things"},
        {"{target} down, {target} to go", 1234567, "1,234,567 down, 1,234,567 to go"},
        {"Collect {target} coins", 12, "Collect 12 coins"},
    };
    for (const Case& c : cases) {
        const Challenge challenge(c.authored, ChallengeContext::SingleRun, ChallengeAttribute::CollectCoin, c.target);
        EXPECT_EQ(challenge.ChallengeDescription(), c.shown) << c.authored;
        // The record takes shared ownership, hence the copy on the heap; its text has to match the
        // challenge's own.
        EXPECT_EQ(ChallengeRecord(std::make_shared<Challenge>(challenge), 0).Description(), c.shown);
    }
}

TEST(ChallengeRecord, ClampsTheStartingProgressButRemembersItAsPrevious) {
    const auto challenge = Make(ChallengeAttribute::Jump, ChallengeContext::SingleRun, 10);
    struct Case {
        int32_t start;
        int32_t progress;
        bool complete;
    };
    // With a target of 10, a start of 25 reads back as progress 10 but previous progress 25.
    // Reaching the target exactly completes the record; 9 does not.
    const Case cases[] = {{25, 10, true}, {10, 10, true}, {9, 9, false}, {0, 0, false}};
    for (const Case& c : cases) {
        ChallengeRecord record(challenge, c.start);
        EXPECT_EQ(record.Progress(), c.progress) << c.start;
        EXPECT_EQ(record.PrevProgress(), c.start) << c.start;
        EXPECT_EQ(record.IsComplete(), c.complete) << c.start;
        EXPECT_EQ(record.ProgressMax(), 10);
    }

    ChallengeRecord record(challenge, 4);
    record.SetProgress(40);  // no clamp on write
    EXPECT_EQ(record.Progress(), 40);
    EXPECT_EQ(record.PrevProgress(), 4);
    // SetProgress left the previous value at 4; only this call brings it up to the current 40.
    record.UpdatePreviousProgress();
    EXPECT_EQ(record.PrevProgress(), 40);
}

TEST(ChallengeRecord, AMissingChallengeIsAPlaceholderThatNeverCompletesByItself) {
    const ChallengeRecord record(nullptr, 0);
    EXPECT_EQ(record.Attribute(), ChallengeAttribute::ComingSoon);
    EXPECT_FALSE(record.IsComplete());
    EXPECT_FALSE(record.Description().empty());
}

TEST(ChallengeRecord, IconNamesFollowTheAttributeTable) {
    using A = ChallengeAttribute;
    // Candy is also the fallback: 99 lies outside the named attributes and still has to yield a
    // usable icon name.
    const A candy[] = {A::CollectCandy,       A::CollectPinkCandy_NA, A::CollectBlueCandy_NA, A::CollectGreenCandy_NA,
                       A::CollectPurpleCandy_NA, A::CollectRedCandy_NA, A::Cart,            A::Stumble_NA,
                       A::DistanceSlide_NA,   static_cast<A>(99)};
    for (A a : candy) EXPECT_EQ(ChallengeRecord::IconName(a), "Challenge_IconCandy") << static_cast<int>(a);
    EXPECT_EQ(ChallengeRecord::IconName(A::ComingSoon), "Challenge_IconQuestionMark");
    EXPECT_EQ(ChallengeRecord::IconName(A::Bounce), "Challenge_BounceObject");
    EXPECT_EQ(ChallengeRecord::IconName(A::CollectGift_NA), "Challenge_IconGifts");
    EXPECT_EQ(ChallengeRecord::IconName(A::CollectConfettiPile), "Challenge_CollectConfetti");
}

TEST(ChallengeRecord, EveryAttributesIconIsAnAssetThatLoads) {
    challengetest::RegisterAll();
    // Walks the numeric range from 0 to ComingSoon, so an attribute numbered above ComingSoon
    // would not be checked here.
    for (int value = 0; value <= static_cast<int>(ChallengeAttribute::ComingSoon); ++value) {
        const ChallengeRecord record(Make(static_cast<ChallengeAttribute>(value), ChallengeContext::SingleRun, 1), 0);
        const auto icon = record.Icon();
        // Stops at the first icon that fails to load, since the size check below dereferences it.
        ASSERT_NE(icon, nullptr) << "sprites/" << ChallengeRecord::IconName(record.Attribute()) << ".json";
        EXPECT_GT(icon->size().x, 0.0f);
    }
}

}  // namespace
