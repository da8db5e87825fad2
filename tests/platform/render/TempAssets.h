#pragma once
// TempAssets: an asset folder of its own for one test, the previous one restored afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace engine::testing {

class TempAssets {
public:
    TempAssets() : previous_(Resources::Root()) {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("lanes-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        Resources::SetRoot(root_);
    }
    ~TempAssets() {
        Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `text` to <root>/<relative>, making the folders on the way.
    void Write(std::string_view relative, std::string_view text) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace engine::testing
