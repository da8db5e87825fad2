#pragma once
// RichText: a label's text split into styled runs by its markup — <b>, <i>, <u>, <s>
// (strikethrough), <color=#rrggbb>, <size=40>/<size=150%>/<size=+10>, <br>, and inline
// pictures <sprite name="Coin">. Unknown or malformed tags stay in the text as written; tags left
// open run to the end; a stray closing tag is dropped.

#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool hasColor = false;  // false: the label's own colour
    Color color;
    float size = 0.0f;  // font size in points

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    // Byte range in RichText::text() for text runs, in the sprite names for sprite runs.
    int start = 0;
    int length = 0;
    TextStyle style;
};

class RichText {
public:
    // With `rich` off the whole source is one run in the base style.
    void Parse(std::string_view source, const TextStyle& base, bool rich);

    const std::vector<TextRun>& runs() const { return runs_; }
    // The visible characters (markup removed, pictures left out; <br> is a line feed).
    const std::string& text() const { return text_; }
    std::string_view TextOf(const TextRun& run) const;
    std::string_view SpriteName(const TextRun& run) const;

private:
    bool ApplyTag(std::string_view tag);
    bool ApplyClosingTag(std::string_view name);
    bool ApplyOpeningTag(std::string_view name, std::string_view rest);
    void Append(char c);
    void AppendSprite(std::string_view name);
    void UpdateStyle();

    TextStyle base_;
    TextStyle current_;
    int bold_ = 0;
    int italic_ = 0;
    int underline_ = 0;
    int strike_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::string text_;
    std::string spriteNames_;
    std::vector<TextRun> runs_;
};

}  // namespace engine
