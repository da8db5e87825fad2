// A clip read from a WAV lets its decoded samples go once a device has taken it, keeps its length,
// and decodes the file again when another device asks; a clip made in code keeps its samples.

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/audio/AudioModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 64.0f;
constexpr int kRate = 1000;

// Runs from -16000 in steps of 37, which fits 16 bits up to 1319 frames. No value is exactly zero,
// since 16000 is not a multiple of 37, so a sample that reads 0 has been released.
std::vector<std::int16_t> Ramp(int frames) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(static_cast<int>(i * 37) - 16000);
    return s;
}

class ClipSamples : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        oldRoot_ = Resources::Root();
        // The process id and test name keep parallel runs apart. A parameterized test's name
        // contains a slash, which makes this a nested path; create_directories builds the missing
        // parents too.
        root_ = std::filesystem::temp_directory_path() /
                ("lanes-clip-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "audio");
        Resources::SetRoot(root_);
        system_ = &engine_.AddSystem<AudioSystem>(SystemOrder::Audio, std::make_unique<NullAudioBackend>(),
                                                  AudioMixer::CreateDefault(), 4);
    }
    void TearDown() override {
        // The resource root is shared by the whole process, so it goes back before the folder is
        // deleted. The error_code overload keeps a failed delete from throwing out of the
        // teardown.
        Resources::SetRoot(oldRoot_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Goes through the real encoder, so the file is one the loader accepts. The stream closes on
    // return, which puts the bytes on disk before a test loads them.
    void WriteWav(std::string_view name, int frames) const {
        const auto clip = AudioClip::FromSamples(std::string(name), kRate, 1, Ramp(frames));
        std::ofstream out(root_ / "audio" / (std::string(name) + ".wav"), std::ios::binary);
        const std::string bytes = WavCodec::Encode(*clip);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Steps one frame after Play(), so the returned source is already 1/64 s into its clip.
    AudioSource* Play(const std::shared_ptr<AudioClip>& clip) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        source->Play();
        engine_.StepFrames(1, kDt);
        return source;
    }

    Engine engine_;
    AudioSystem* system_ = nullptr;
    std::filesystem::path oldRoot_;
    std::filesystem::path root_;
};

TEST_F(ClipSamples, AFileClipLetsItsSamplesGoOnceUploadedAndStillPlaysItsWholeLength) {
    WriteWav("Chime", kRate);  // one second
    const auto clip = Resources::Load<AudioClip>("Chime");
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->hasSamples());
    AudioSource* source = Play(clip);
    EXPECT_FALSE(clip->hasSamples()) << "the device holds what it needs";
    EXPECT_EQ(clip->frames(), static_cast<std::size_t>(kRate));
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // Sample 10 was -15630 before the release, so a 0 here can only come from the missing storage.
    EXPECT_EQ(clip->SampleAt(10, 0), 0.0f) << "a released clip reads as silence, never past its storage";
    // 44 bytes are the bare headers: 12 for RIFF/WAVE, 24 for the format chunk and 8 for the empty
    // data chunk's id and size.
    EXPECT_EQ(WavCodec::Encode(*clip).size(), 44u) << "no length is written for samples not held";
    engine_.StepFrames(30, kDt);
    EXPECT_TRUE(source->isPlaying());
    // 1 + 30 + 40 frames make 71, past the 64 of the one-second clip. The end has to come from the
    // remembered length, because the samples are gone.
    engine_.StepFrames(40, kDt);
    EXPECT_FALSE(source->isPlaying()) << "the voice still ends at the clip's length";
}

TEST_F(ClipSamples, AClipMadeInCodeKeepsItsSamples) {
    const auto clip = AudioClip::FromSamples("Made", kRate, 1, Ramp(200));
    ASSERT_TRUE(clip);
    Play(clip);
    EXPECT_TRUE(clip->hasSamples()) << "there is no file to read them from again";
    EXPECT_NE(clip->SampleAt(0, 0), 0.0f);
}

struct Reread {
    const char* name;
    int rewrittenFrames;  // 0: the file is removed
    bool back;
    friend void PrintTo(const Reread& c, std::ostream* os) { *os << c.name; }
};

class ClipReread : public ClipSamples, public ::testing::WithParamInterface<Reread> {};

TEST_P(ClipReread, DecodesTheFileAgainOnlyWhileItStillMatches) {
    const Reread c = GetParam();
    WriteWav("Hum", 300);
    const auto clip = Resources::Load<AudioClip>("Hum");
    ASSERT_TRUE(clip);
    // A copy, because the clip's own storage is given up on the next line.
    const std::vector<std::int16_t> original(clip->int16Samples().begin(), clip->int16Samples().end());
    clip->ReleaseSamples();
    ASSERT_FALSE(clip->hasSamples());
    // With 300 neither branch runs and the file stays as it was written. Any other count replaces
    // it with a valid WAV of another length, which must be refused although it decodes.
    if (c.rewrittenFrames == 0) {
        std::filesystem::remove(root_ / "audio" / "Hum.wav");
    } else if (c.rewrittenFrames != 300) {
        WriteWav("Hum", c.rewrittenFrames);
    }

    EXPECT_EQ(clip->EnsureSamples(), c.back);
    EXPECT_EQ(clip->frames(), 300u) << "the clip's length never changes under the game";
    if (c.back) {
        // The form with four iterators also compares the lengths, so a shorter result would fail.
        EXPECT_TRUE(std::equal(original.begin(), original.end(), clip->int16Samples().begin(),
                               clip->int16Samples().end()));
    } else {
        EXPECT_FALSE(clip->hasSamples());
        AudioSource* source = Play(clip);
        // The clip lasts 0.3 s, about 19 frames, so after the single frame in Play() it cannot
        // simply have ended.
        EXPECT_FALSE(source->isPlaying()) << "a clip whose samples cannot come back is not sent to the device";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClipReread,
                         ::testing::Values(Reread{"Unchanged", 300, true}, Reread{"Removed", 0, false},
                                           Reread{"Lengthened", 450, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
