// A broken or missing definition of the game's own data must never cost the player saved progress:
// the keys it governs stay as they were saved.

#include "GameProcess.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace resilience {
namespace {

// Each case breaks one data file in a private copy of the assets, plays two headless runs on a
// well-filled save, then compares the save before and after. A table row pairs a way of breaking
// the shipped text with the keys that must come back unchanged and a word the standard error must
// contain. The assets are copied before one is rewritten, and the save is written before the game
// starts.
struct BrokenDefinition {
    const char* name;
    const char* file;                // under the assets folder
    std::function<std::string(const std::string&)> breakIt;  // the shipped text -> the broken text
    std::vector<std::string> keptKeys;  // must hold exactly their saved values
    const char* named;                  // the standard error names this
};

const std::vector<std::string> kGlimmertonKeys = {"player_prefs_challenge_rank", "player_prefs_challenge_1",
                                                  "player_prefs_challenge_2", "player_prefs_challenge_3"};
// SeasonedPlayer saves these as 3, 1, 0 and 4. The 0 counts too: ExpectKept fails if the key is
// gone, not only if its value differs.
const std::vector<std::string> kBurrowbyKeys = {"player_prefs_challenge_rank_bp", "player_prefs_challenge_bp_1",
                                                "player_prefs_challenge_bp_2", "player_prefs_challenge_bp_3"};

// Cuts at 200 bytes. A text of 200 bytes or fewer would come back whole, so the case relies on the
// shipped file being longer.
std::string Truncated(const std::string& text) { return text.substr(0, 200); }

std::string FirstGroups(const std::string& text) {
    nlohmann::json ladder = nlohmann::json::parse(text);
    // Keeps groups 0 to 4, so the saved rank of 12 points past the end of a ladder that is still
    // well formed. The shipped ladder must have at least five groups, or begin() + 5 would be out
    // of range.
    ladder["groups"].erase(ladder["groups"].begin() + 5, ladder["groups"].end());
    return ladder.dump(2);
}

TEST(BrokenDefinitionsTest, KeepTheProgressTheyGovernAsSaved) {
    const BrokenDefinition cases[] = {
        {"ladder truncated", "data/ChallengeLadder_Glimmerton.json", Truncated, kGlimmertonKeys,
         "ChallengeLadder_Glimmerton"},
        {"ladder without groups", "data/ChallengeLadder_Glimmerton.json",
         [](const std::string&) { return std::string(R"({"groups": []})"); }, kGlimmertonKeys,
         "ChallengeLadder_Glimmerton"},
        {"ladder shorter than the saved rank", "data/ChallengeLadder_Glimmerton.json", FirstGroups, kGlimmertonKeys,
         "Glimmerton"},
        {"ladder not an object", "data/ChallengeLadder_Glimmerton.json",
         [](const std::string&) { return std::string("[]"); }, kGlimmertonKeys, "ChallengeLadder_Glimmerton"},
        {"second ladder truncated", "data/ChallengeLadder_BurrowbyPark.json", Truncated, kBurrowbyKeys,
         "ChallengeLadder_BurrowbyPark"},
        {"roster truncated", "data/CharacterRoster.json", Truncated, {"player_prefs_selected_character"},
         "CharacterRoster"},
        {"roster without characters", "data/CharacterRoster.json",
         [](const std::string&) { return std::string(R"({"characters": [], "defaultCharacterIdentifier": "pip"})"); },
         {"player_prefs_selected_character"}, "CharacterRoster"},
        {"selected character truncated", "data/Character_Juniper.json", Truncated,
         {"player_prefs_selected_character"}, "Character_Juniper"},
        {"selected character not an object", "data/Character_Juniper.json",
         [](const std::string&) { return std::string(R"("juniper")"); }, {"player_prefs_selected_character"},
         "Character_Juniper"},
    };
    for (const BrokenDefinition& c : cases) {
        SCOPED_TRACE(c.name);
        GameProcess game;
        game.CopyAssets();
        game.WriteAsset(c.file, c.breakIt(game.ReadAsset(c.file)));
        const SaveValues before = SeasonedPlayer();
        game.WriteSave(before);

        const Outcome outcome = game.PlayTwoRuns();
        // Shows only the last 2000 characters: 5000 characters start at 3000. The size test keeps
        // the unsigned subtraction from wrapping on shorter output.
        EXPECT_EQ(outcome.signal, 0) << outcome.err.substr(outcome.err.size() > 2000 ? outcome.err.size() - 2000 : 0);
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << "the log should name " << c.named;

        const SaveValues after = game.ReadSave();
        ExpectNothingLost(before, after);
        // ExpectNothingLost lets a rank rise and does not look at the three challenge counters. A
        // rank going from 12 to 13 would pass there but fails here.
        for (const std::string& key : c.keptKeys) ExpectKept(before, after, key);
    }
}

}  // namespace
}  // namespace resilience
