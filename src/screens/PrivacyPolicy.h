#pragma once
// PrivacyPolicy: a pager over the "PrivacyPolicy" text resource, whose pages are separated by
// "<page>" markers. A panel inside another screen rather than a screen of its own.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

class PrivacyPolicy : public engine::Component {
    LANES_COMPONENT(PrivacyPolicy)
public:
    static constexpr std::string_view kDefaultTextResource = "PrivacyPolicy";
    // Any white space, then the marker.
    static constexpr std::string_view kPagePattern = R"(\s*<page>)";

    PrivacyPolicy() = default;

    // Configuration: the text resource read at creation ("text/<name>.txt").
    std::string textResource{kDefaultTextResource};
    engine::Ref<engine::TextLabel> privacyText;
    engine::Ref<engine::GameObject> previousPageButton;
    engine::Ref<engine::GameObject> nextPageButton;
    // Run-time.
    int currentPage = 0;
    int maxPages = 0;
    std::vector<std::string> privacyPolicy;

    // The pages of `text`, in order; text before the first marker is page 0.
    static std::vector<std::string> SplitPages(std::string_view text);
    // Replaces the pages and shows the first one; before creation it stands in for the resource.
    void SetText(std::string_view text);

    void Show();
    void Hide();
    // NOTE: reached only through the page buttons, whose visibility keeps the page in range.
    void ShowPreviousPage();
    void ShowNextPage();

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;

    static void RegisterType();

private:
    void UpdatePage();
};
