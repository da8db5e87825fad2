#include "platform/store/detail/ValueTable.h"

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

void ValueTable::SetInt(std::string_view key, int32_t value) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), Value(value));
    } else {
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
