// `lanes --validate-content` on broken copies of the assets: it never crashes or aborts, names the
// file, and fails for every fault it prints. The game itself, on the same copy, does not crash.

#include "GameProcess.h"

namespace resilience {
namespace {

// Puts one broken file at a time into a fresh copy of the assets and runs the binary on it twice:
// first as a content check, which must exit with 1 and name the fault, then as a 30-frame headless
// game, which must not die of a signal. Before the cases, the untouched assets must pass the same
// check. The two string builders make input nested deeply enough to strain a recursive reader.
std::string Nested(int levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); }

// Builds from the leaf outwards in a loop, so the test itself does not recurse. One level gives
// {"name": "n", "children": [{"name": "leaf"}]}; zero levels give the bare leaf.
std::string DeepChildren(int levels) {
    std::string node = R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) node = R"({"name": "n", "children": [)" + node + "]}";
    return node;
}

struct BrokenAsset {
    const char* name;
    const char* file;
    std::string text;  // empty: the shipped file cut in half
    // Searched for as a plain substring of the standard error, so it can be a path, a bare asset
    // name or the offending value, such as NoSuchLayer.
    const char* named;
};

TEST(ContentCheckTest, EveryBrokenFileIsAFaultNamedByTheCheck) {
    // The sound case gives its length, 4 + 1 + 3 + 4 + 8 = 20 bytes, because a string built from
    // the bare literal would end at the first NUL, after 5 bytes.
    const BrokenAsset cases[] = {
        {"game scene is a string", "scenes/CycleTest.json", R"("CycleTest")", "scenes/CycleTest.json"},
        {"transition scene is a list", "scenes/Transition.json", "[]", "scenes/Transition.json"},
        {"two prefabs in a cycle", "prefabs/CycleA.json",  // CycleB is added below
         R"({"name": "CycleA", "children": [{"prefab": "CycleB"}]})", "cycle"},
        {"wrongly typed tuning constant", "data/GameConstants.json", R"({"boostFlyHeight": "high"})",
         "data/GameConstants.json"},
        {"unknown layer", "prefabs/BadLayer.json",  // a new file
         R"({"name": "BadLayer", "layer": "NoSuchLayer"})", "NoSuchLayer"},
        {"truncated ladder", "data/ChallengeLadder_Glimmerton.json", "", "data/ChallengeLadder_Glimmerton.json"},
        {"truncated character", "data/Character_Juniper.json", "", "data/Character_Juniper.json"},
        {"empty roster", "data/CharacterRoster.json", R"({"characters": [], "defaultCharacterIdentifier": "pip"})",
         "data/CharacterRoster.json"},
        {"truncated zone", "data/Zone_Glimmerton_Start.json", "", "Zone_Glimmerton_Start"},
        {"truncated clip", "animations/CameraRigMenu.json", "", "animations/CameraRigMenu.json"},
        {"truncated controller", "animations/CameraRig.controller.json", "", "animations/CameraRig.controller.json"},
        {"garbage sound", "audio/coin.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20), "coin"},
        {"truncated sprite", "sprites/Button_Primary.json", "", "sprites/Button_Primary.json"},
        {"truncated material", "materials/SkyDay.json", "", "materials/SkyDay.json"},
        {"text that is not UTF-8", "text/PrivacyPolicy.txt", "Privacy \xff\xfe policy", "text/PrivacyPolicy.txt"},
        {"build settings name a missing scene", "scenes/BuildSettings.json", R"({"scenes": ["NoSuchScene"]})",
         "NoSuchScene"},
        {"build settings without scenes", "scenes/BuildSettings.json", R"({"scenes": []})",
         "scenes/BuildSettings.json"},
        {"16,000 levels of children", "prefabs/CrashEffect.json", DeepChildren(16000), "prefabs/CrashEffect.json"},
        {"64,000 nested arrays as a typed field", "data/GameConstants.json",
         R"({"boostFlyHeight": )" + Nested(64000) + "}", "data/GameConstants.json"},
    };
    {
        // This run also pins the wording of the zero-fault line. The cases below expect that line
        // to be absent, which would prove nothing if the check never printed it in this form.
        GameProcess shipped;
        shipped.CopyAssets();
        const Outcome clean = shipped.Run({"--validate-content"});
        ASSERT_EQ(clean.exitCode, 0) << clean.err;
        ASSERT_NE(clean.out.find("content check: 0 fault(s)"), std::string::npos) << clean.out;
    }
    for (const BrokenAsset& c : cases) {
        SCOPED_TRACE(c.name);
        GameProcess game;
        game.CopyAssets();
        if (c.text.empty()) {
            const std::string shipped = game.ReadAsset(c.file);
            // ReadAsset returns an empty string for a file it cannot open, so a renamed asset
            // stops the test here instead of being written as an empty file. More than 2 bytes
            // also means the half is never empty: 3 / 2 leaves 1.
            ASSERT_GT(shipped.size(), 2u) << c.file << " is not among the shipped assets any more";
            game.WriteAsset(c.file, shipped.substr(0, shipped.size() / 2));
        } else {
            game.WriteAsset(c.file, c.text);
        }
        game.WriteAsset("prefabs/CycleB.json", R"({"name": "CycleB", "children": [{"prefab": "CycleA"}]})");

        const Outcome check = game.Run({"--validate-content"});
        EXPECT_EQ(check.signal, 0);
        // Run leaves exitCode at -1 after a signal, and its child exits with 127 if the binary
        // cannot be started, so neither can pass for a reported fault.
        EXPECT_EQ(check.exitCode, 1) << check.out << check.err.substr(0, 3000);
        EXPECT_NE(check.err.find(c.named), std::string::npos) << check.err.substr(0, 3000);
        EXPECT_EQ(check.out.find("content check: 0 fault(s)"), std::string::npos) << check.out;

        const Outcome play = game.Run({"--headless", "--frames", "30"});
        // Only a signal fails this step. The exit code is not looked at, so the game may refuse
        // the broken copy and stop.
        EXPECT_EQ(play.signal, 0) << "the game crashed: " << play.err.substr(0, 3000);
    }
}

}  // namespace
}  // namespace resilience
