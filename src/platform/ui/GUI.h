#pragma once
// GUI: immediate-mode labels for developer overlays — code asks for a label every frame and the
// renderer draws this frame's list over everything else.

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {

struct GUIStyle {
    float fontSize = 14.0f;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::UpperLeft;
};

struct GUILabel {
    // NOTE: screen pixels with the origin at the top-left corner and y down, as immediate-mode
    // GUIs count (unlike touches and canvases).
    Rect rect;
    std::string text;
    GUIStyle style;
};

class GUI {
public:
    // Valid for the rest of the frame.
    static void Label(const Rect& rect, std::string_view text, const GUIStyle& style = {});
    static std::span<const GUILabel> labels();
    // Forgets last frame's labels; the UI service calls it as each frame begins.
    static void BeginFrame();
};

}  // namespace engine
