/*
 * Installs an in-memory Prefs store, builds a manager on it and hands it a single group of
 * challenges. The test then raises its events and calls Count, which finds the active record by
 * attribute and returns its progress. Prefs is global, so the destructor resets it.
 */
#pragma once
// ChallengeCounts: a challenge manager whose one active group counts the three attributes a test
// watches, with targets no test reaches, so Count reads how much each event was counted.

#include <gtest/gtest.h>

#include "challenges/Challenges.h"
#include "platform/object/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"

#include <array>
#include <memory>
#include <vector>

class ChallengeCounts {
public:
    explicit ChallengeCounts(const std::array<ChallengeAttribute, 3>& watched) {
        // The store goes in before the manager exists, so preferences read while it is being
        // created come from memory.
        engine::Prefs::SetStore(std::make_unique<engine::MemoryStore>());
        manager_ = engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
        const auto make = [](ChallengeAttribute attribute) {
            return std::make_shared<const Challenge>("Count {target}", ChallengeContext::MultipleRuns, attribute,
                                                     kUnreached);
        };
        const std::vector<ChallengeRankGroup> ladder = {
            ChallengeRankGroup{make(watched[0]), make(watched[1]), make(watched[2]), 0}};
        // Both arguments get the same ladder, so the watched group does not depend on which one is
        // used.
        manager_->SetLadders(ladder, ladder);
    }
    ChallengeCounts(const ChallengeCounts&) = delete;
    ChallengeCounts& operator=(const ChallengeCounts&) = delete;
    ~ChallengeCounts() { engine::Prefs::Reset(); }

    int32_t Count(ChallengeAttribute attribute) const {
        for (const auto& record : manager_->CurrentWorld().activeChallenges) {
            if (record->Attribute() == attribute) return record->Progress();
        }
        // ADD_FAILURE does not stop the test, so a value must still be returned.
        ADD_FAILURE() << "attribute " << static_cast<int>(attribute) << " is not watched";
        return -1;
    }

private:
    static constexpr int32_t kUnreached = 1000000;
    ChallengeManager* manager_ = nullptr;
};
