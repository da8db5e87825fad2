// libFuzzer entry: the bytes of a save file (LANES_FUZZ=ON, clang).
#include "../FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SaveFile(data, size);
    return 0;
}
