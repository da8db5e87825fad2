#include "framework/PrefsSerializer.h"

#include "platform/store/Prefs.h"

namespace Vellicor {

// NOTE: the store is looked up on every call; the app may install another one after start-up.

void PrefsSerializer::SetInt(std::string_view key, int32_t value) { engine::Prefs::Store().SetInt(key, value); }

int32_t PrefsSerializer::GetInt(std::string_view key, int32_t defaultValue) const {
    return engine::Prefs::Store().GetInt(key, defaultValue);
}

void PrefsSerializer::SetString(std::string_view key, std::string_view value) {
    engine::Prefs::Store().SetString(key, value);
}

std::string PrefsSerializer::GetString(std::string_view key, std::string_view defaultValue) const {
    return engine::Prefs::Store().GetString(key, defaultValue);
}

}  // namespace Vellicor
