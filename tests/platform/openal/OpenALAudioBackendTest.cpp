/*
 * Runs the OpenAL audio back end without audible sound and checks its voices, buffers, failure
 * paths and mixed output. Device tests open the null driver, which runs on its own clock, so they
 * check states or the place of a paused voice. Offline tests advance or render the mix themselves
 * and can therefore expect positions to within a few sample frames and levels to within a small
 * tolerance. Just one back end can be open at a time, so each must be closed or destroyed before
 * the next opens. The final test puts the engine's audio system on top.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/openal/OpenALModule.h"

#include <cstdlib>
#include <unistd.h>

using namespace engine;

namespace {

constexpr int kRate = 48000;
// A second split into whole frames of the offline mixer, so positions add up exactly.
constexpr double kTick = 1.0 / 64.0;
// The usual tolerance for positions: one sample frame, about 21 microseconds.
constexpr double kFrameSeconds = 1.0 / kRate;

// Every sample has the same level, so the mix can be checked at any point. The vector holds frames
// times channels values: 2 seconds of stereo is 96000 frames and 192000 samples.
std::shared_ptr<AudioClip> Int16Clip(float seconds, std::int16_t level, int channels = 1) {
    const auto frames = static_cast<std::size_t>(kRate * seconds);
    return AudioClip::FromSamples("Tone", kRate, channels,
                                  std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels), level));
}

std::shared_ptr<AudioClip> FloatClip(float seconds, float level) {
    return AudioClip::FromSamples("FloatTone", kRate, 1,
                                  std::vector<float>(static_cast<std::size_t>(kRate * seconds), level));
}

// Setting an offline sample rate is what leaves the clock to the test. The rate equals that of the
// clips, so one mixed frame is one clip frame at pitch 1.
OpenALAudioBackend::Options Offline(int voiceCount = OpenALAudioBackend::kDefaultVoiceCount) {
    OpenALAudioBackend::Options options;
    options.voiceCount = voiceCount;
    options.offlineSampleRate = kRate;
    return options;
}

// The null driver of OpenAL Soft: a real device that plays to nowhere. It must be chosen before
// OpenAL first reads its configuration, which is on the first device opened in the process.
void UseNullDriver() { ::setenv("ALSOFT_DRIVERS", "null", 1); }

class OpenALDevice : public ::testing::Test {
protected:
    void SetUp() override { UseNullDriver(); }
    LogCapture log;
};

// Mixed offline, so that tests move the clock themselves.
class OpenALOffline : public ::testing::Test {
protected:
    void SetUp() override {
        UseNullDriver();
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a closed
        // back end.
        ASSERT_TRUE(backend.Open(error)) << error;
    }

    // Uploads the clip and gives it to a new voice, which is left stopped. Id 0 means failure for
    // buffers and voices alike.
    AudioVoiceId VoiceWith(const std::shared_ptr<AudioClip>& clip) {
        const AudioBufferId buffer = backend.Upload(*clip);
        EXPECT_NE(buffer, 0u);
        const AudioVoiceId voice = backend.CreateVoice();
        EXPECT_NE(voice, 0u);
        backend.SetBuffer(voice, buffer);
        return voice;
    }

    // The level of the mix once the gain ramp OpenAL applies to changes has settled.
    float SettledLevel() {
        // Rendering also moves playing voices on. Three calls take at most 12288 frames, well
        // inside a clip of one second, so the voice is still sounding at the last sample.
        std::vector<float> out(4096, 0.0f);
        backend.Render(out);
        return out.back();
    }

    // Declared before the back end, so it is destroyed after it and still captures what is logged
    // while closing.
    LogCapture log;
    OpenALAudioBackend backend{Offline()};
};

TEST_F(OpenALDevice, NullDriverPlaysPausesAndStopsVoices) {
    OpenALAudioBackend backend;
    std::string error;
    ASSERT_TRUE(backend.Open(error)) << error;
    EXPECT_EQ(backend.voiceCapacity(), OpenALAudioBackend::kDefaultVoiceCount);
    EXPECT_FALSE(backend.deviceName().empty());

    const AudioBufferId buffer = backend.Upload(*Int16Clip(2.0f, 1000, 2));
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(backend.bitsOf(buffer), 16);
    const AudioVoiceId voice = backend.CreateVoice();
    backend.SetBuffer(voice, buffer);
    EXPECT_EQ(backend.State(voice), VoiceState::Stopped);

    backend.Play(voice);
    EXPECT_EQ(backend.State(voice), VoiceState::Playing);
    backend.Pause(voice);
    EXPECT_EQ(backend.State(voice), VoiceState::Paused);
    // Done while paused because the null device keeps its own time: a playing voice would have
    // moved on before the read.
    backend.Seek(voice, 1.25);
    EXPECT_NEAR(backend.Position(voice), 1.25, 1e-3) << "a paused voice seeks at once";
    backend.Play(voice);
    EXPECT_EQ(backend.State(voice), VoiceState::Playing);
    backend.Stop(voice);
    EXPECT_EQ(backend.State(voice), VoiceState::Stopped);
    // Stop rewinds as well, where Pause kept the place.
    EXPECT_DOUBLE_EQ(backend.Position(voice), 0.0);

    backend.SetDevicePaused(true);
    backend.SetDevicePaused(false);
    backend.Advance(kTick);
    EXPECT_EQ(backend.errorCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(OpenALDevice, FactoryMakesItByNameAndFallsBackWithOneWarning) {
    RegisterOpenALBackend();
    // Called twice on purpose: a second registration must change nothing.
    RegisterOpenALBackend();
    ASSERT_TRUE(AudioBackendFactory::IsRegistered("openal"));
    {
        // The inner block destroys this back end before the next is tried. Otherwise that one
        // would be refused for being second, not for its missing device.
        const std::unique_ptr<AudioBackend> audio = AudioBackendFactory::Create("openal");
        EXPECT_EQ(audio->name(), "openal");
        EXPECT_TRUE(audio->isOpen());
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
    // The null driver has one device; asking for another finds none.
    OpenALAudioBackend::Options missing;
    missing.deviceName = "Headphones That Are Not There";
    const std::unique_ptr<AudioBackend> audio =
        AudioBackendFactory::OpenOrNull(std::make_unique<OpenALAudioBackend>(missing));
    EXPECT_EQ(audio->name(), "null");
    EXPECT_TRUE(audio->isOpen());
    // The capture spans the whole test and held no warning above, so this one comes from the
    // fallback.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.CountContaining("Headphones That Are Not There"), 1) << "the warning names the device";
}

TEST_F(OpenALDevice, OnlyOneOpensAtATime) {
    OpenALAudioBackend first;
    OpenALAudioBackend second;
    std::string error;
    ASSERT_TRUE(first.Open(error)) << error;
    // Refused while the first is open, with the reason left in the error string; closing the first
    // is enough to let the same object open later.
    EXPECT_FALSE(second.Open(error));
    EXPECT_NE(error.find("another OpenAL"), std::string::npos) << error;
    first.Close();
    EXPECT_TRUE(second.Open(error)) << error;
}

// A machine with no sound at all, as on CI. OpenAL reads ALSOFT_DRIVERS once per process, so the
// case runs in a fresh one.
TEST(OpenALNoDevice, OpenOrNullGivesTheNullBackEndWithOneWarning) {
    // This style runs the test binary afresh for the child, so OpenAL there has not yet read its
    // configuration. A plain fork would inherit whatever earlier tests had set up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail in the child would not reach the parent, so the checks are folded
    // into one exit code, 0 when all of them hold.
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "nonexistent", 1);
            LogCapture log;
            RegisterOpenALBackend();
            const std::unique_ptr<AudioBackend> audio = AudioBackendFactory::Create("openal");
            const bool ok = audio->name() == "null" && audio->isOpen() && log.Count(LogLevel::Warning) == 1 &&
                            log.CountContaining("'openal'") == 1;
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(OpenALOffline, PositionFollowsMixedTimeTimesPitch) {
    const AudioVoiceId voice = VoiceWith(Int16Clip(2.0f, 1000));
    backend.Play(voice);
    // 16 ticks of 1/64 s make 0.25 s of mixed time.
    for (int i = 0; i < 16; ++i) backend.Advance(kTick);
    EXPECT_NEAR(backend.Position(voice), 0.25, kFrameSeconds);
    backend.SetPitch(voice, 2.0f);
    for (int i = 0; i < 16; ++i) backend.Advance(kTick);
    // The next 0.25 s at double pitch covers 0.5 s of the clip: 0.25 + 0.5 = 0.75. The wider
    // tolerance leaves room for the change of pitch.
    EXPECT_NEAR(backend.Position(voice), 0.75, 4 * kFrameSeconds);
    EXPECT_FLOAT_EQ(backend.pitchOf(voice), 2.0f);

    backend.Pause(voice);
    backend.Advance(0.5);
    EXPECT_NEAR(backend.Position(voice), 0.75, 4 * kFrameSeconds) << "a paused voice holds its place";
    backend.Play(voice);
    // The voice itself is playing again here, so only the device pause can hold it.
    backend.SetDevicePaused(true);
    backend.Advance(0.5);
    EXPECT_NEAR(backend.Position(voice), 0.75, 4 * kFrameSeconds) << "nothing mixes while the device is paused";
    EXPECT_EQ(backend.errorCount(), 0);
}

TEST_F(OpenALOffline, EndStopsAndRewindsUnlessLooping) {
    const AudioVoiceId once = VoiceWith(Int16Clip(0.25f, 1000));
    const AudioVoiceId looped = VoiceWith(Int16Clip(0.25f, 1000));
    backend.SetLooping(looped, true);
    EXPECT_TRUE(backend.loopingOf(looped));
    backend.Play(once);
    backend.Play(looped);
    for (int i = 0; i < 20; ++i) backend.Advance(kTick);  // 0.3125 s
    EXPECT_EQ(backend.State(once), VoiceState::Stopped);
    EXPECT_DOUBLE_EQ(backend.Position(once), 0.0);
    EXPECT_EQ(backend.State(looped), VoiceState::Playing);
    // 0.3125 s into a clip of 0.25 s: the loop has wrapped once and stands at 0.0625 s.
    EXPECT_NEAR(backend.Position(looped), 0.0625, kFrameSeconds);
    backend.Play(once);
    EXPECT_EQ(backend.State(once), VoiceState::Playing) << "an ended voice plays again from the start";
}

TEST_F(OpenALOffline, SeekWhileStoppedStartsThere) {
    const AudioVoiceId voice = VoiceWith(Int16Clip(1.0f, 1000));
    // A stopped voice has to remember the place until Play. Eight ticks then add 0.125 s, giving
    // 0.625.
    backend.Seek(voice, 0.5);
    EXPECT_DOUBLE_EQ(backend.Position(voice), 0.5) << "reads back before it plays";
    backend.Play(voice);
    for (int i = 0; i < 8; ++i) backend.Advance(kTick);
    EXPECT_NEAR(backend.Position(voice), 0.625, kFrameSeconds);
    backend.Seek(voice, 5.0);
    // The tolerance allows for a place just inside the end instead of exactly on it.
    EXPECT_NEAR(backend.Position(voice), 1.0, 1e-3) << "clamped into the clip";
    backend.Stop(voice);
    backend.Seek(voice, -2.0);
    // Negative times clamp to the start.
    EXPECT_DOUBLE_EQ(backend.Position(voice), 0.0);
    EXPECT_EQ(backend.errorCount(), 0);
}

TEST_F(OpenALOffline, GainScalesTheMix) {
    const AudioVoiceId voice = VoiceWith(Int16Clip(1.0f, 16384));  // half scale
    backend.Play(voice);
    // 16384 of 32768 is 0.5, which a gain of 0.5 then halves to 0.25.
    EXPECT_NEAR(SettledLevel(), 0.5f, 1e-3f);
    backend.SetGain(voice, 0.5f);
    EXPECT_NEAR(SettledLevel(), 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(backend.gainOf(voice), 0.5f);
    backend.SetGain(voice, -1.0f);  // below what AL takes: silence, not an error
    EXPECT_NEAR(SettledLevel(), 0.0f, 1e-6f);
    backend.SetPitch(voice, 0.0f);
    // A pitch of zero is raised to something above zero and not passed on, so the error count
    // below stays at 0.
    EXPECT_GT(backend.pitchOf(voice), 0.0f);
    EXPECT_EQ(backend.errorCount(), 0);
}

// One row of the table: the sample put into the clip and the level expected in the mix.
struct FloatCase {
    float sample;
    float heard;
};

class OpenALFloatClips : public OpenALOffline, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(OpenALFloatClips, BecomeSixteenBitPcm) {
    const FloatCase c = GetParam();
    const std::shared_ptr<AudioClip> clip = FloatClip(1.0f, c.sample);
    const AudioBufferId buffer = backend.Upload(*clip);
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(backend.bitsOf(buffer), 16);
    const AudioVoiceId voice = backend.CreateVoice();
    backend.SetBuffer(voice, buffer);
    backend.Play(voice);
    // Full scale in 16 bits is 32767 / 32768, a little under 1, and the tolerance covers that
    // step.
    EXPECT_NEAR(SettledLevel(), c.heard, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenALFloatClips,
                         ::testing::Values(FloatCase{0.25f, 0.25f}, FloatCase{-0.75f, -0.75f},
                                           FloatCase{1.5f, 1.0f},     // clipped, not wrapped round
                                           FloatCase{-3.0f, -1.0f}));

TEST_F(OpenALOffline, ReleasingABufferInUseStopsItsVoices) {
    const AudioBufferId shared = backend.Upload(*Int16Clip(1.0f, 1000));
    const AudioBufferId other = backend.Upload(*Int16Clip(1.0f, 1000));
    const AudioVoiceId a = backend.CreateVoice();
    const AudioVoiceId b = backend.CreateVoice();
    const AudioVoiceId c = backend.CreateVoice();
    backend.SetBuffer(a, shared);
    backend.SetBuffer(b, shared);
    backend.SetBuffer(c, other);
    for (const AudioVoiceId v : {a, b, c}) backend.Play(v);

    // Stops both voices that use the buffer and takes it off them; the voice on the other buffer
    // plays on.
    backend.Release(shared);
    EXPECT_EQ(backend.bufferCount(), 1);
    EXPECT_EQ(backend.State(a), VoiceState::Stopped);
    EXPECT_EQ(backend.State(b), VoiceState::Stopped);
    EXPECT_EQ(backend.State(c), VoiceState::Playing);
    backend.Play(a);
    EXPECT_EQ(backend.State(a), VoiceState::Stopped) << "a voice without a buffer stays silent";
    backend.Release(shared);  // twice: ignored
    EXPECT_EQ(backend.errorCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(OpenALOffline, UnknownIdsAndEmptyClipsAreHarmless) {
    backend.Play(999);
    // 0 is what a failed CreateVoice returns, so a caller that did not check it ends up here.
    backend.SetGain(0, 1.0f);
    EXPECT_EQ(backend.State(999), VoiceState::Stopped);
    backend.Release(12345);
    const AudioVoiceId voice = backend.CreateVoice();
    backend.SetBuffer(voice, 777);
    // An unknown buffer is reported in the log, yet it does not raise the error count checked at
    // the end.
    EXPECT_EQ(log.CountContaining("buffer 777"), 1);
    const std::shared_ptr<AudioClip> empty = AudioClip::FromSamples("Silence", kRate, 1, std::vector<std::int16_t>{});
    // The test accepts either outcome for a clip without samples: no clip at all, or one whose
    // upload gives 0 and a message with its name.
    if (empty) {
        EXPECT_EQ(backend.Upload(*empty), 0u);
        EXPECT_EQ(log.CountContaining("'Silence'"), 1);
    }
    EXPECT_EQ(backend.errorCount(), 0);
}

TEST(OpenALPool, HandsOutAFixedNumberOfVoices) {
    UseNullDriver();
    OpenALAudioBackend backend(Offline(2));
    std::string error;
    ASSERT_TRUE(backend.Open(error)) << error;
    const AudioVoiceId a = backend.CreateVoice();
    const AudioVoiceId b = backend.CreateVoice();
    EXPECT_NE(a, b);
    // Both voices are taken, so the pool answers 0 and does not grow.
    EXPECT_EQ(backend.CreateVoice(), 0u);
    // Set to values other than the defaults, so that anything left over would show when the id
    // comes back.
    backend.SetGain(b, 0.25f);
    backend.SetLooping(b, true);
    backend.DestroyVoice(b);
    const AudioVoiceId again = backend.CreateVoice();
    EXPECT_EQ(again, b);
    EXPECT_FLOAT_EQ(backend.gainOf(again), 1.0f) << "a reused voice starts fresh";
    EXPECT_FALSE(backend.loopingOf(again));
}

// The audio system on top: a one-shot's voice is freed when the mix reaches its end.
TEST_F(OpenALOffline, AudioSystemPlaysAndFreesVoices) {
    // The fixture has already opened its own back end, and the audio system's could not open
    // beside it.
    backend.Close();
    RegisterAudioTypes();
    Engine engine;
    auto owned = std::make_unique<OpenALAudioBackend>(Offline());
    // Ownership moves to the audio system below. This pointer stays good only while the engine
    // lives, which is to the end of the test.
    OpenALAudioBackend* device = owned.get();
    AudioSystem& system =
        engine.AddSystem<AudioSystem>(SystemOrder::Audio, std::move(owned), AudioMixer::CreateDefault(), 4);
    // Guards against a silent fallback to the null back end, which would make the rest prove
    // nothing about OpenAL.
    ASSERT_EQ(system.backend().name(), "openal");
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->volume = 0.5f;
    source->PlayOneShot(Int16Clip(0.25f, 1000));
    engine.Step(static_cast<float>(kTick));
    EXPECT_EQ(system.activeVoiceCount(), 1);
    // 21 ticks in all, about 0.33 s, run past the 0.25 s clip, and its voice is given back.
    engine.StepFrames(20, static_cast<float>(kTick));
    EXPECT_EQ(system.activeVoiceCount(), 0);
    EXPECT_EQ(device->errorCount(), 0);
}

}  // namespace
