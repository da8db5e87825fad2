/*
 * Fills a label with the names of the earned achievements each time the screen is shown. OnShow
 * asks ListText for the text, and ListText turns each id into a readable line through DisplayName.
 */
#include "screens/AchievementsScreen.h"

#include "challenges/Achievements.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

#include <cctype>

std::string AchievementsScreen::DisplayName(std::string_view id) {
    std::string name = engine::ReplaceAll(id, "_", " ");
    // toupper is undefined for negative char values, hence the cast; an empty id has no first
    // letter and stays empty.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string AchievementsScreen::ListText() {
    const std::vector<std::string> earned = Achievements::Earned();
    if (earned.empty()) return std::string(kEmptyText);
    std::vector<std::string> lines;
    lines.reserve(earned.size());
    for (const std::string& id : earned) lines.push_back(DisplayName(id));
    // The separator goes between lines only, so the text has no trailing break.
    return engine::Join(lines, "\n");
}

void AchievementsScreen::OnShow() {
    // Read on every show: achievements are earned while the view is closed.
    if (engine::TextLabel* label = _listText.Get()) {
        label->SetText(ListText());
    } else {
        engine::Log::Warning("AchievementsScreen '{}': listText is not set; point it at the list's TextLabel", name());
    }
}

void AchievementsScreen::OnClosePressed() { Hide(); }

void AchievementsScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<AchievementsScreen, Vellicor::Screen>()
        .Field("listText", &AchievementsScreen::_listText)
        .Method("OnClosePressed", &AchievementsScreen::OnClosePressed);
}
