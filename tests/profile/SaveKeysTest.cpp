#include <gtest/gtest.h>

#include "framework/SoundManager.h"
#include "profile/SaveKeys.h"

// The sound manager names its two keys itself (the framework knows no game header); they must stay
// the keys of the save's table.
static_assert(SaveKeys::PREFS_SOUND_MUTED == Vellicor::SoundManager::PREFS_SOUND_MUTED);
static_assert(SaveKeys::PREFS_MUSIC_MUTED == Vellicor::SoundManager::PREFS_MUSIC_MUTED);

TEST(SaveKeysTest, SoundKeysAreTheTableKeys) {
    EXPECT_EQ(SaveKeys::PREFS_SOUND_MUTED, "player_prefs_sound_muted");
    EXPECT_EQ(SaveKeys::PREFS_MUSIC_MUTED, "player_prefs_music_muted");
}
