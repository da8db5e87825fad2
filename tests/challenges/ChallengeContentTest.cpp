/*
 * Loads both worlds' authored ladders through the resource system and checks their content, not
 * the code that plays them. The first test walks a ladder group by group and carries two tallies
 * along: the last target seen for each pair of attribute and context, and the set of attributes
 * asked for. The second test hands the same ladders to a real ChallengeManager and moves its rank
 * to 40 and back to 1.
 */
#include "ChallengeTestSupport.h"

#include "platform/resources/Resources.h"

#include <map>
#include <set>
#include <utility>

namespace {

using A = ChallengeAttribute;

// Every attribute something counts in a run (the _NA values and ComingSoon are not asked for).
const std::set<A> kCountable = {
    A::Distance, A::Score, A::Jump, A::Boost, A::SlideUnderObstacle, A::JumpOntoVan, A::DistanceRaisedGround,
    A::JumpOntoShoppingTrolley, A::CollectCandy, A::CollectCoin, A::CollectLeafPile, A::DistanceSlide_NA,
    A::CollectBalloon, A::JumpOntoBus, A::Bounce, A::JumpOntoGolfCart, A::JumpOverBumperCar, A::JumpOverGiftTable,
    A::JumpOntoDanceFloor, A::JumpOverDancingTrinklet, A::CollectMusicNote, A::CollectPartyHat, A::PopPartyBalloon,
    A::SlideUnderCakeTable, A::RunThroughBanner, A::JumpOnSpeaker, A::TouchDiscoBall, A::CollectConfettiPile};

class ChallengeContentTest : public ::testing::Test {
protected:
    void SetUp() override { challengetest::RegisterAll(); }
    engine::Engine engine;
};

TEST_F(ChallengeContentTest, EachLadderHasFortyGroupsThenPlaceholders) {
    for (const char* name : {"ChallengeLadder_Glimmerton", "ChallengeLadder_BurrowbyPark"}) {
        std::set<A> asked;
        // Has to exist before the load, so that whatever is logged while the ladder is read is
        // counted below.
        engine::LogCapture log;
        const auto ladder = engine::Resources::Load<ChallengeLadder>(name);
        ASSERT_NE(ladder, nullptr) << "data/" << name << ".json";
        EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0) << name;
        // Forty groups to play and a closing placeholder make 41. The check is fatal because
        // back() further down needs a list that is not empty.
        ASSERT_GE(ladder->groups.size(), 41u) << name;

        // A pair not met before reads as 0, so its first target passes unless it is negative.
        std::map<std::pair<A, ChallengeContext>, int32_t> lastTarget;
        for (size_t g = 0; g + 1 < ladder->groups.size(); ++g) {
            const ChallengeRankGroup& group = ladder->groups[g];
            for (const auto* c : {group.challenge1.get(), group.challenge2.get(), group.challenge3.get()}) {
                ASSERT_NE(c, nullptr);
                EXPECT_TRUE(kCountable.contains(c->Attribute())) << name << " group " << g;
                if (c->TargetValue() == 1) {
                    // "Pop a balloon in one run", never "Pop 1 balloons in one run".
                    EXPECT_EQ(c->ChallengeDescription().find('1'), std::string::npos)
                        << name << " group " << g << ": " << c->ChallengeDescription();
                } else {
                    EXPECT_NE(c->DescriptionTemplate().find("{target}"), std::string::npos) << name << " group " << g;
                }
                // Targets are compared within one attribute and context, so a low single-run
                // target may follow a high one that is counted over several runs.
                const auto key = std::make_pair(c->Attribute(), c->Context());
                EXPECT_GE(c->TargetValue(), lastTarget[key]) << name << " group " << g << ": targets must not fall";
                lastTarget[key] = c->TargetValue();
                asked.insert(c->Attribute());
            }
            // The first group's reward is never paid; from the second on rewards grow.
            if (g > 1) {
                // Equal rewards pass; a drop from one group to the next fails.
                EXPECT_GE(group.coinReward, ladder->groups[g - 1].coinReward) << name << " group " << g;
            }
        }
        const ChallengeRankGroup& last = ladder->groups.back();
        for (const auto* c : {last.challenge1.get(), last.challenge2.get(), last.challenge3.get()}) {
            EXPECT_EQ(c->Attribute(), A::ComingSoon) << name;
        }
        // A ladder varies what it asks for; what its world's runs offer too rarely it leaves out.
        EXPECT_GE(asked.size(), 12u) << name;
    }
}

TEST_F(ChallengeContentTest, TheDebugRankOfFortyWorksOnTheRealLadders) {
    auto* manager = engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
    auto glimmerton = engine::Resources::Load<ChallengeLadder>("ChallengeLadder_Glimmerton");
    auto burrowby = engine::Resources::Load<ChallengeLadder>("ChallengeLadder_BurrowbyPark");
    ASSERT_TRUE(glimmerton && burrowby);
    manager->SetLadders(glimmerton->groups, burrowby->groups);

    // The reward is the one of the group after the current rank, so rank 40 reads the 41st group,
    // at index 40. The overall rank is 40 as well, because the other world is still at rank 1 and
    // adds nothing.
    manager->SetChallengeRank(40);
    EXPECT_EQ(manager->ChallengeRank(), 40);
    EXPECT_TRUE(manager->ChallengeRankReward() > 0);
    manager->SetChallengeRank(1);
    EXPECT_EQ(manager->ChallengeRank(), 1);
}

}  // namespace
