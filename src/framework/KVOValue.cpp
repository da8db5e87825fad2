/*
 * Converts the variant behind observable properties to display text, plain text and numbers. Each
 * conversion visits the value with one lambda per alternative, so a new alternative in the variant
 * fails to compile until it is handled here. Text goes through ParseNumber, and integers made from
 * floats or text go through RoundToInt, which keeps the rounding and range rules in one place.
 */
#include "framework/KVOValue.h"

#include "platform/core/Format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Vellicor {

namespace {

// Merges several lambdas into one callable whose overloads std::visit can choose between.
template <class... Fns>
struct Overloaded : Fns... {
    using Fns::operator()...;
};
// Lets the template arguments be deduced from the lambdas in the braces.
template <class... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

// Clamps before the cast, because converting an out-of-range double to an integer is undefined.
// NaN is caught first, since it would pass both comparisons. 2.5 gives 3, -2.5 gives -3 and 3e9
// gives 2147483647.
int32_t RoundToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const double r = std::round(v);
    return static_cast<int32_t>(r < lo ? lo : (r > hi ? hi : r));
}

double ParseNumber(const std::string& text) {
    double parsed = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && *first == ' ') ++first;
    // from_chars skips no leading spaces, hence the loop above. It ignores the locale and stops at
    // the first character that does not fit, so "12 coins" gives 12, while "coins" or a number out
    // of range gives 0.
    const auto result = std::from_chars(first, last, parsed);
    return result.ec == std::errc() ? parsed : 0.0;
}

}  // namespace

std::string FormatKVOValue(const KVOValue& value) {
    return std::visit(Overloaded{
                          [](std::monostate) { return std::string(); },
                          [](int32_t v) { return engine::Format("{0:n0}", v); },
                          [](float v) { return engine::Format("{0:n0}", v); },
                          [](const std::string& v) { return v; },
                      },
                      value);
}

int32_t KVOValueToInt(const KVOValue& value) {
    return std::visit(Overloaded{
                          [](std::monostate) { return int32_t{0}; },
                          [](int32_t v) { return v; },
                          [](float v) { return RoundToInt(v); },
                          [](const std::string& v) { return RoundToInt(ParseNumber(v)); },
                      },
                      value);
}

float KVOValueToFloat(const KVOValue& value) {
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0f; },
                          [](int32_t v) { return static_cast<float>(v); },
                          [](float v) { return v; },
                          [](const std::string& v) { return static_cast<float>(ParseNumber(v)); },
                      },
                      value);
}

std::string KVOValueToString(const KVOValue& value) {
    return std::visit(Overloaded{
                          [](std::monostate) { return std::string(); },
                          [](int32_t v) { return std::to_string(v); },
                          [](float v) { return engine::Format("{0}", v); },
                          [](const std::string& v) { return v; },
                      },
                      value);
}

std::string_view KVOValueTypeName(const KVOValue& value) {
    // The order must match the alternatives of KVOValue, as the variant's index picks the name.
    static constexpr std::string_view names[] = {"none", "integer", "float", "string"};
    return names[value.index()];
}

}  // namespace Vellicor
