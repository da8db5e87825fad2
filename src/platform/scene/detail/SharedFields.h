#pragma once
// SharedFields: the field values of one component entry of a loaded prefab, held once for every
// entry that writes the same values (a street repeats a few dozen parts hundreds of times).

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class TypeInfo;
}

namespace engine::detail {

class CompiledFields;

class SharedFields {
public:
    SharedFields();
    // Values equal, as written, to those of a live entry share that entry's copy.
    explicit SharedFields(nlohmann::json values);
    SharedFields& operator=(nlohmann::json values);

    const nlohmann::json& json() const { return values_->json; }
    operator const nlohmann::json&() const { return values_->json; }  // NOLINT: reads as the values

    bool empty() const { return values_->json.empty(); }
    bool contains(const std::string& key) const { return values_->json.contains(key); }
    nlohmann::json::const_iterator find(const std::string& key) const { return values_->json.find(key); }
    nlohmann::json::const_iterator begin() const { return values_->json.cbegin(); }
    nlohmann::json::const_iterator end() const { return values_->json.cend(); }
    template <class T>
    T value(const std::string& key, const T& fallback) const {
        return values_->json.value(key, fallback);
    }

    // The values worked out for `type`, made on first use and kept with the shared values.
    const CompiledFields& CompiledFor(const TypeInfo& type) const;

    // NOTE: copies on write: the other entries that share the values keep them.
    void erase(const std::string& key);

    // How many entries share these values (tests).
    long useCount() const { return values_.use_count(); }

    struct Values {
        nlohmann::json json;
        // NOTE: filled lazily through a const entry; one per type the values were built for.
        mutable std::vector<std::unique_ptr<const CompiledFields>> compiled;
        explicit Values(nlohmann::json j);
        ~Values();
    };

private:
    std::shared_ptr<const Values> values_;
};

}  // namespace engine::detail
