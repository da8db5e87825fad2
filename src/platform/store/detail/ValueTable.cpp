/*
 * Keeps each key's value as either an int or a string and settles what a read of the wrong type
 * gives. Find is the common lookup; ReadInt and ReadString build on it and use FirstReport to
 * limit warnings. Reads never change entries_, only the reported_ set.
 */
#include "platform/store/detail/ValueTable.h"

#include "platform/core/Log.h"
#include "platform/core/Strings.h"


namespace engine::detail {

const ValueTable::Value* ValueTable::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const int32_t* ValueTable::FindInt(std::string_view key) const {
    const Value* value = Find(key);
    return value ? std::get_if<int32_t>(value) : nullptr;
}

const std::string* ValueTable::FindString(std::string_view key) const {
    const Value* value = Find(key);
    return value ? std::get_if<std::string>(value) : nullptr;
}

bool ValueTable::FirstReport(std::string_view key) const {
    // One set serves both read directions, and no method here empties it, so a key that was erased
    // or rewritten is not reported again.
    if (reported_.find(key) != reported_.end()) return false;
    reported_.emplace(key);
    return true;
}

int32_t ValueTable::ReadInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = Find(key);
    if (!value) return defaultValue;
    if (const int32_t* number = std::get_if<int32_t>(value)) return *number;
    const std::string& text = std::get<std::string>(*value);
    // Parsed on each read, not only the reported one: the text "3" gives 3 every time and stays a
    // text until SetInt replaces it.
    const std::optional<int32_t> parsed = ParseInt32(text);
    if (FirstReport(key)) {
        if (parsed) {
            Log::Warning("Saved key '{}' holds its number as the text '{}'; reading it as {}", Excerpt(key),
                         Excerpt(text), *parsed);
        } else {
            Log::Warning("Saved key '{}' should hold a whole 32-bit number but holds the text '{}'; using {} "
                         "instead",
                         Excerpt(key), Excerpt(text), defaultValue);
        }
    }
    return parsed.value_or(defaultValue);
}

std::string ValueTable::ReadString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    if (!value) return std::string(defaultValue);
    if (const std::string* text = std::get_if<std::string>(value)) return *text;
    // The variant has just two types, so a value that is not a string must be an int and this get
    // cannot fail.
    const int32_t number = std::get<int32_t>(*value);
    if (FirstReport(key)) {
        Log::Warning("Saved key '{}' should hold a text but holds the number {}; using '{}' instead",
                     Excerpt(key), number, Excerpt(defaultValue));
    }
    return std::string(defaultValue);
}

void ValueTable::SetInt(std::string_view key, int32_t value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        // A key string is built only for a new entry; overwriting finds the old one by view.
        entries_.emplace(std::string(key), Value(value));
    } else {
        // Assigning an int also switches the variant's type when a string was stored.
        it->second = value;
    }
}

void ValueTable::SetString(std::string_view key, std::string_view value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), Value(std::in_place_type<std::string>, value));
    } else if (auto* text = std::get_if<std::string>(&it->second)) {
        text->assign(value);  // reuses the string's capacity
    } else {
        it->second.emplace<std::string>(value);
    }
}

bool ValueTable::Erase(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

}  // namespace engine::detail
