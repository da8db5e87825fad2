/*
 * Splits one text into pages and shows them one at a time in a single label. The pages come from
 * SetText or, if none were given by then, from the text resource that Awake loads. Every change of
 * page or text ends in UpdatePage, which clamps the index, writes the label and shows or hides the
 * two page buttons. maxPages must match the size of the page list, so both are set together.
 */
#include "screens/PrivacyPolicy.h"

#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>

std::vector<std::string> PrivacyPolicy::SplitPages(std::string_view text) {
    // The pattern takes the white space before a marker but not after it: "One \n<page> Two" gives
    // "One" and " Two".
    return engine::RegexSplit(text, kPagePattern);
}

void PrivacyPolicy::Awake() {
    // SetText has already set the page count and drawn the first page, so loading here would
    // overwrite its text.
    if (!privacyPolicy.empty()) return;  // given in code before creation
    if (const std::optional<std::string> text = engine::Resources::LoadText(textResource)) {
        privacyPolicy = SplitPages(*text);
    } else {
        engine::Log::Error("PrivacyPolicy on '{}': no text resource '{}'; add assets/text/{}.txt "
                           "with pages separated by <page>, or fix its \"textResource\"",
                           name(), textResource, textResource);
        // One empty page: the pager still opens and closes, without page buttons.
        privacyPolicy = {std::string()};
    }
    maxPages = static_cast<int>(privacyPolicy.size());
    UpdatePage();
}

void PrivacyPolicy::SetText(std::string_view text) {
    privacyPolicy = SplitPages(text);
    maxPages = static_cast<int>(privacyPolicy.size());
    currentPage = 0;
    UpdatePage();
}

void PrivacyPolicy::Show() {
    gameObject().SetActive(true);
    // Opening starts at the first page again, since Hide leaves the index where it was.
    currentPage = 0;
    UpdatePage();
}

void PrivacyPolicy::Hide() { gameObject().SetActive(false); }

void PrivacyPolicy::ShowPreviousPage() {
    --currentPage;
    UpdatePage();
}

void PrivacyPolicy::ShowNextPage() {
    ++currentPage;
    UpdatePage();
}

void PrivacyPolicy::UpdatePage() {
    // With no pages the upper bound below would be -1, under the lower bound of 0, which
    // std::clamp does not allow.
    if (maxPages <= 0) return;
    // The buttons keep the page in range; a call from elsewhere must not read past the pages.
    currentPage = std::clamp(currentPage, 0, maxPages - 1);
    if (engine::TextLabel* label = privacyText.Get()) {
        label->SetText(privacyPolicy[static_cast<std::size_t>(currentPage)]);
    } else {
        engine::Log::Warning("PrivacyPolicy on '{}': privacyText is not set; point it at the page's TextLabel",
                             name());
    }
    // With three pages, index 0 shows only the next button, 1 shows both and 2 only the previous
    // one. A single page shows neither.
    if (engine::GameObject* previous = previousPageButton.Get()) previous->SetActive(currentPage > 0);
    if (engine::GameObject* next = nextPageButton.Get()) next->SetActive(currentPage < maxPages - 1);
}

void PrivacyPolicy::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<PrivacyPolicy>()
        .Field("textResource", &PrivacyPolicy::textResource)
        .Field("privacyText", &PrivacyPolicy::privacyText)
        .Field("previousPageButton", &PrivacyPolicy::previousPageButton)
        .Field("nextPageButton", &PrivacyPolicy::nextPageButton)
        .Method("Show", &PrivacyPolicy::Show)
        .Method("Hide", &PrivacyPolicy::Hide)
        .Method("ShowPreviousPage", &PrivacyPolicy::ShowPreviousPage)
        .Method("ShowNextPage", &PrivacyPolicy::ShowNextPage);
}
