#pragma once
// NumberText: writes one Format argument under a standard numeric spec.

#include "platform/core/FormatArg.h"
#include "platform/core/NumberLocale.h"

#include <string>
#include <string_view>

namespace engine::detail {

// Appends `arg` written with `spec` ("n0", "D2", "" ...). False, with `out` untouched, when the spec
// is not one of ours or does not apply to the argument (D or X on a real).
bool AppendFormatted(std::string& out, const FormatArg& arg, std::string_view spec, const NumberLocale& locale);

}  // namespace engine::detail
