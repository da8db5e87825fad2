// libFuzzer entry: JSON asset text (LANES_FUZZ=ON, clang).
#include "../FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::JsonAsset(data, size);
    return 0;
}
