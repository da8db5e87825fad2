#include "platform/ui/GUI.h"

#include "platform/core/Log.h"

#include <vector>

namespace engine {

namespace {
// More than this in one frame means nobody clears the list (no UI service).
constexpr size_t kMaxLabels = 256;

struct LabelList {
    // Entries are reused frame after frame, so a steady overlay does not allocate.
    std::vector<GUILabel> entries;
    size_t count = 0;
};

LabelList& List() {
    static LabelList list;
    return list;
}
}  // namespace

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    LabelList& list = List();
    if (list.count == kMaxLabels) {
        static bool warned = false;
        if (!warned)
            Log::Warning("GUI: over {} labels in one frame; add the UISystem, which clears them each frame",
                         kMaxLabels);
        warned = true;
        return;
    }
    if (list.count == list.entries.size()) list.entries.emplace_back();
    GUILabel& label = list.entries[list.count++];
    label.rect = rect;
    label.text.assign(text);
    label.style = style;
}

std::span<const GUILabel> GUI::labels() { return {List().entries.data(), List().count}; }

void GUI::BeginFrame() { List().count = 0; }

}  // namespace engine
