/*
 * Turns one FormatArg into text under a numeric specifier, working on decimal digits instead of
 * the binary value. Text, bools and characters are appended as they are and ignore the specifier;
 * for a number it is parsed before anything is written, so a rejected one leaves the output
 * untouched. Integers and finite reals both become DecimalDigits, which Round shortens and the
 * Append functions lay out with the locale's separators, so both kinds round alike. Hex is the
 * exception and works on the raw bits. No state is kept between calls.
 */
#include "platform/core/detail/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine::detail {

namespace {

constexpr int kMaxDigits = 32;  // shortest doubles need 17, 64-bit integers 20
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultExponentDecimals = 6;
constexpr int kDoubleRoundTripDigits = 17;
constexpr int kSingleRoundTripDigits = 9;

// A finite value as 0.d[0]d[1]...d[count-1] x 10^scale with no trailing zero digits; zero has count 0.
struct DecimalDigits {
    std::array<char, kMaxDigits> d{};
    int count = 0;
    int scale = 0;
    bool negative = false;

    // Positions outside the stored digits read as '0'. The writers lean on this for padding: 1200
    // is held as "12" with scale 4, and positions 2 and 3 give back its zeros.
    char DigitAt(int i) const { return (i >= 0 && i < count) ? d[static_cast<size_t>(i)] : '0'; }
    bool IsZero() const { return count == 0; }
};

// The defaults are what an empty specifier means: G with no precision.
struct Specifier {
    char letter = 'G';     // upper case
    bool lower = false;    // x, e and g write lower-case letters
    int precision = -1;    // -1 when no digits follow the letter
};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Accepts one letter in either case and up to two digits, so a precision lies in 0..99. "n2" gives
// letter N, lower set, precision 2. On false the specifier may be half filled and must not be
// used.
bool ParseSpec(std::string_view text, Specifier& specifier) {
    if (text.empty()) return true;
    const char letter = Upper(text[0]);
    if (std::string_view("NDFGXPER").find(letter) == std::string_view::npos) return false;
    specifier.letter = letter;
    specifier.lower = text[0] != letter;
    const std::string_view digits = text.substr(1);
    if (digits.size() > 2) return false;
    if (digits.empty()) return true;
    // Digits do follow, so the -1 marker gives way: "F0" asks for no decimals, while "F" takes the
    // default of two.
    specifier.precision = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) return false;
        specifier.precision = specifier.precision * 10 + (c - '0');
    }
    return true;
}

// Dropping trailing zeros leaves scale alone, since scale and not count says where the decimal
// point is. Once no digit is left, scale and sign are reset so that zero has a single form.
void TrimTrailingZeros(DecimalDigits& x) {
    while (x.count > 0 && x.d[static_cast<size_t>(x.count - 1)] == '0') --x.count;
    if (x.count == 0) {
        x.scale = 0;
        x.negative = false;  // never "-0": a value that rounds to zero reads as zero
    }
}

DecimalDigits FromMagnitude(std::uint64_t magnitude, bool negative) {
    // The largest 64-bit magnitude has 20 digits. Division yields the lowest digit first, hence
    // the reversed copy.
    std::array<char, 20> reversed{};
    int n = 0;
    while (magnitude != 0) {
        reversed[static_cast<size_t>(n++)] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    DecimalDigits x;
    for (int i = 0; i < n; ++i) x.d[static_cast<size_t>(i)] = reversed[static_cast<size_t>(n - 1 - i)];
    x.count = n;
    x.scale = n;
    x.negative = negative;
    TrimTrailingZeros(x);
    return x;
}

DecimalDigits FromInteger(const FormatArg& arg) {
    if (arg.GetKind() == FormatArg::Kind::Unsigned) return FromMagnitude(arg.AsUnsigned(), false);
    const std::int64_t v = arg.AsSigned();
    // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude 2^63 has
    // no signed counterpart.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return FromMagnitude(magnitude, v < 0);
}

// The shortest digits that read back as the same float or double.
DecimalDigits FromReal(double value, bool single) {
    // The longest shortest-form double in scientific notation takes 24 characters, so the buffer
    // has room to spare.
    std::array<char, 64> buf{};
    // A single has to be narrowed back to float first: 0.1f then gives the digit 1, where the
    // widened double would give 0.10000000149011612.
    const auto result = single ? std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<float>(value),
                                               std::chars_format::scientific)
                               : std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    const char* p = buf.data();
    const char* const end = result.ptr;
    DecimalDigits x;
    if (p < end && *p == '-') {
        x.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p) {
        if (IsDigit(*p) && x.count < kMaxDigits) x.d[static_cast<size_t>(x.count++)] = *p;
    }
    int exponent = 0;
    if (p < end) ++p;  // 'e'
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over here.
    if (p < end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
    // Scientific text has one digit before the point and DecimalDigits has none, hence the extra
    // one: 1234.5 is written 1.2345e+03 and becomes digits 12345 with scale 4.
    x.scale = exponent + 1;
    TrimTrailingZeros(x);
    return x;
}

// Keeps the first `keep` digits, rounding half away from zero on the decimal digits.
void Round(DecimalDigits& x, int keep) {
    if (keep >= x.count) return;
    // The cut lies above the first digit's place, so the value is below a tenth of the last kept
    // unit: 0.01 with no decimals has scale -1 and becomes zero.
    if (keep < 0) {
        x.count = 0;
        TrimTrailingZeros(x);
        return;
    }
    // Only the first dropped digit decides. As the digits are the shortest ones, 2.675 to two
    // decimals sees that 5 and gives 2.68, although the stored double lies slightly below 2.675.
    if (x.DigitAt(keep) < '5') {
        x.count = keep;
        TrimTrailingZeros(x);
        return;
    }
    int n = keep;
    while (n > 0 && x.d[static_cast<size_t>(n - 1)] == '9') --n;
    // Each kept digit was a 9, or none was kept, so the carry makes a new leading 1 one place
    // higher: 999.995 to two decimals becomes digit 1 with scale 4, which is 1000.00. With keep 0,
    // 0.5 becomes 1 in the same way.
    if (n == 0) {
        x.d[0] = '1';
        x.count = 1;
        x.scale += 1;
        return;
    }
    ++x.d[static_cast<size_t>(n - 1)];
    // The nines passed over by the carry turn into zeros, which are dropped here and read back
    // through DigitAt.
    x.count = n;
}

// Expects x to be rounded to `decimals` already; digits beyond that are cut off without rounding.
void AppendFixed(std::string& out, const DecimalDigits& x, int decimals, bool grouped, const NumberLocale& locale) {
    if (x.negative) out += '-';
    if (x.scale <= 0) {
        out += '0';
    } else {
        const int group = grouped ? locale.groupSize : 0;
        for (int i = 0; i < x.scale; ++i) {
            out += x.DigitAt(i);
            const int left = x.scale - 1 - i;
            // Counts the whole digits still to come, so groups line up from the point: 1234567 in
            // groups of 3 gets separators with 6 and 3 digits left. None follows the last whole
            // digit.
            if (group > 0 && left > 0 && left % group == 0) out += locale.groupSeparator;
        }
    }
    if (decimals <= 0) return;
    out += locale.decimalSeparator;
    // A negative scale makes the first positions negative, and these read as '0': 0.0012 has scale
    // -2, so four decimals read positions -2 to 1 and give 0012.
    for (int k = 0; k < decimals; ++k) out += x.DigitAt(x.scale + k);
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    const auto digits = std::to_string(exponent < 0 ? -exponent : exponent);
    for (int i = static_cast<int>(digits.size()); i < minDigits; ++i) out += '0';
    out += digits;
}

void AppendGeneral(std::string& out, const DecimalDigits& x, int maxDigits, char expLetter,
                   const NumberLocale& locale) {
    int point = x.scale;
    // Exponent form starts when more whole digits are needed than allowed, or when more than three
    // zeros would follow the point. 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and
    // becomes 1E-05.
    const bool scientific = point > maxDigits || point < -3;
    if (scientific) point = 1;
    if (x.negative) out += '-';
    int i = 0;
    if (point > 0) {
        for (; point > 0; --point) out += x.DigitAt(i++);
    } else {
        out += '0';
    }
    // The separator is written only if something follows it, so a whole number ends without one.
    if (i < x.count || point < 0) {
        out += locale.decimalSeparator;
        for (; point < 0; ++point) out += '0';
        for (; i < x.count; ++i) out += x.d[static_cast<size_t>(i)];
    }
    if (scientific) AppendExponent(out, x.scale - 1, expLetter, 2);
}

void AppendScientific(std::string& out, const DecimalDigits& x, int decimals, char expLetter,
                      const NumberLocale& locale) {
    if (x.negative) out += '-';
    out += x.DigitAt(0);
    if (decimals > 0) {
        out += locale.decimalSeparator;
        for (int k = 1; k <= decimals; ++k) out += x.DigitAt(k);
    }
    // Zero has scale 0, which would otherwise read as exponent -1.
    AppendExponent(out, x.IsZero() ? 0 : x.scale - 1, expLetter, 3);
}

// N, F, P, E and G for any number; `roundTripDigits` is 0 for integers.
void AppendDecimal(std::string& out, DecimalDigits x, const Specifier& specifier, int roundTripDigits,
                   const NumberLocale& locale) {
    const char expLetter = specifier.lower ? 'e' : 'E';
    switch (specifier.letter) {
        case 'N':
        case 'F': {
            const int decimals = specifier.precision < 0 ? kDefaultDecimals : specifier.precision;
            // Scale counts the whole digits, so scale plus decimals is how many digits stay:
            // 1234.567 with two decimals keeps 6 and becomes 1234.57.
            Round(x, x.scale + decimals);
            AppendFixed(out, x, decimals, specifier.letter == 'N', locale);
            return;
        }
        case 'P': {
            const int decimals = specifier.precision < 0 ? kDefaultDecimals : specifier.precision;
            // Moving the point two places multiplies by 100 without binary error: 0.125 becomes
            // 12.50. Zero must keep scale 0, or AppendFixed would write two whole digits, "00".
            if (!x.IsZero()) x.scale += 2;
            Round(x, x.scale + decimals);
            AppendFixed(out, x, decimals, true, locale);
            out += locale.percentSuffix;
            return;
        }
        case 'E': {
            const int decimals = specifier.precision < 0 ? kDefaultExponentDecimals : specifier.precision;
            // One digit stands before the point, so E2 keeps three: 12345 becomes 1.23E+004.
            Round(x, decimals + 1);
            AppendScientific(out, x, decimals, expLetter, locale);
            return;
        }
        default: {  // G, R
            // G0 counts as G without a precision, and R ignores its digits.
            if (specifier.precision > 0 && specifier.letter == 'G') {
                Round(x, specifier.precision);
                AppendGeneral(out, x, specifier.precision, expLetter, locale);
            } else if (roundTripDigits == 0) {
                // An integer without a precision is written in full and never switches to an
                // exponent, whatever its length.
                AppendFixed(out, x, 0, false, locale);
            } else {
                AppendGeneral(out, x, std::max(x.count, roundTripDigits), expLetter, locale);
            }
            return;
        }
    }
}

void AppendZeroPadded(std::string& out, std::string_view digits, int minDigits) {
    for (int i = static_cast<int>(digits.size()); i < minDigits; ++i) out += '0';
    out += digits;
}

void AppendDecimalInteger(std::string& out, const FormatArg& arg, int minDigits) {
    const DecimalDigits x = FromInteger(arg);
    if (x.negative) out += '-';
    std::array<char, 24> digits{};
    // Zero has scale 0 but must still show one digit.
    const int n = std::max(x.scale, 1);
    for (int i = 0; i < n; ++i) digits[static_cast<size_t>(i)] = x.DigitAt(i);
    // The sign is already out and does not count towards the width: -42 under D5 gives -00042.
    AppendZeroPadded(out, std::string_view(digits.data(), static_cast<size_t>(n)), minDigits);
}

// Negative values print as the two's complement of their own type's width, as C# does.
void AppendHex(std::string& out, const FormatArg& arg, int minDigits, bool lower) {
    std::uint64_t bits = arg.GetKind() == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(arg.AsSigned())
                                                                  : arg.AsUnsigned();
    // Widening to 64 bits copied the sign upwards, so the mask cuts back to the type's own width:
    // a 32-bit -1 gives FFFFFFFF. The test is needed because shifting a 64-bit value by 64 is
    // undefined.
    if (arg.Bits() < 64) bits &= (std::uint64_t{1} << arg.Bits()) - 1;
    const char* const alphabet = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::array<char, 16> reversed{};
    size_t n = 0;
    // Runs at least once, so zero gives "0".
    do {
        reversed[n++] = alphabet[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    std::array<char, 16> digits{};
    for (size_t i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
    AppendZeroPadded(out, std::string_view(digits.data(), n), minDigits);
}

bool AppendReal(std::string& out, const FormatArg& arg, const Specifier& specifier, const NumberLocale& locale) {
    // Integer-only letters are refused before the NaN and infinity cases, so the result does not
    // depend on the value.
    if (specifier.letter == 'D' || specifier.letter == 'X') return false;
    const double v = arg.AsReal();
    if (std::isnan(v)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-\u221E" : "\u221E";
        return true;
    }
    const bool single = arg.GetKind() == FormatArg::Kind::Single;
    AppendDecimal(out, FromReal(v, single), specifier, single ? kSingleRoundTripDigits : kDoubleRoundTripDigits, locale);
    return true;
}

}  // namespace

bool AppendFormatted(std::string& out, const FormatArg& arg, std::string_view specText, const NumberLocale& locale) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Text: out += arg.AsText(); return true;
        case FormatArg::Kind::Bool: out += arg.AsBool() ? "True" : "False"; return true;
        case FormatArg::Kind::Char: out += arg.AsChar(); return true;
        default: break;
    }
    Specifier specifier;
    if (!ParseSpec(specText, specifier)) return false;
    if (arg.IsReal()) return AppendReal(out, arg, specifier, locale);
    const int minDigits = std::max(specifier.precision, 0);
    switch (specifier.letter) {
        case 'D': AppendDecimalInteger(out, arg, minDigits); return true;
        case 'X': AppendHex(out, arg, minDigits, specifier.lower); return true;
        default: AppendDecimal(out, FromInteger(arg), specifier, 0, locale); return true;
    }
}

}  // namespace engine::detail
