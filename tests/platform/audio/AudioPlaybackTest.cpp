/*
 * Plays generated clips on a null audio backend and checks that sources, voices, mixer and device
 * agree after a counted number of frames. The fixture's engine owns the audio system, which takes
 * over the backend; raw pointers to both let a test compare what a source reports with what the
 * device was told. A typical test makes a source, plays it, steps frames and reads the state back,
 * and field or mixer changes made during playback are expected to arrive with the next frame. The
 * last tests drop the fixture and check the fallback to the null backend when a device cannot
 * open.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 64.0f;  // exact in binary, so positions add up exactly
constexpr int kFramesPerSecond = 64;

// Mono at 1000 samples a second, so the sample count is the length in milliseconds: 2.0f gives
// 2000 samples. The cast drops any fraction of a sample.
std::shared_ptr<AudioClip> MakeClip(std::string name, float seconds) {
    constexpr int rate = 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds), 100);
    return AudioClip::FromSamples(std::move(name), rate, 1, std::move(samples));
}

class AudioPlayback : public ::testing::Test {
protected:
    static constexpr int kVoices = 8;

    void SetUp() override {
        RegisterAudioTypes();
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move below, which leaves `backend` null. Moving a unique_ptr does not
        // move the object, so the pointer stays good as long as the system keeps this backend.
        device = backend.get();
        system = &engine.AddSystem<AudioSystem>(SystemOrder::Audio, std::move(backend), AudioMixer::CreateDefault(),
                                                kVoices);
        clip = MakeClip("Beep", 1.0f);
    }

    // The fields are filled in after AddComponent has returned, and setting the clip must not
    // start it: tests that play only one-shots on such a source count its voices and expect no
    // extra one.
    AudioSource* MakeSource(std::string_view group, float volume = 1.0f, float pitch = 1.0f) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->outputGroup = std::string(group);
        source->volume = volume;
        source->pitch = pitch;
        source->clip = clip;
        return source;
    }

    // Returns a snapshot of the voices at this moment, so call it again after stepping frames. No
    // order is promised; a test that cares has to sort.
    std::vector<AudioSystem::VoiceInfo> VoicesOf(const AudioSource* source) const {
        std::vector<AudioSystem::VoiceInfo> all;
        system->CollectVoices(all);
        std::erase_if(all, [&](const auto& v) { return v.source != source; });
        return all;
    }

    void Frames(int n) { engine.StepFrames(n, kDt); }

    // Declared first and therefore destroyed last, after the fixture has dropped its own reference
    // to the clip.
    Engine engine;
    NullAudioBackend* device = nullptr;
    AudioSystem* system = nullptr;
    std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioPlayback, AdvancesOnRealTimeWhileGameTimeIsStopped) {
    AudioSource* music = MakeSource("Music");
    music->clip = MakeClip("Song", 2.0f);
    music->Play();
    Time::SetTimeScale(0.0f);
    // 32 frames of 1/64 s make 0.5 s, well inside the 2 s clip, so the voice cannot have ended by
    // itself.
    Frames(kFramesPerSecond / 2);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_DOUBLE_EQ(music->time(), 0.5);
    EXPECT_DOUBLE_EQ(Time::time(), 0.0);
}

class StopOrLoop : public AudioPlayback, public ::testing::WithParamInterface<bool> {};

TEST_P(StopOrLoop, AtTheClipsEnd) {
    const bool loop = GetParam();
    AudioSource* source = MakeSource("SFX");
    source->loop = loop;
    source->Play();
    // One frame short of the 1 s clip, at 63/64 s.
    Frames(kFramesPerSecond - 1);
    ASSERT_TRUE(source->isPlaying()) << "still inside the clip";
    // The first frame reaches the end and 13 more go past it. A looping source has wrapped to
    // 13/64 s; one that does not loop has stopped and reports time 0.
    Frames(1 + 13);
    EXPECT_EQ(source->isPlaying(), loop);
    EXPECT_EQ(source->voiceCount(), loop ? 1 : 0) << "an ended voice goes back to the pool";
    EXPECT_DOUBLE_EQ(source->time(), loop ? 13.0 / kFramesPerSecond : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Both, StopOrLoop, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Looping" : "Once"; });

TEST_F(AudioPlayback, MasterPitchMultipliesEverySourcesPitch) {
    AudioSource* music = MakeSource("Music");
    AudioSource* effects = MakeSource("SFX", 1.0f, 0.5f);
    music->loop = true;
    // Set before either source plays, so both run their whole half second at the reduced pitch:
    // 1.0 * 0.5 for the music, 0.5 * 0.5 = 0.25 for the effect, which gets 0.5 s * 0.25 = 0.125 s
    // into its clip.
    ASSERT_TRUE(system->mixer().SetFloat("MasterPitch", 0.5f));
    music->Play();
    effects->PlayOneShot(clip);
    Frames(kFramesPerSecond / 2);

    EXPECT_DOUBLE_EQ(music->time(), 0.25) << "half a second at pitch 0.5";
    // The one-shot is looked up among the voices because the source's own isPlaying() and time()
    // speak for its clip, not for its one-shots.
    auto shots = VoicesOf(effects);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].pitch, 0.25f);
    EXPECT_DOUBLE_EQ(shots[0].time, 0.125);

    // The ramp's values reach the voices in the same frame they are set.
    ASSERT_TRUE(system->mixer().SetFloat("MasterPitch", 0.85f));
    Frames(1);
    EXPECT_FLOAT_EQ(VoicesOf(music)[0].pitch, 0.85f);
    EXPECT_FLOAT_EQ(device->Find(VoicesOf(effects)[0].voice)->pitch, 0.425f) << "what the device was told";
}

// One row of the gain table. The decibel value becomes a factor of 10^(dB/20), so -6.0206 dB
// halves the volume, and together with a source volume of 0.5 the expected gain is 0.25.
struct GainCase {
    const char* name;
    const char* group;
    float volume;
    bool mute;
    const char* parameter;  // set to `decibels` before playing
    float decibels;
    float volumeScale;  // < 0: the source's clip, else a one-shot with this scale
    float gain;
    // googletest finds this friend by argument lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }
};

class EffectiveGain : public AudioPlayback, public ::testing::WithParamInterface<GainCase> {};

TEST_P(EffectiveGain, IsVolumeTimesGroupGainTimesMute) {
    const GainCase c = GetParam();
    AudioSource* source = MakeSource(c.group, c.volume);
    source->mute = c.mute;
    // Set through the source's own mixer before playing, and no frame is stepped afterwards, so
    // the gain must already be right when the voice starts.
    ASSERT_TRUE(source->outputMixer()->SetFloat(c.parameter, c.decibels));
    if (c.volumeScale < 0.0f) {
        source->Play();
    } else {
        source->PlayOneShot(clip, c.volumeScale);
    }
    auto voices = VoicesOf(source);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].gain, c.gain, 1e-5f) << "sent at once when playing starts";
    EXPECT_NEAR(device->Find(voices[0].voice)->gain, c.gain, 1e-5f);
}

// The -80 dB rows need true silence from the mixer: the plain formula gives 0.0001, which is
// outside the 1e-5 tolerance around 0. OtherGroupMuted turns down a group the source does not use
// and keeps 0.5, and VolumeClamped expects a volume of 3 to count as 1.
INSTANTIATE_TEST_SUITE_P(
    Table, EffectiveGain,
    ::testing::Values(GainCase{"Unity", "SFX", 1.0f, false, "SoundVolume", 0.0f, -1.0f, 1.0f},
                      GainCase{"HalfVolumeMinus6dB", "SFX", 0.5f, false, "SoundVolume", -6.0206f, -1.0f, 0.25f},
                      GainCase{"MutedSource", "SFX", 1.0f, true, "SoundVolume", 0.0f, -1.0f, 0.0f},
                      GainCase{"SoundMuted", "SFX", 1.0f, false, "SoundVolume", -80.0f, -1.0f, 0.0f},
                      GainCase{"OtherGroupMuted", "SFX", 0.5f, false, "MusicVolume", -80.0f, -1.0f, 0.5f},
                      GainCase{"MusicMuted", "Music", 1.0f, false, "MusicVolume", -80.0f, -1.0f, 0.0f},
                      GainCase{"OneShotScale", "SFX", 0.5f, false, "SoundVolume", 0.0f, 0.5f, 0.25f},
                      GainCase{"VolumeClamped", "", 3.0f, false, "MasterPitch", 1.0f, -1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioPlayback, VolumeAndMixerChangesReachPlayingVoicesByTheEndOfTheFrame) {
    AudioSource* music = MakeSource("Music");
    music->Play();
    music->volume = 0.5f;  // a fade writes the field
    // Both changes come after Play() and neither calls the source, so the frame has to pick them
    // up: 0.5 from the field times 0.5 from the group.
    ASSERT_TRUE(system->mixer().SetFloat("MusicVolume", -6.0206f));
    Frames(1);
    EXPECT_NEAR(VoicesOf(music)[0].gain, 0.25f, 1e-5f);
    music->mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(VoicesOf(music)[0].gain, 0.0f);
}

TEST_F(AudioPlayback, OneShotsOverlapAndEndOnTheirOwn) {
    AudioSource* effects = MakeSource("SFX");
    effects->PlayOneShot(clip);
    Frames(16);
    effects->PlayOneShot(clip);
    Frames(16);
    effects->PlayOneShot(clip);

    auto voices = VoicesOf(effects);
    std::vector<double> times;
    for (const auto& v : voices) times.push_back(v.time);
    std::sort(times.begin(), times.end());
    // Started at frames 0, 16 and 32 and read at frame 32, so they stand at 0.5, 0.25 and 0 s.
    // Exact comparison works because these are sums of 1/64.
    EXPECT_EQ(times, (std::vector<double>{0.0, 0.25, 0.5}));
    EXPECT_FALSE(effects->isPlaying()) << "one-shots are not the source's clip";

    // By now the three have run 72, 56 and 40 frames, and a clip lasts 64.
    Frames(40);  // the first one has run out
    EXPECT_EQ(effects->voiceCount(), 2);
    effects->Stop();
    EXPECT_EQ(effects->voiceCount(), 0);
    EXPECT_EQ(device->playingCount(), 0);
}

TEST_F(AudioPlayback, ANewOneShotCutsTheOldestOneShotWhenVoicesRunOut) {
    AudioSource* music = MakeSource("Music");
    music->loop = true;
    music->Play();
    AudioSource* effects = MakeSource("SFX");
    // A separate clip object, so the oldest one-shot can be told from the later ones by its
    // pointer.
    auto first = MakeClip("First", 1.0f);
    effects->PlayOneShot(first);
    // The music and the first one-shot leave six free voices, which the first six rounds fill. The
    // seventh has to cut `first` and the eighth the next oldest. Only 8 of the clip's 64 frames
    // pass, so no voice is freed by reaching its end.
    for (int i = 0; i < kVoices; ++i) {
        Frames(1);
        effects->PlayOneShot(clip);
    }
    EXPECT_EQ(system->activeVoiceCount(), kVoices);
    EXPECT_TRUE(music->isPlaying()) << "a source's own clip is never stolen";
    for (const auto& v : VoicesOf(effects)) EXPECT_NE(v.clip, first.get()) << "the oldest one-shot was cut";
}

TEST_F(AudioPlayback, PauseFreezesDisableStopsAndReenablePlaysOnAwake) {
    AudioSource* source = MakeSource("SFX");
    source->Play();
    Frames(8);
    source->Pause();
    Frames(16);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 8.0 / kFramesPerSecond);
    source->UnPause();
    Frames(8);
    EXPECT_DOUBLE_EQ(source->time(), 16.0 / kFramesPerSecond);

    // Disabling drops the voice instead of pausing it, so enabling again starts from 0 and not
    // from the 16/64 s reached before.
    source->SetEnabled(false);
    EXPECT_EQ(source->voiceCount(), 0);
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_EQ(source->voiceCount(), 0) << "a disabled source stays silent";

    source->SetEnabled(true);  // playOnAwake
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

TEST_F(AudioPlayback, SwappingTheClipStopsItAndPlayStartsTheNewOne) {
    AudioSource* music = MakeSource("Music");
    music->Play();
    Frames(4);
    auto next = MakeClip("Next", 3.0f);
    music->clip = next;
    // The swap is a plain field write, noticed while the frame runs. The old clip was only 4
    // frames into its 64, so it stopped because of the swap.
    Frames(1);
    EXPECT_FALSE(music->isPlaying());
    music->Play();
    ASSERT_EQ(VoicesOf(music).size(), 1u);
    EXPECT_EQ(VoicesOf(music)[0].clip, next.get());
    EXPECT_DOUBLE_EQ(music->time(), 0.0);
}

TEST_F(AudioPlayback, DestroyingTheSourceFreesItsVoices) {
    AudioSource* source = MakeSource("SFX");
    // Looping keeps the clip's voice from ending by itself, and the one-shot has far more than a
    // frame left, so only the destruction can bring the counts to 0.
    source->loop = true;
    source->Play();
    source->PlayOneShot(clip);
    Object::Destroy(&source->gameObject());
    Frames(1);
    EXPECT_EQ(system->activeVoiceCount(), 0);
    EXPECT_EQ(device->playingCount(), 0);
}

TEST_F(AudioPlayback, BackgroundPausesTheDevice) {
    AudioSource* music = MakeSource("Music");
    music->Play();
    Frames(4);
    // Unlike a time scale of 0, which music plays through, pausing the application holds the
    // position: 20 frames pass and it stays at 4/64 s.
    engine.SetApplicationPaused(true);
    Frames(20);
    EXPECT_DOUBLE_EQ(music->time(), 4.0 / kFramesPerSecond);
    engine.SetApplicationPaused(false);
    Frames(4);
    EXPECT_DOUBLE_EQ(music->time(), 8.0 / kFramesPerSecond);
}

TEST_F(AudioPlayback, SteadyFramesDoNotAllocate) {
    AudioSource* music = MakeSource("Music");
    music->clip = MakeClip("Song", 30.0f);
    music->loop = true;
    music->Play();
    AudioSource* effects = MakeSource("SFX");
    auto longShot = MakeClip("Long", 10.0f);
    effects->PlayOneShot(longShot);  // the first play of a clip uploads it, once
    // Lets the uploads and any first-frame setup finish before the allocation count is taken.
    Frames(2);
    const std::uint64_t before = TotalAllocations();
    for (int i = 0; i < 120; ++i) {
        // What a resume ramp and a fade do every frame, plus an effect now and then.
        system->mixer().SetFloat("MasterPitch", 0.15f + 0.85f * static_cast<float>(i) / 120.0f);
        music->volume = 1.0f - static_cast<float>(i) / 240.0f;
        if (i % 20 == 0) effects->PlayOneShot(longShot, 0.8f);
        Frames(1);
    }
    EXPECT_EQ(TotalAllocations() - before, 0u);
    // One shot from before the loop and six from i = 0, 20, 40, 60, 80 and 100. With the music
    // that makes 8, exactly kVoices, so nothing is cut, and a 10 s clip cannot end within these
    // 120 frames.
    EXPECT_EQ(effects->voiceCount(), 7);
}

// The first play of each of a game's clips allocates nothing (the clip cache has its room made
// ahead), and the cache lets go of the clips that are gone.
TEST_F(AudioPlayback, FirstPlaysOfManyClipsDoNotAllocateAndGoneClipsAreReleased) {
    AudioSource* effects = MakeSource("SFX");
    std::vector<std::shared_ptr<AudioClip>> clips;
    // Each clip holds 10 samples, 10 ms, which is shorter than one frame.
    for (int i = 0; i < 24; ++i) clips.push_back(MakeClip("Clip" + std::to_string(i), 0.01f));
    Frames(2);
    const int buffersBefore = device->bufferCount();
    const std::uint64_t before = TotalAllocations();
    // 24 plays with no frame between them on 8 voices: later shots cut earlier ones, yet each clip
    // still gets its buffer.
    for (const auto& c : clips) effects->PlayOneShot(c);
    EXPECT_EQ(TotalAllocations() - before, 0u);
    EXPECT_EQ(device->bufferCount(), buffersBefore + 24);

    effects->PlayOneShot(clips.front());  // cached: no second upload
    EXPECT_EQ(device->bufferCount(), buffersBefore + 24);
    // Drops the test's references to 20 clips. The buffers of the four still held must survive the
    // sweep, so playing one of them uploads nothing.
    clips.resize(4);
    Frames(700);  // the clips have ended, and a sweep has run
    EXPECT_EQ(device->bufferCount(), buffersBefore + 4);
    effects->PlayOneShot(clips.back());
    EXPECT_EQ(device->bufferCount(), buffersBefore + 4);
}

// A device that cannot open, as OpenAL on a machine without sound.
class NoDevice : public NullAudioBackend {
public:
    std::string_view name() const override { return "fake-al"; }
    bool Open(std::string& error) override {
        error = "no output device";
        return false;
    }
};

TEST(AudioBackendFactory, FallsBackToTheNullBackendWithExactlyOneWarning) {
    LogCapture log;
    auto backend = AudioBackendFactory::OpenOrNull(std::make_unique<NoDevice>());
    EXPECT_EQ(backend->name(), "null");
    EXPECT_TRUE(backend->isOpen());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("fake-al") && log.Contains("no output device"));

    log.Clear();
    AudioBackendFactory::Register("fake-al", [] { return std::make_unique<NoDevice>(); });
    // A registered backend that fails to open and a name nobody registered end the same way, with
    // the null backend and one warning each.
    EXPECT_EQ(AudioBackendFactory::Create("fake-al")->name(), "null");
    EXPECT_EQ(AudioBackendFactory::Create("not-linked")->name(), "null");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one warning per failed attempt";

    log.Clear();
    AudioBackendFactory::Register("working", [] { return std::make_unique<NullAudioBackend>(); });
    EXPECT_TRUE(AudioBackendFactory::Create("working")->isOpen());
    EXPECT_TRUE(AudioBackendFactory::Create("null")->isOpen());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// The failing device goes straight to the system, so the fallback has to happen inside it.
// Playback must then advance as usual: one step of 0.25 s moves the source to 0.25 s.
TEST(AudioSystemStartup, PlaysOnTheNullBackendWhenTheDeviceFails) {
    LogCapture log;
    Engine engine;
    auto& system = engine.AddSystem<AudioSystem>(SystemOrder::Audio, std::make_unique<NoDevice>());
    EXPECT_EQ(system.backend().name(), "null");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = MakeClip("Beep", 1.0f);
    source->Play();
    engine.Step(0.25f);
    EXPECT_DOUBLE_EQ(source->time(), 0.25);
}

}  // namespace
