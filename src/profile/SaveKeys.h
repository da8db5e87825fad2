#pragma once
// SaveKeys: every key the game keeps in the preferences store. Values are written under exactly
// these strings; changing one loses the players' saved progress.

#include <string_view>

struct SaveKeys final {
    // PlayerManager
    static constexpr std::string_view PREFS_TOP_SCORE = "player_prefs_top_score";  // int, 0
    static constexpr std::string_view PREFS_COIN = "player_prefs_coin";            // int, 0
    // string, "": absent or empty means the configured default character
    static constexpr std::string_view PREFS_SELECTED_CHARACTER = "player_prefs_selected_character";
    static constexpr std::string_view PREFS_TUTORIAL_COMPLETE = "player_prefs_tutorial_complete";  // bool, 0
    // bool, 0
    static constexpr std::string_view PREFS_PURCHASED_BURROWBY_PARK = "player_prefs_purchased_burrowby_park";
    // string, "": identifiers joined with ", "; read at start-up, written after an acquisition's Save
    static constexpr std::string_view PREFS_PURCHASED_CHARACTERS = "player_prefs_purchased_characters";

    // ChallengeManager: ranks are 1-based (default 1), progress defaults to 0
    static constexpr std::string_view PREFS_CHALLENGE_RANK_GLIMMERTON = "player_prefs_challenge_rank";
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_1 = "player_prefs_challenge_1";
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_2 = "player_prefs_challenge_2";
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_3 = "player_prefs_challenge_3";
    static constexpr std::string_view PREFS_CHALLENGE_RANK_BURROWBY_PARK = "player_prefs_challenge_rank_bp";
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_BP_1 = "player_prefs_challenge_bp_1";
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_BP_2 = "player_prefs_challenge_bp_2";
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_BP_3 = "player_prefs_challenge_bp_3";

    // SoundManager: bools, 0; written on every change, durable with the next Save
    static constexpr std::string_view PREFS_SOUND_MUTED = "player_prefs_sound_muted";
    static constexpr std::string_view PREFS_MUSIC_MUTED = "player_prefs_music_muted";
};
