#pragma once
// SharedFields: the field values of one component entry of a loaded prefab, held once for every
// entry that writes the same values (a street repeats a few dozen parts hundreds of times).

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine::detail {

class SharedFields {
public:
    SharedFields();
    // Values equal, as written, to those of a live entry share that entry's copy.
    explicit SharedFields(nlohmann::json values);
    SharedFields& operator=(nlohmann::json values);

    const nlohmann::json& json() const { return *values_; }
    operator const nlohmann::json&() const { return *values_; }  // NOLINT: reads as the values

    bool empty() const { return values_->empty(); }
    bool contains(const std::string& key) const { return values_->contains(key); }
    nlohmann::json::const_iterator find(const std::string& key) const { return values_->find(key); }
    nlohmann::json::const_iterator begin() const { return values_->cbegin(); }
    nlohmann::json::const_iterator end() const { return values_->cend(); }
    template <class T>
    T value(const std::string& key, const T& fallback) const {
        return values_->value(key, fallback);
    }

    // NOTE: copies on write: the other entries that share the values keep them.
    void erase(const std::string& key);

    // How many entries share these values (tests).
    long useCount() const { return values_.use_count(); }

private:
    std::shared_ptr<const nlohmann::json> values_;
};

}  // namespace engine::detail
