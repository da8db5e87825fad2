#pragma once
// AchievementsScreen: the platform's achievements view on builds whose platform has none — one
// line per achievement earned through the local Achievements service, in the order earned.

#include "framework/Screen.h"
#include "platform/object/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class TextLabel;
}

class AchievementsScreen : public Vellicor::Screen {
    LANES_COMPONENT(AchievementsScreen)
public:
    static constexpr std::string_view kEmptyText = "No achievements yet";

    AchievementsScreen() = default;

    // Configuration: the label that lists the achievements.
    engine::Ref<engine::TextLabel> _listText;

    // "challenge_rank_02" reads "Challenge rank 02": underscores become spaces, first letter capital.
    static std::string DisplayName(std::string_view id);
    // Every earned achievement, one per line; kEmptyText when there is none.
    static std::string ListText();

    void OnClosePressed();

    static void RegisterType();

protected:
    void OnShow() override;
};
