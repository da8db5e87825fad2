/*
 * Splits marked-up text into styled runs in one pass from left to right. An accepted tag changes
 * the depth counters or the colour and size stacks, UpdateStyle rebuilds current_ from them, and
 * the characters and sprites that follow take that style. A tag that is refused changes no state,
 * and its characters go into the text like any others. Runs hold offsets, not pointers, into two
 * separate strings, so they stay valid while those strings grow, and the kind of a run decides
 * which string it refers to.
 */
#include "platform/ui/RichText.h"

#include <charconv>

namespace engine {

namespace {

// Counts the characters between the brackets: 128 can still be a tag, 129 stay as text.
constexpr size_t kMaxTagLength = 128;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `text` is folded to lower case, so `lowerName` must be given in lower case or it never
// matches.
bool Is(std::string_view text, std::string_view lowerName) {
    if (text.size() != lowerName.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (Lower(text[i]) != lowerName[i]) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A value after '=': "quoted", 'quoted' or bare up to a space. Advances `s` past it; false when
// a quote is left open.
bool TakeValue(std::string_view& s, std::string_view& value) {
    if (!s.empty() && (s.front() == '"' || s.front() == '\'')) {
        const char quote = s.front();
        // The closing quote must be the same character as the opening one, so a value in double
        // quotes may contain single ones.
        const size_t end = s.find(quote, 1);
        if (end == std::string_view::npos) return false;
        // For "Coin" in quotes, `end` is 5, the value is the 4 characters from index 1, and 6
        // characters are consumed.
        value = s.substr(1, end - 1);
        s.remove_prefix(end + 1);
        return true;
    }
    const size_t end = s.find(' ');
    value = s.substr(0, end);
    // Without a space `end` is npos. substr clamps that by itself, but remove_prefix must not be
    // given more than the size.
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool ParseColor(std::string_view v, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named named[] = {{"black", {0, 0, 0, 1}},     {"white", {1, 1, 1, 1}},
                                  {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
                                  {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
                                  {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.125f, 0.94f, 1}}};
    for (const auto& n : named) {
        if (Is(v, n.name)) {
            out = n.color;
            return true;
        }
    }
    if (v.size() < 2 || v.front() != '#') return false;
    v.remove_prefix(1);
    const bool shortForm = v.size() == 3 || v.size() == 4;
    if (!shortForm && v.size() != 6 && v.size() != 8) return false;
    // Alpha keeps its 1 when the value has only three channels.
    float channels[4] = {1, 1, 1, 1};
    const size_t digits = shortForm ? 1 : 2;
    for (size_t i = 0; i * digits < v.size(); ++i) {
        int value = 0;
        for (size_t d = 0; d < digits; ++d) {
            const int h = HexDigit(v[i * digits + d]);
            if (h < 0) return false;
            value = value * 16 + h;
        }
        // Multiplying by 17 doubles the digit: 8 becomes 136, which is hex 88, so #f80 gives the
        // same colour as #ff8800.
        channels[i] = static_cast<float>(shortForm ? value * 17 : value) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// "40", "40px", "150%" (of the base size) or "+10" / "-10" (from the current size).
bool ParseSize(std::string_view v, float base, float current, float& out) {
    bool relative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) relative = true;
    std::string_view number = v;
    // from_chars takes a leading minus but not a plus. The minus therefore stays and makes the
    // value negative, so adding it to the current size shrinks the text.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc{} || end == number.data()) return false;
    const std::string_view unit(end, static_cast<size_t>(number.data() + number.size() - end));
    if (unit == "%") {
        if (relative) return false;
        // Percentages do not compound: with a base of 40, 150% is 60 even inside another size tag.
        value = base * value / 100.0f;
    } else if (unit.empty() || Is(unit, "px")) {
        if (relative) value = current + value;
    } else {
        return false;
    }
    // Refuses zero, negative and NaN results, such as -50 from a current size of 40; the tag then
    // stays in the text.
    if (!(value > 0.0f)) return false;
    out = value;
    return true;
}

}  // namespace

// `source` must not be a view of this object's own text, which is cleared before the source is
// read.
void RichText::Parse(std::string_view source, const TextStyle& base, bool rich) {
    base_ = base;
    bold_ = italic_ = underline_ = strike_ = 0;
    colors_.clear();
    sizes_.clear();
    text_.clear();
    spriteNames_.clear();
    runs_.clear();
    UpdateStyle();
    for (size_t i = 0; i < source.size();) {
        if (rich && source[i] == '<') {
            const size_t close = source.find('>', i + 1);
            if (close != std::string_view::npos && close - i - 1 <= kMaxTagLength) {
                const std::string_view tag = source.substr(i + 1, close - i - 1);
                // A span with another '<' in it is no tag, so in "a < b <i>" the first '<' stays
                // as text and the scan still reaches the italic tag.
                if (tag.find('<') == std::string_view::npos && ApplyTag(tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        Append(source[i]);
        ++i;
    }
}

std::string_view RichText::TextOf(const TextRun& run) const {
    if (run.kind != TextRun::Kind::Text) return {};
    // The view points into text_, so it must not be kept across another Parse.
    return std::string_view(text_).substr(static_cast<size_t>(run.start), static_cast<size_t>(run.length));
}

std::string_view RichText::SpriteName(const TextRun& run) const {
    if (run.kind != TextRun::Kind::Sprite) return {};
    return std::string_view(spriteNames_).substr(static_cast<size_t>(run.start), static_cast<size_t>(run.length));
}

bool RichText::ApplyTag(std::string_view tag) {
    if (tag.empty()) return false;
    // Spaces round a closing name are trimmed. An opening tag that starts with a space gets an
    // empty name instead and is refused.
    if (tag.front() == '/') return ApplyClosingTag(Trim(tag.substr(1)));
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && tag[nameEnd] != '=' && tag[nameEnd] != ' ') ++nameEnd;
    return ApplyOpeningTag(tag.substr(0, nameEnd), tag.substr(nameEnd));
}

bool RichText::ApplyClosingTag(std::string_view name) {
    const auto pop = [](int& depth) {
        // Stops at zero, since a depth of -1 from a stray closing tag would cancel the next
        // opening one.
        if (depth > 0) --depth;
    };
    if (Is(name, "b")) {
        pop(bold_);
    } else if (Is(name, "i")) {
        pop(italic_);
    } else if (Is(name, "u")) {
        pop(underline_);
    } else if (Is(name, "s")) {
        pop(strike_);
    } else if (Is(name, "color")) {
        if (!colors_.empty()) colors_.pop_back();
    } else if (Is(name, "size")) {
        if (!sizes_.empty()) sizes_.pop_back();
    } else {
        return false;
    }
    UpdateStyle();
    return true;
}

bool RichText::ApplyOpeningTag(std::string_view name, std::string_view rest) {
    int* flag = nullptr;
    if (Is(name, "b")) flag = &bold_;
    if (Is(name, "i")) flag = &italic_;
    if (Is(name, "u")) flag = &underline_;
    if (Is(name, "s")) flag = &strike_;
    if (flag || Is(name, "br")) {
        // Anything but spaces after these names refuses the tag, so "br /" stays as text.
        if (!Trim(rest).empty()) return false;
        if (flag) {
            // A depth, not a flag: after two opening b tags and one closing, the text is still
            // bold.
            ++*flag;
            UpdateStyle();
        } else {
            Append('\n');
        }
        return true;
    }
    if (Is(name, "color") || Is(name, "size")) {
        if (rest.empty() || rest.front() != '=') return false;
        rest.remove_prefix(1);
        std::string_view value;
        if (!TakeValue(rest, value) || !Trim(rest).empty()) return false;
        if (Is(name, "color")) {
            Color c;
            if (!ParseColor(value, c)) return false;
            colors_.push_back(c);
        } else {
            float size = 0.0f;
            // Relative sizes build on the enclosing one: from a base of 40, +10 gives 50 and a
            // nested +10 gives 60. Closing the inner tag returns to 50.
            if (!ParseSize(value, base_.size, current_.size, size)) return false;
            sizes_.push_back(size);
        }
        UpdateStyle();
        return true;
    }
    if (Is(name, "sprite")) {
        // <sprite name="Coin">; <sprite="Atlas" name="Coin"> names the atlas too, which we ignore.
        std::string_view spriteName;
        std::string_view value;
        if (!rest.empty() && rest.front() == '=') {
            rest.remove_prefix(1);
            if (!TakeValue(rest, value)) return false;
        }
        // Walks the key=value pairs. Keys other than name are read and dropped, a repeated name
        // replaces the earlier one, and a word without '=' refuses the whole tag.
        for (rest = Trim(rest); !rest.empty(); rest = Trim(rest)) {
            const size_t eq = rest.find('=');
            if (eq == std::string_view::npos) return false;
            const std::string_view key = Trim(rest.substr(0, eq));
            rest.remove_prefix(eq + 1);
            if (!TakeValue(rest, value)) return false;
            if (Is(key, "name")) spriteName = value;
        }
        if (spriteName.empty()) return false;
        AppendSprite(spriteName);
        return true;
    }
    return false;
}

// Must run after each change to the counters or stacks. Starting again from the base brings back
// its colour and size once the stacks are empty. The base's bold, italic, underline and
// strikethrough are ORed in, so markup can add them but not take them away.
void RichText::UpdateStyle() {
    current_ = base_;
    current_.bold = base_.bold || bold_ > 0;
    current_.italic = base_.italic || italic_ > 0;
    current_.underline = base_.underline || underline_ > 0;
    current_.strikethrough = base_.strikethrough || strike_ > 0;
    if (!colors_.empty()) {
        current_.hasColor = true;
        current_.color = colors_.back();
    }
    if (!sizes_.empty()) current_.size = sizes_.back();
}

void RichText::Append(char c) {
    // Styles are compared by value, so a tag pair with nothing inside does not split the text
    // around it, while a sprite does.
    if (runs_.empty() || runs_.back().kind != TextRun::Kind::Text || !(runs_.back().style == current_)) {
        runs_.push_back({TextRun::Kind::Text, static_cast<int>(text_.size()), 0, current_});
    }
    text_.push_back(c);
    ++runs_.back().length;
}

void RichText::AppendSprite(std::string_view name) {
    // The start is the length of spriteNames_ before the name is appended, so this has to come
    // first.
    runs_.push_back(
        {TextRun::Kind::Sprite, static_cast<int>(spriteNames_.size()), static_cast<int>(name.size()), current_});
    spriteNames_.append(name);
}

}  // namespace engine
