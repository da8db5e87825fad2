/*
 * Checks the audio mixer's group tree: how decibels become linear gain, how gain and pitch combine
 * from a group up to the root, and how parameters set them by name. Mixers come from
 * CreateDefault, from explicit lists or from JSON, and groups are then addressed by the index
 * FindGroup returns. Wrong names and wrong JSON must be refused or fall back without failing hard,
 * which is verified through a LogCapture created before the mixer.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Gain is 10^(dB / 20), so -20 dB gives 0.1 and 6.0206 dB gives 2. Values are clamped to -80 to 20
// dB, and the lower end counts as silence: 40 is stored as 20 with gain 10, and -200 as -80 with
// gain 0.
struct DecibelCase {
    float decibels;
    float gain;    // expected linear gain of the group
    float stored;  // what GetFloat reads back (clamped)
    friend void PrintTo(const DecibelCase& c, std::ostream* os) { *os << c.decibels << " dB"; }
};

class MixerDecibels : public ::testing::TestWithParam<DecibelCase> {};

TEST_P(MixerDecibels, VolumeParameterSetsGroupGain) {
    const DecibelCase c = GetParam();
    auto mixer = AudioMixer::CreateDefault();
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.decibels));
    // The tolerance is a thousandth of the expected gain, so quiet levels are tested as strictly
    // as loud ones; the small constant keeps it above zero for the muted cases.
    EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("Music")), c.gain, c.gain * 1e-3f + 1e-9f);
    EXPECT_FLOAT_EQ(mixer->GroupGain(mixer->FindGroup("SFX")), 1.0f) << "other groups keep unity";
    // The start value lies outside the range that can be stored, so a GetFloat that wrote nothing
    // would be noticed.
    float stored = 123.0f;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", stored));
    EXPECT_FLOAT_EQ(stored, c.stored);
}

// -79.9 dB still gives about 0.0001, while -80 drops to exactly 0 instead of following the
// formula.
INSTANTIATE_TEST_SUITE_P(Table, MixerDecibels,
                         ::testing::Values(DecibelCase{0.0f, 1.0f, 0.0f},  // unity
                                           DecibelCase{-6.0206f, 0.5f, -6.0206f}, DecibelCase{-20.0f, 0.1f, -20.0f},
                                           DecibelCase{-79.9f, 1.0116e-4f, -79.9f},  // quiet, not silent
                                           DecibelCase{-80.0f, 0.0f, -80.0f},        // the mute level is silent
                                           DecibelCase{-200.0f, 0.0f, -80.0f}, DecibelCase{6.0206f, 2.0f, 6.0206f},
                                           DecibelCase{40.0f, 10.0f, 20.0f}));

TEST(AudioMixer, GainsAndPitchesMultiplyDownTheTree) {
    // A group lists its name, parent, volume in dB and pitch, and an empty parent marks the root.
    // -6.0206 dB halves the gain, so Stingers gets 0.5 × 0.5 × 1 = 0.25.
    auto mixer = AudioMixer::Create(
        "Nested",
        {{"Master", "", -6.0206f, 1.0f}, {"Music", "Master", -6.0206f, 1.0f}, {"Stingers", "Music", 0.0f, 2.0f}},
        {{"MasterPitch", "Master", AudioMixer::Property::Pitch}});
    ASSERT_TRUE(mixer);
    const int stingers = mixer->FindGroup("Stingers");
    EXPECT_NEAR(mixer->GroupGain(stingers), 0.25f, 1e-5f);
    // Halving the root's pitch reaches the groups below: Stingers becomes 0.5 × 1 × 2 = 1, and
    // Music 0.5 × 1 = 0.5.
    ASSERT_TRUE(mixer->SetFloat("MasterPitch", 0.5f));
    EXPECT_FLOAT_EQ(mixer->GroupPitch(stingers), 1.0f);
    EXPECT_FLOAT_EQ(mixer->GroupPitch(mixer->FindGroup("Music")), 0.5f);
}

TEST(AudioMixer, UnknownParameterIsRefusedAndLoggedOnce) {
    LogCapture log;
    auto mixer = AudioMixer::CreateDefault();
    float value = 7.0f;
    // The default mixer has no parameter of this name. One set and two gets are refused, but they
    // share a single log message.
    EXPECT_FALSE(mixer->SetFloat("MasterVolume", -10.0f));
    EXPECT_FALSE(mixer->GetFloat("MasterVolume", value));
    EXPECT_FALSE(mixer->GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, 7.0f) << "the out value is left alone";
    EXPECT_EQ(log.CountContaining("'MasterVolume'"), 1);
    EXPECT_TRUE(log.Contains("MasterPitch")) << "the message lists the parameters there are";
    // After the refusal the parameter still holds its default of 0 dB, as the read below shows.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf(""))) << "not a number is refused";
    float music = 1.0f;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
    EXPECT_FLOAT_EQ(music, 0.0f);
}

TEST(AudioMixer, UnknownOutputGroupFallsBackToRootOnce) {
    LogCapture log;
    auto mixer = AudioMixer::CreateDefault();
    // An empty name yields the root, index 0. A misspelt name yields the root as well, but is
    // reported, once for repeated calls.
    EXPECT_EQ(mixer->ResolveOutput(""), 0);
    EXPECT_EQ(mixer->ResolveOutput("Music"), mixer->FindGroup("Music"));
    EXPECT_EQ(mixer->ResolveOutput("Musik"), 0);
    EXPECT_EQ(mixer->ResolveOutput("Musik"), 0);
    EXPECT_EQ(log.CountContaining("'Musik'"), 1);
}

TEST(AudioMixer, ReadsGroupsAndParametersFromJson) {
    // Volumes in JSON are decibels too. Fx leaves out volume and pitch and gets 0 dB and 1, so its
    // gain is Voice's 0.1 and its pitch follows the root's 0.25.
    const auto json = nlohmann::json::parse(R"({
        "groups": [{"name": "Master"}, {"name": "Voice", "volume": -20}, {"name": "Fx", "parent": "Voice"}],
        "parameters": {"VoiceVolume": {"group": "Voice"}, "Speed": {"group": "Master", "property": "pitch"}}
    })");
    auto mixer = AudioMixer::FromJson(json, "Custom");
    ASSERT_TRUE(mixer);
    EXPECT_NEAR(mixer->GroupGain(mixer->FindGroup("Fx")), 0.1f, 1e-5f);
    ASSERT_TRUE(mixer->SetFloat("Speed", 0.25f));
    EXPECT_FLOAT_EQ(mixer->GroupPitch(mixer->FindGroup("Fx")), 0.25f);
    // The parameters are those the JSON declares; the default mixer's are not added.
    EXPECT_FALSE(mixer->HasParameter("MusicVolume"));
}

struct BadMixer {
    const char* json;
    const char* message;  // part of the logged reason
    friend void PrintTo(const BadMixer& c, std::ostream* os) { *os << c.json; }
};

class MixerJsonErrors : public ::testing::TestWithParam<BadMixer> {};

// The texts parse as JSON, so the failure comes from FromJson's own checks. The log has to name
// the mixer as well as the offending place, so that an author can find the entry.
TEST_P(MixerJsonErrors, AreLoggedAndGiveNoMixer) {
    LogCapture log;
    EXPECT_FALSE(AudioMixer::FromJson(nlohmann::json::parse(GetParam().json), "Broken"));
    EXPECT_TRUE(log.Contains("audio mixer 'Broken'"));
    EXPECT_TRUE(log.Contains(GetParam().message)) << log.Entries().back().text;
}

// Between them the cases break the overall shape, a field's type, references to unknown groups,
// unique names, the need for a root, the property name and the pitch range. A pitch of 0 is the
// boundary case: it has to be above 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MixerJsonErrors,
    ::testing::Values(BadMixer{R"([])", "one JSON object"}, BadMixer{R"({"groups": []})", "'groups'"},
                      BadMixer{R"({"groups": [{"name": 3}]})", "groups[0].name"},
                      BadMixer{R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})", "parent 'C'"},
                      BadMixer{R"({"groups": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
                      BadMixer{R"({"groups": [{"name": "A", "parent": "A"}]})", "root"},
                      BadMixer{R"({"groups": [{"name": "A"}], "parameters": {"P": {"group": "Z"}}})", "group 'Z'"},
                      BadMixer{R"({"groups": [{"name": "A"}], "parameters": {"P": {"group": "A", "property": "pan"}}})",
                               "parameters.P.property"},
                      BadMixer{R"({"groups": [{"name": "A", "pitch": 0}]})", "pitch above 0"}));

}  // namespace
