#pragma once
// KVOValue: the dynamically typed value of an observable property (none, integer, float or text).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Vellicor {

// Empty (std::monostate) stands for "no such property" or "no model"; it formats as "".
using KVOValue = std::variant<std::monostate, int32_t, float, std::string>;

// "{0:n0}": a whole number with digit grouping in the current number locale (1234567 -> "1,234,567"),
// a float rounded to a whole number first, a string unchanged.
std::string FormatKVOValue(const KVOValue& value);

// Conversions for writes by name: numbers convert to each other (floats round half away from
// zero), text is parsed as a number (0 when it is not one), none reads as 0 or "".
int32_t KVOValueToInt(const KVOValue& value);
float KVOValueToFloat(const KVOValue& value);
// Plain text without grouping: 1234567 -> "1234567", 2.5f -> "2.5".
std::string KVOValueToString(const KVOValue& value);

// "none", "integer", "float" or "string", for messages.
std::string_view KVOValueTypeName(const KVOValue& value);

}  // namespace Vellicor
