/*
 * Looks up members of a JSON object and converts them after a type check, so a bad asset yields an
 * error text instead of an exception. The Optional readers go through Member and return an empty
 * string both for success and for an absent member.
 */
#include "platform/animation/detail/JsonFields.h"

#include "platform/object/FieldTraits.h"

namespace engine::detail {

const nlohmann::json* Member(const nlohmann::json& o, std::string_view key, std::string_view alias) {
    if (!o.is_object()) return nullptr;
    // The key wins when both it and the alias are present.
    if (auto it = o.find(key); it != o.end()) return &*it;
    if (!alias.empty()) {
        if (auto it = o.find(alias); it != o.end()) return &*it;
    }
    return nullptr;
}

std::string OptionalString(const nlohmann::json& o, std::string_view key, std::string& out) {
    const nlohmann::json* v = Member(o, key);
    if (!v) return {};
    // A member that is present but null is not absent: it fails this test and is reported.
    if (!v->is_string()) return fmt::format("\"{}\" must be a string, got {}", key, Describe(*v));
    out = v->get<std::string>();
    return {};
}

std::string OptionalBool(const nlohmann::json& o, std::string_view key, bool& out) {
    const nlohmann::json* v = Member(o, key);
    if (!v) return {};
    if (!v->is_boolean()) return fmt::format("\"{}\" must be true or false, got {}", key, Describe(*v));
    out = v->get<bool>();
    return {};
}

std::string OptionalNumber(const nlohmann::json& o, std::string_view key, float& out) {
    const nlohmann::json* v = Member(o, key);
    if (!v) return {};
    // Integers pass too, so 2 is read as 2.0.
    if (!v->is_number()) return fmt::format("\"{}\" must be a number, got {}", key, Describe(*v));
    out = v->get<float>();
    return {};
}

}  // namespace engine::detail
