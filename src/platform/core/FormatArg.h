#pragma once
// FormatArg: one argument of a Format call, seen as a number, a flag or a piece of text.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class FormatArg {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Single, Double, Bool, Char, Text };

    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                 !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                 !std::is_same_v<T, char32_t>)
    FormatArg(T value) noexcept  // NOLINT(google-explicit-constructor): built implicitly by Format
        : kind_(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned), bits_(static_cast<std::uint8_t>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            signed_ = value;
        } else {
            unsigned_ = value;
        }
    }
    FormatArg(float value) noexcept : kind_(Kind::Single), real_(value) {}    // NOLINT
    FormatArg(double value) noexcept : kind_(Kind::Double), real_(value) {}   // NOLINT
    FormatArg(bool value) noexcept : kind_(Kind::Bool), unsigned_(value ? 1 : 0) {}  // NOLINT
    FormatArg(char value) noexcept : kind_(Kind::Char), char_(value) {}      // NOLINT
    FormatArg(const char* text) noexcept : kind_(Kind::Text), text_(text ? text : "") {}  // NOLINT
    FormatArg(std::string_view text) noexcept : kind_(Kind::Text), text_(text) {}      // NOLINT
    FormatArg(const std::string& text) noexcept : kind_(Kind::Text), text_(text) {}    // NOLINT

    Kind GetKind() const { return kind_; }
    bool IsInteger() const { return kind_ == Kind::Signed || kind_ == Kind::Unsigned; }
    bool IsReal() const { return kind_ == Kind::Single || kind_ == Kind::Double; }
    // Width of the integer type in bits (hex output of negatives depends on it).
    int Bits() const { return bits_; }
    std::int64_t AsSigned() const { return signed_; }
    std::uint64_t AsUnsigned() const { return unsigned_; }
    double AsReal() const { return real_; }
    bool AsBool() const { return unsigned_ != 0; }
    char AsChar() const { return char_; }
    // NOTE: a view of the caller's text; a FormatArg must not outlive the Format call that made it.
    std::string_view AsText() const { return text_; }

private:
    Kind kind_ = Kind::Signed;
    std::uint8_t bits_ = 0;
    char char_ = '\0';
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double real_ = 0.0;
    std::string_view text_;
};

}  // namespace engine
