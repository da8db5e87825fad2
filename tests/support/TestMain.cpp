#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests assert on log lines through LogCapture; the console copy only adds noise.
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
