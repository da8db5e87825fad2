/*
 * Picks the number format for a locale name and holds the one in use. ForName tries the invariant
 * names first, then looks up the language part in a fixed table, and falls back to the invariant
 * format with a warning. Looking up a format does not install it: the caller passes the result to
 * SetNumberLocale.
 */
#include "platform/core/NumberLocale.h"

#include "platform/core/Log.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";

// The views point at string literals, which outlive every row; FromRow copies them into the
// strings a NumberLocale owns.
struct LocaleRow {
    std::string_view language;  // matched against the name's language part
    std::string_view group;
    std::string_view decimal;
    std::string_view percent;
};

// Separators as the platforms' CLDR data writes them for each language's main country.
constexpr std::array kRows{
    LocaleRow{"en", ",", ".", "%"},
    LocaleRow{"de", ".", ",", "\u00A0%"},
    LocaleRow{"fr", kNarrowNoBreakSpace, ",", "\u202F%"},
    LocaleRow{"es", ".", ",", "\u00A0%"},
    LocaleRow{"it", ".", ",", "%"},
    LocaleRow{"pt", ".", ",", "%"},
    LocaleRow{"nl", ".", ",", "%"},
    LocaleRow{"ru", kNoBreakSpace, ",", "\u00A0%"},
    LocaleRow{"ja", ",", ".", "%"},
    LocaleRow{"zh", ",", ".", "%"},
    LocaleRow{"ko", ",", ".", "%"},
};

// ASCII only and independent of the C locale, so matching a name does not depend on the process
// settings.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// "fr_FR.UTF-8" and "fr-FR" both have the language "fr".
std::string_view LanguageOf(std::string_view name) {
    // With no delimiter `end` is npos and substr keeps the whole name, so "de" stays "de".
    const size_t end = name.find_first_of("-_.@");
    return name.substr(0, end);
}

NumberLocale FromRow(const LocaleRow& row) {
    NumberLocale locale;
    locale.groupSeparator = row.group;
    locale.decimalSeparator = row.decimal;
    locale.groupSize = 3;
    locale.percentSuffix = row.percent;
    return locale;
}

// Holds the invariant format until SetNumberLocale is called.
NumberLocale& Current() {
    static NumberLocale locale = NumberLocale::Invariant();
    return locale;
}

}  // namespace

NumberLocale NumberLocale::Invariant() {
    NumberLocale locale;
    // The space makes this differ from the "en" row, which otherwise has the same separators and
    // grouping.
    locale.percentSuffix = " %";
    return locale;
}

NumberLocale NumberLocale::ForName(std::string_view name) {
    if (name.empty() || EqualsIgnoreCase(name, "invariant") || EqualsIgnoreCase(name, "C") ||
        EqualsIgnoreCase(name, "POSIX")) {
        return Invariant();
    }
    const std::string_view language = LanguageOf(name);
    for (const LocaleRow& row : kRows) {
        // The region plays no part: "en-GB" and "en_US" both take the "en" row.
        if (EqualsIgnoreCase(language, row.language)) return FromRow(row);
    }
    Log::Warning("NumberLocale: no number format is known for locale '{}'; using the invariant format "
                 "(1,234.5). Add the language to the table in NumberLocale.cpp.",
                 name);
    return Invariant();
}

const NumberLocale& CurrentNumberLocale() { return Current(); }

// Assigns into the same object, so references from CurrentNumberLocale stay valid and show the new
// format.
void SetNumberLocale(NumberLocale locale) { Current() = std::move(locale); }

}  // namespace engine
