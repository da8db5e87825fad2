/*
 * Expands composite patterns into text. AppendComposite copies the text between braces, has
 * ParseItem split each placeholder into index, alignment and specifier, and has AppendItem write
 * and pad the value. These helpers report failure by returning false; the placeholder is then
 * copied out unchanged and noted in a PatternProblems, whose destructor logs once when the call
 * ends. Text already in `out` is kept, and new text goes after it.
 */
#include "platform/core/Format.h"

#include "platform/core/Log.h"
#include "platform/core/detail/NumberText.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

// The digit caps keep ReadNumber's sum well inside an int and limit padding to 9999 columns.
constexpr int kMaxIndexDigits = 6;
constexpr int kMaxAlignmentDigits = 4;

struct Item {
    size_t index = 0;
    int alignment = 0;  // > 0 pads on the left, < 0 on the right
    std::string_view specifier;
};

// Collects what went wrong in one call so that the log gets a single line per call.
class PatternProblems {
public:
    explicit PatternProblems(std::string_view pattern) : pattern_(pattern) {}
    // Not copyable, because every copy would log again from its own destructor.
    PatternProblems(const PatternProblems&) = delete;
    PatternProblems& operator=(const PatternProblems&) = delete;

    template <class... A>
    void Add(fmt::format_string<A...> f, A&&... a) {
        // Only the first problem is turned into text; later ones are just counted. Three problems
        // give the first message and "(and 2 more problem(s))".
        if (count_++ == 0) first_ = fmt::format(f, std::forward<A>(a)...);
    }

    ~PatternProblems() {
        if (count_ == 0) return;
        const std::string more = count_ > 1 ? fmt::format(" (and {} more problem(s))", count_ - 1) : std::string();
        Log::Error("Format: pattern \"{}\": {}{}; the faulty part is written out as it stands.", pattern_, first_, more);
    }

private:
    std::string_view pattern_;
    std::string first_;
    int count_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view s, size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

// Moves `i` past the digits read. It fails when there are none, or when another digit follows the
// last one allowed: with a cap of 6, "1234567" is refused and not split into 123456 and 7.
bool ReadNumber(std::string_view s, size_t& i, int maxDigits, int& value) {
    const size_t start = i;
    value = 0;
    while (i < s.size() && IsDigit(s[i]) && static_cast<int>(i - start) < maxDigits) {
        value = value * 10 + (s[i] - '0');
        ++i;
    }
    return i > start && (i >= s.size() || !IsDigit(s[i]));
}

// `inner` is the text between the braces: index[,alignment][:specifier].
bool ParseItem(std::string_view inner, Item& item) {
    size_t i = 0;
    int index = 0;
    if (!ReadNumber(inner, i, kMaxIndexDigits, index)) return false;
    item.index = static_cast<size_t>(index);
    SkipSpaces(inner, i);
    if (i < inner.size() && inner[i] == ',') {
        ++i;
        SkipSpaces(inner, i);
        // A minus sign asks for padding on the right: "1,-8:N2" gives index 1, alignment -8 and
        // specifier "N2".
        const bool left = i < inner.size() && inner[i] == '-';
        if (left) ++i;
        int width = 0;
        if (!ReadNumber(inner, i, kMaxAlignmentDigits, width)) return false;
        item.alignment = left ? -width : width;
        SkipSpaces(inner, i);
    }
    if (i == inner.size()) return true;
    if (inner[i] != ':') return false;
    // Everything after the colon belongs to the specifier, spaces included.
    item.specifier = inner.substr(i + 1);
    return true;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter takes
// one column when padding is worked out.
size_t CodePoints(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

const char* KindName(const FormatArg& arg) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Single:
        case FormatArg::Kind::Double: return "real number";
        default: return "integer";
    }
}

// Appends one placeholder's value; false when its specifier does not apply.
bool AppendItem(std::string& out, const Item& item, const FormatArg& arg, const NumberLocale& locale) {
    // `out` may already hold earlier text, so the width is measured from here on.
    const size_t start = out.size();
    if (!detail::AppendFormatted(out, arg, item.specifier, locale)) return false;
    const size_t width = static_cast<size_t>(std::abs(item.alignment));
    const size_t written = CodePoints(std::string_view(out).substr(start));
    // Alignment is a minimum width; longer values are never cut. For "42", alignment 6 puts four
    // spaces before it and -6 puts four after it.
    if (written >= width) return true;
    if (item.alignment > 0) {
        out.insert(start, width - written, ' ');
    } else {
        out.append(width - written, ' ');
    }
    return true;
}

}  // namespace

namespace detail {

void AppendComposite(std::string& out, std::string_view pattern, std::span<const FormatArg> args,
                     const NumberLocale& locale) {
    PatternProblems problems(pattern);
    size_t i = 0;
    while (i < pattern.size()) {
        const size_t brace = pattern.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        out += pattern.substr(i, brace - i);
        // Doubled braces are dealt with before placeholders, so "{{0}}" comes out as "{0}" and no
        // argument is looked up.
        const bool doubled = brace + 1 < pattern.size() && pattern[brace + 1] == pattern[brace];
        if (doubled) {
            out += pattern[brace];
            i = brace + 2;
            continue;
        }
        if (pattern[brace] == '}') {
            problems.Add("a lone '}}' at byte {}; write '}}}}' for a literal brace", brace);
            out += '}';
            i = brace + 1;
            continue;
        }
        // The first closing brace ends the placeholder, so a specifier cannot contain one. In
        // "{0:N2}}}" the last two braces are left over and give one literal brace.
        const size_t close = pattern.find('}', brace + 1);
        if (close == std::string_view::npos) {
            problems.Add("the placeholder at byte {} is not closed; add '}}' or write '{{{{' for a literal brace",
                         brace);
            out += pattern.substr(brace);
            break;
        }
        const std::string_view placeholder = pattern.substr(brace, close - brace + 1);
        // Set before parsing, so the scan goes on behind the placeholder whether or not it turns
        // out to be faulty.
        i = close + 1;
        Item item;
        if (!ParseItem(placeholder.substr(1, placeholder.size() - 2), item)) {
            problems.Add("'{}' is not a placeholder of the form {{index[,alignment][:format]}}", placeholder);
            out += placeholder;
        } else if (item.index >= args.size()) {
            problems.Add("'{}' refers to argument {} but {} argument(s) were given", placeholder, item.index,
                         args.size());
            out += placeholder;
        } else if (!AppendItem(out, item, args[item.index], locale)) {
            problems.Add("'{}' has the format '{}', which does not apply to a {}; use N, D, F, G, X, P or E "
                         "with up to two digits (D and X for integers only)",
                         placeholder, item.specifier, KindName(args[item.index]));
            out += placeholder;
        }
    }
}

}  // namespace detail

std::string FormatNumber(double value, int decimals) {
    // Keeps the specifier to two digits, the most the format accepts: -3 becomes 0 and 150 becomes
    // 99.
    const int clamped = std::clamp(decimals, 0, 99);
    const std::string specifier = "{0:N" + std::to_string(clamped) + "}";
    return Format(specifier, value);
}

}  // namespace engine
