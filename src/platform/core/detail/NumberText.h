#pragma once
// NumberText: writes one Format argument under a standard numeric specifier.

#include "platform/core/FormatArg.h"
#include "platform/core/NumberLocale.h"

#include <string>
#include <string_view>

namespace engine::detail {

// Appends `arg` written with `specifier` ("n0", "D2", "" ...). False, with `out` untouched, when the specifier
// is not one of ours or does not apply to the argument (D or X on a real).
bool AppendFormatted(std::string& out, const FormatArg& arg, std::string_view specifier, const NumberLocale& locale);

}  // namespace engine::detail
