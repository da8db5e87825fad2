/*
 * Gives a test a folder of its own on disk, with helpers to write, read and list the files in it.
 * The constructor works out a name, clears whatever lies there and creates the folder; the
 * destructor deletes it with its contents, so paths taken from it are good only while the object
 * lives.
 */
#pragma once
// TempFolder: a fresh folder under the system temp folder for one test, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running side by side apart, and the counter keeps two
        // folders of one process apart.
        std::string name = "lanes-store-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        if (info) name += std::string("-") + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';  // typed and parametrized tests put slashes in their names
        }
        path_ = std::filesystem::temp_directory_path() / name;
        // An earlier process with the same id may have left a folder behind, and the test must
        // start with an empty one.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error_code, a failed removal doesn't throw; an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    static void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Files in the folder whose name starts with `prefix`, sorted.
    std::vector<std::filesystem::path> FilesStartingWith(std::string_view prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        // directory_iterator promises no order, so sorting keeps results comparable.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
