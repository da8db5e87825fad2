/*
 * Checks reading and writing WAV data, both directly through the codec and through the resource
 * loader. Clips are encoded, written to a private asset folder and loaded back, and must come out
 * with the same format and samples. Other inputs are assembled byte by byte with small helpers
 * that build chunks and wrap them in a RIFF header, which allows files the encoder would not
 * write. Broken ones must give no clip and a reason, and the loader has to log that reason once
 * with the file's name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// An asset folder of its own for one test, with an audio/ subfolder; the old root comes back after.
class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        oldRoot_ = Resources::Root();
        root_ =
            std::filesystem::temp_directory_path() / ("lanes-wav-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run left under the same process id and test name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "audio");
        Resources::SetRoot(root_);
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Writes the bytes untouched, so malformed files work too. The length comes from the view,
    // which keeps zero bytes inside the data, and binary mode prevents newline translation.
    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream out(root_ / "audio" / (std::string(name) + ".wav"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path oldRoot_;
    std::filesystem::path root_;
};

std::vector<float> Sine(int frames, int channels) {
    std::vector<float> s(static_cast<std::size_t>(frames * channels));
    // The index runs over interleaved samples, so the left and right of a frame differ and swapped
    // channels would show. The 0.9 keeps the values inside the -1 to 1 range.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.9f * std::sin(static_cast<float>(i) * 0.05f);
    return s;
}

// Starts at -32768, climbs by 97 and wraps within the 16-bit range: sample 675 is 32707 and sample
// 676 is -32732. Both signs and values near the two extremes get tested.
std::vector<std::int16_t> Ramp(int frames, int channels) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<int>(i * 97 % 65536) - 32768);
    return s;
}

struct RoundTrip {
    const char* name;
    SampleFormat format;
    int rate;
    int channels;
    int frames;
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class WavRoundTrip : public WavFiles, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(WavRoundTrip, WrittenFileLoadsBackThroughResources) {
    const RoundTrip c = GetParam();
    auto original = c.format == SampleFormat::Float32
                        ? AudioClip::FromSamples(c.name, c.rate, c.channels, Sine(c.frames, c.channels))
                        : AudioClip::FromSamples(c.name, c.rate, c.channels, Ramp(c.frames, c.channels));
    ASSERT_TRUE(original);
    // The clip's name is also the file name, so Load finds the file by the same string and the
    // loaded clip should carry it.
    Write(c.name, WavCodec::Encode(*original));

    auto loaded = Resources::Load<AudioClip>(c.name);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), c.name);
    EXPECT_EQ(loaded->format(), c.format);
    EXPECT_EQ(loaded->frequency(), c.rate);
    EXPECT_EQ(loaded->channels(), c.channels);
    EXPECT_EQ(loaded->frames(), static_cast<std::size_t>(c.frames));
    EXPECT_FLOAT_EQ(loaded->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
    // Both sample views are compared whatever the format, and std::equal with four iterators also
    // requires equal lengths.
    EXPECT_TRUE(std::equal(original->floatSamples().begin(), original->floatSamples().end(),
                           loaded->floatSamples().begin(), loaded->floatSamples().end()));
    EXPECT_TRUE(std::equal(original->int16Samples().begin(), original->int16Samples().end(),
                           loaded->int16Samples().begin(), loaded->int16Samples().end()));
    // Compares pointers: a second load must return the same object, not an equal one.
    EXPECT_EQ(Resources::Load<AudioClip>(c.name), loaded) << "cached";
}

INSTANTIATE_TEST_SUITE_P(Table, WavRoundTrip,
                         ::testing::Values(RoundTrip{"Pcm16Mono", SampleFormat::Int16, 22050, 1, 2205},
                                           RoundTrip{"Pcm16Stereo", SampleFormat::Int16, 44100, 2, 4410},
                                           RoundTrip{"FloatMono", SampleFormat::Float32, 48000, 1, 480},
                                           RoundTrip{"FloatStereo", SampleFormat::Float32, 8000, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Little-endian writers for files made by hand.
void Put16(std::string& s, int v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, static_cast<int>(v & 0xFFFF));
    Put16(s, static_cast<int>(v >> 16));
}
// The size field counts the body alone. An odd body gets a padding byte that is not counted,
// because RIFF chunks start on even offsets: "odd" is stored with size 3 but takes 4 bytes.
std::string Chunk(std::string_view id, std::string_view body) {
    std::string s(id);
    Put32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    if (body.size() % 2) s.push_back('\0');
    return s;
}
// Builds the 16-byte basic format body. A negative blockAlign means the correct value is computed,
// such as 2 channels * 16 bits / 8 = 4; passing one explicitly makes a header that contradicts
// itself.
std::string Fmt(int tag, int channels, int rate, int bits, int blockAlign = -1) {
    std::string f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, static_cast<std::uint32_t>(rate));
    const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    Put32(f, static_cast<std::uint32_t>(rate * align));
    Put16(f, align);
    Put16(f, bits);
    return f;
}
std::string Riff(std::string_view chunks) {
    std::string s = "RIFF";
    // The RIFF size leaves out the first 8 bytes, the id and the size itself, but includes the 4
    // of "WAVE".
    Put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + std::string(chunks);
}
std::string Pcm16(std::initializer_list<int> samples) {
    std::string s;
    for (int v : samples) Put16(s, v);
    return s;
}

TEST(WavCodec, ReadsExtensibleFormatAndSkipsOddSizedChunks) {
    // This tag says that the real encoding stands in the sub-format further on. The rest of the
    // GUID is filler, so the test passes only if the decoder goes by the first two bytes.
    std::string ext = Fmt(0xFFFE, 2, 11025, 16);
    Put16(ext, 22);                  // extra bytes
    Put16(ext, 16);                  // valid bits
    Put32(ext, 3);                   // channel mask: front left, front right
    Put16(ext, 1);                   // sub-format: PCM …
    ext += std::string(14, '\x01');  // … the rest of its GUID
    const std::string file =
        Riff(Chunk("LIST", "odd") + Chunk("fmt ", ext) + Chunk("data", Pcm16({1000, -1000, 32767, -32768})));
    const WavCodec::Result r = WavCodec::Decode(file, "Ext");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    EXPECT_EQ(r.clip->frames(), 2u);
    EXPECT_EQ(r.clip->frequency(), 11025);
    // Four samples in two channels make two frames. Frame 1, channel 1 is the last sample, -32768,
    // which scales to exactly -1.
    EXPECT_FLOAT_EQ(r.clip->SampleAt(1, 1), -1.0f);
}

struct Broken {
    const char* name;
    std::string bytes;
    const char* reason;  // part of the error text
    friend void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }
};

class BrokenWav : public WavFiles, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenWav, GivesNoClipAndSaysWhy) {
    const Broken& c = GetParam();
    const WavCodec::Result r = WavCodec::Decode(c.bytes, c.name);
    EXPECT_FALSE(r.clip);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;

    // Capturing starts after the direct Decode, so the single expected error belongs to the load
    // alone.
    LogCapture log;
    Write(c.name, c.bytes);
    EXPECT_FALSE(Resources::Load<AudioClip>(c.name));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Entries().back().text;
    EXPECT_NE(line.find(std::string(c.name) + ".wav"), std::string::npos) << "names the file: " << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
}

// Valid parts for the table: a 16-bit mono format and four samples. Most rows swap or drop one
// part, so that the expected reason is the one reported.
const std::string kFmt16 = Chunk("fmt ", Fmt(1, 1, 8000, 16));
const std::string kData = Chunk("data", Pcm16({1, 2, 3, 4}));

// Some rows depend on sizes. Ogg is 44 bytes long, so it fails on its signature and not as too
// short. Truncated cuts a 52-byte file to 50, leaving 6 of the 8 data bytes promised. HalfFrame
// has 6 bytes where a stereo frame takes 4. Surround's 8 data bytes are not a whole 12-byte frame
// either, so the channel count must be checked before the frames.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenWav,
    ::testing::Values(Broken{"Empty", "", "too short"}, Broken{"Ogg", "OggS" + std::string(40, '\0'), "RIFF/WAVE"},
                      Broken{"NoFormat", Riff(kData), "no 'fmt '"}, Broken{"NoData", Riff(kFmt16), "no 'data'"},
                      Broken{"EightBit", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + kData), "16-bit PCM"},
                      Broken{"Float64", Riff(Chunk("fmt ", Fmt(3, 1, 8000, 64)) + kData), "32-bit float"},
                      Broken{"Surround", Riff(Chunk("fmt ", Fmt(1, 6, 8000, 16)) + kData), "6 channels"},
                      Broken{"BadAlign", Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16, 3)) + kData), "block align"},
                      Broken{"ZeroRate", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + kData), "sample rate"},
                      Broken{"ShortFmt", Riff(Chunk("fmt ", "abcd") + kData), "at least 16"},
                      Broken{"Truncated", Riff(kFmt16 + kData).substr(0, 50), "truncated"},
                      Broken{"HalfFrame", Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16)) + Chunk("data", Pcm16({1, 2, 3}))),
                             "whole frames"},
                      Broken{"Silence", Riff(kFmt16 + Chunk("data", "")), "no sample frames"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is an ordinary answer and gives an empty pointer silently, while a file that
// exists but does not decode logs an error.
TEST_F(WavFiles, MissingClipIsNoneWithoutAnError) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load<AudioClip>("NotThere"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(AudioClip, FromSamplesRejectsBadLayouts) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::FromSamples("Odd", 8000, 2, std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_FALSE(AudioClip::FromSamples("NoRate", 0, 1, std::vector<float>{0.1f}));
    // Eight samples divide evenly into four channels, so only the channel count can be the reason
    // for refusing.
    EXPECT_FALSE(AudioClip::FromSamples("Quad", 8000, 4, std::vector<std::int16_t>(8)));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // Four samples at 4 a second give a length of exactly 1 s; the NaN is replaced, not dropped,
    // or the clip would be shorter.
    auto clip = AudioClip::FromSamples("Nan", 4, 1, std::vector<float>{std::nanf(""), 0.5f, 0.0f, 0.0f});
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->SampleAt(0, 0), 0.0f) << "non-finite samples read as silence";
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

}  // namespace
