#pragma once
// GameProcess: runs the real `lanes` binary on a copy of the assets and a save made by the test,
// the way a tamperer would (`--assets DIR`, an edited save), and reads what it left behind.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sqlite/SqliteStore.h"
#include "platform/store/Prefs.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace resilience {

namespace fs = std::filesystem;

// Every key a save holds, read back as the store gives it.
using SaveValues = std::map<std::string, std::variant<int32_t, std::string>>;

inline const std::vector<std::string>& IntKeys() {
    static const std::vector<std::string> keys = {
        "player_prefs_top_score",        "player_prefs_coin",           "player_prefs_tutorial_complete",
        "player_prefs_purchased_burrowby_park", "player_prefs_challenge_rank", "player_prefs_challenge_1",
        "player_prefs_challenge_2",      "player_prefs_challenge_3",    "player_prefs_challenge_rank_bp",
        "player_prefs_challenge_bp_1",   "player_prefs_challenge_bp_2", "player_prefs_challenge_bp_3"};
    return keys;
}
inline const std::vector<std::string>& TextKeys() {
    static const std::vector<std::string> keys = {"player_prefs_selected_character",
                                                  "player_prefs_purchased_characters"};
    return keys;
}

// A player well into the game: rank 12 in the first world, 3 in the second, Juniper bought and
// selected, the tutorial done.
inline SaveValues SeasonedPlayer() {
    return {{"player_prefs_top_score", 4200},
            {"player_prefs_coin", 3100},
            {"player_prefs_tutorial_complete", 1},
            {"player_prefs_purchased_burrowby_park", 1},
            {"player_prefs_challenge_rank", 12},
            {"player_prefs_challenge_1", 2},
            {"player_prefs_challenge_2", 5},
            {"player_prefs_challenge_3", 1},
            {"player_prefs_challenge_rank_bp", 3},
            {"player_prefs_challenge_bp_1", 1},
            {"player_prefs_challenge_bp_2", 0},
            {"player_prefs_challenge_bp_3", 4},
            {"player_prefs_selected_character", std::string("juniper")},
            {"player_prefs_purchased_characters", std::string("juniper")}};
}

struct Outcome {
    int exitCode = -1;
    int signal = 0;  // non-zero when the game died of a signal (a crash)
    std::string out;
    std::string err;
};

class GameProcess {
public:
    GameProcess() {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("lanes-resilience-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(root_);
        fs::create_directories(DataDir());
    }
    ~GameProcess() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    fs::path DataDir() const { return root_ / "data"; }
    fs::path SaveFile() const { return DataDir() / engine::SqliteStore::kFileName; }
    fs::path Assets() const { return root_ / "assets"; }

    // A private copy of the shipped assets, to break.
    void CopyAssets() {
        // ctest points LANES_ASSET_DIR at the assets; run by hand, the binary finds the source tree's.
        const char* env = std::getenv("LANES_ASSET_DIR");
        const fs::path shipped = env && *env ? fs::path(env) : fs::path(LANES_SOURCE_ASSET_DIR);
        ASSERT_TRUE(fs::is_directory(shipped)) << "no assets at " << shipped << "; set LANES_ASSET_DIR to the game's assets folder";
        fs::copy(shipped, Assets(), fs::copy_options::recursive);
    }
    void WriteAsset(std::string_view relative, std::string_view bytes) const {
        std::ofstream out(Assets() / relative, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string ReadAsset(std::string_view relative) const { return ReadFile(Assets() / relative); }

    void WriteSave(const SaveValues& values) const {
        auto store = engine::SqliteStore::Open(SaveFile());
        for (const auto& [key, value] : values) {
            if (const int32_t* number = std::get_if<int32_t>(&value)) {
                store->SetInt(key, *number);
            } else {
                store->SetString(key, std::get<std::string>(value));
            }
        }
        ASSERT_TRUE(store->Flush());
    }
    SaveValues ReadSave() const {
        engine::LogCapture quiet;
        auto store = engine::SqliteStore::Open(SaveFile());
        SaveValues values;
        for (const std::string& key : IntKeys()) {
            if (store->HasKey(key)) values[key] = store->GetInt(key, 0);
        }
        for (const std::string& key : TextKeys()) {
            if (store->HasKey(key)) values[key] = store->GetString(key, "");
        }
        return values;
    }

    // Runs `lanes` with these arguments (plus --data-dir, and --assets when copied).
    Outcome Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {LANES_BINARY, "--data-dir", DataDir().string()});
        if (fs::exists(Assets())) args.insert(args.end(), {"--assets", Assets().string()});
        const fs::path outFile = root_ / "stdout.txt";
        const fs::path errFile = root_ / "stderr.txt";
        Outcome outcome;
        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("ALSOFT_DRIVERS", "null", 1);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
        outcome.out = ReadFile(outFile);
        outcome.err = ReadFile(errFile);
        return outcome;
    }

    // Two headless runs by the pilot: the first one's end screen and restart both save.
    Outcome PlayTwoRuns() const { return Run({"--headless", "--autoplay", "--runs", "2", "--seed", "3"}); }

    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path root_;
};

inline int32_t Int(const SaveValues& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? -1 : std::get<int32_t>(it->second);
}
inline std::string Text(const SaveValues& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? std::string("<absent>") : std::get<std::string>(it->second);
}

inline void ExpectKept(const SaveValues& before, const SaveValues& after, const std::string& key) {
    const auto was = before.find(key);
    const auto is = after.find(key);
    ASSERT_NE(is, after.end()) << key << " is gone from the save";
    ASSERT_NE(was, before.end()) << key;
    EXPECT_TRUE(was->second == is->second) << key << " changed";
}

// Nothing the player had is gone: counters never went down, ranks, ownership, the tutorial flag
// and the selection are as they were.
inline void ExpectNothingLost(const SaveValues& before, const SaveValues& after) {
    for (const char* key : {"player_prefs_top_score", "player_prefs_coin", "player_prefs_challenge_rank",
                            "player_prefs_challenge_rank_bp"}) {
        EXPECT_GE(Int(after, key), Int(before, key)) << key;
    }
    for (const char* key : {"player_prefs_tutorial_complete", "player_prefs_purchased_burrowby_park"}) {
        EXPECT_EQ(Int(after, key), Int(before, key)) << key;
    }
    for (const std::string& key : TextKeys()) EXPECT_EQ(Text(after, key), Text(before, key)) << key;
}

}  // namespace resilience
