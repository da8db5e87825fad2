#pragma once
// PrefsSerializer: a Serializer that passes every call straight to the application's preferences store.

#include "framework/Serializer.h"

namespace Vellicor {

class PrefsSerializer final : public Serializer {
public:
    PrefsSerializer() = default;

    void SetInt(std::string_view key, int32_t value) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
};

}  // namespace Vellicor
