#pragma once
// Format: C#-style composite formatting ("{0:n0}", "{1,-8}", "{{"), how engine and game build texts.
//
// Placeholders are {index[,alignment][:specifier]}. Numeric specs: N/n (grouped, 2 decimals by default),
// D/d (integers, zero-padded), F/f (fixed, 2 decimals), G/g or none (integers plain, reals shortest
// round-trip), X/x (integers, hex), P/p (percent), E/e (scientific), each with up to two digits.
// Text, bool and char arguments ignore the specifier. Reals round half away from zero on their shortest
// decimal form, so 2.675 with F2 gives 2.68. A faulty placeholder is logged once per call and written
// out as it stands; formatting never throws.

#include "platform/core/FormatArg.h"
#include "platform/core/NumberLocale.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
void AppendComposite(std::string& out, std::string_view pattern, std::span<const FormatArg> args,
                     const NumberLocale& locale);
}  // namespace detail

template <class... A>
std::string Format(const NumberLocale& locale, std::string_view pattern, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    std::string out;
    detail::AppendComposite(out, pattern, list, locale);
    return out;
}

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return Format(CurrentNumberLocale(), pattern, args...);
}

// Replaces the text of `out`, reusing its capacity: for labels rewritten every frame.
template <class... A>
void FormatInto(std::string& out, std::string_view pattern, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    out.clear();
    detail::AppendComposite(out, pattern, list, CurrentNumberLocale());
}

// The value with digit grouping and `decimals` decimals (0..99) in the current locale: "{0:n<decimals>}".
std::string FormatNumber(double value, int decimals);

}  // namespace engine
