#pragma once
// TextLabel: a line or block of text with rich-text markup, drawn in its rect on a canvas — or,
// with no canvas above it, standing in the 3D world (floating score texts).

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAlignment.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextLabel final : public Graphic {
    LANES_COMPONENT(TextLabel)
public:
    TextLabel() = default;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Room for a text of `length` characters, so that setting one later does not allocate.
    void ReserveText(std::size_t length) { text_.reserve(length); }

    // A font file name under the fonts the renderer knows.
    const std::string& font() const { return font_; }
    void SetFont(std::string_view font) { font_ = font; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool richText() const { return richText_; }
    void SetRichText(bool on);

    // Styles of the whole label; markup adds to them.
    bool bold() const { return base_.bold; }
    void SetBold(bool on);
    bool italic() const { return base_.italic; }
    void SetItalic(bool on);
    bool underline() const { return base_.underline; }
    void SetUnderline(bool on);
    bool strikethrough() const { return base_.strikethrough; }
    void SetStrikethrough(bool on);

    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on) { wordWrap_ = on; }
    // Shrinks (or grows) the font between the bounds until the text fits its rect.
    bool autoSize() const { return autoSize_; }
    void SetAutoSize(bool on) { autoSize_ = on; }
    float fontSizeMin() const { return fontSizeMin_; }
    void SetFontSizeMin(float size) { fontSizeMin_ = size; }
    float fontSizeMax() const { return fontSizeMax_; }
    void SetFontSizeMax(float size) { fontSizeMax_ = size; }
    // Extra space between lines, in multiples of the font's own line height (1 = as designed).
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    // A rim round every glyph, `outlineWidth` points wide, so text reads over the 3D view
    // (none while its colour is transparent or the width is 0).
    const Color& outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutline(const Color& color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }
    // A copy of the text behind it, `shadowOffset` points away (x right, y up; none while transparent).
    const Color& shadowColor() const { return shadowColor_; }
    const Vector2& shadowOffset() const { return shadowOffset_; }
    void SetShadow(const Color& color, const Vector2& offset) {
        shadowColor_ = color;
        shadowOffset_ = offset;
    }
    // World-space labels: world units per point of font size.
    float worldUnitsPerPoint() const { return worldUnitsPerPoint_; }
    void SetWorldUnitsPerPoint(float units) { worldUnitsPerPoint_ = units; }

    // The parsed text, brought up to date on first use after a change.
    const RichText& parsed() const;
    const std::vector<TextRun>& runs() const { return parsed().runs(); }

    bool IsWorldSpace() const { return canvas() == nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    void MarkDirty() { dirty_ = true; }

    std::string text_;
    std::string font_ = "Comfortaa-Bold";
    Color outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 0.0f;
    Color shadowColor_{0, 0, 0, 0};
    Vector2 shadowOffset_{0, 0};
    float fontSize_ = 36.0f;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool richText_ = true;
    TextStyle base_;
    bool wordWrap_ = true;
    bool autoSize_ = false;
    float fontSizeMin_ = 18.0f;
    float fontSizeMax_ = 72.0f;
    float lineSpacing_ = 1.0f;
    float worldUnitsPerPoint_ = 0.01f;
    mutable RichText parsed_;
    mutable bool dirty_ = true;
};

}  // namespace engine
