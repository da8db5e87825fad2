#pragma once
// DriverLeakSuppressions: under AddressSanitizer, what LeakSanitizer is told about the system's
// window and GL libraries, whose own allocations at exit are not ours to free.

namespace engine::detail {

// Called when a window opens; it keeps this file in every program that opens one, which is where
// the hooks below are needed. Does nothing.
void UseDriverLeakSuppressions();

}  // namespace engine::detail
