#pragma once
// Optional members of an animation asset's JSON objects, read without exceptions.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine::detail {

// The member `key` (or its alias) of `o`, nullptr when absent or `o` is no object.
const nlohmann::json* Member(const nlohmann::json& o, std::string_view key, std::string_view alias = {});

// Each leaves `out` as it is when the member is absent; a member of the wrong type is an error text.
std::string OptionalString(const nlohmann::json& o, std::string_view key, std::string& out);
std::string OptionalBool(const nlohmann::json& o, std::string_view key, bool& out);
std::string OptionalNumber(const nlohmann::json& o, std::string_view key, float& out);

}  // namespace engine::detail
