/*
 * Checks the WAV writer and reader against each other and against fixed byte offsets. Short sample
 * buffers go through WavFile::Encode, and the resulting bytes are inspected directly, parsed back,
 * or altered in one place before parsing. The two little-endian helpers read and patch header
 * fields, so a damaged file differs from a good one only in the field under test. Failures are
 * judged by the error text or the log as well as by the return value.
 */
#include "synth/WavFile.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace synth {
namespace {

Buffer Samples(std::initializer_list<float> values) {
    Buffer b(values.size());
    std::size_t i = 0;
    for (const float v : values) b[i++] = v;
    return b;
}

// Bytes are little-endian, lowest first. Only the top byte needs the cast: a uint8_t promotes to
// int, and shifting a value of 128 or more by 24 would run into the sign bit.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void Put32At(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Seven samples give 44 + 14 = 58 bytes, so the RIFF size reads 50 and the data size 14. The
// inputs 3.0 and -3.0 lie outside the sample range and must clamp, not wrap.
TEST(WavFileTest, HeaderRoundTripsAndSitsWherePlayersLookForIt) {
    const Buffer b = Samples({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f});
    const std::vector<std::uint8_t> bytes = WavFile::Encode(b);

    // The canonical 44-byte layout, checked byte-wise so writer and reader cannot agree on a mistake.
    ASSERT_EQ(bytes.size(), 44u + 2u * b.Size());
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32At(bytes, 16), 16u);
    EXPECT_EQ(U32At(bytes, 24), 22050u);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32At(bytes, 40), 2u * b.Size());

    std::string error;
    const auto wav = WavFile::Parse(bytes, &error);
    ASSERT_TRUE(wav.has_value()) << error;
    EXPECT_EQ(wav->riffSize, bytes.size() - 8);
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->sampleRate, 22050u);
    EXPECT_EQ(wav->byteRate, 44100u);
    EXPECT_EQ(wav->blockAlign, 2);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_EQ(wav->dataSize, 2u * b.Size());
    // Rounded, and held one step inside full scale on both sides.
    EXPECT_EQ(wav->samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767}));
}

TEST(WavFileTest, SkipsUnknownChunksIncludingOddSizedOnes) {
    std::vector<std::uint8_t> bytes = WavFile::Encode(Samples({0.25f, -0.25f}));
    // Insert a 3-byte "LIST" chunk (plus its pad byte) between fmt and data.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the fmt chunk ends: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // body.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    // The RIFF size has to grow with the insertion, or Parse would reject the file for its size
    // before the chunk walk is tested.
    Put32At(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    std::string error;
    const auto wav = WavFile::Parse(bytes, &error);
    ASSERT_TRUE(wav.has_value()) << error;
    EXPECT_EQ(wav->samples, (std::vector<std::int16_t>{8192, -8192}));
}

TEST(WavFileTest, RejectsWhatIsNotA16BitPcmWave) {
    const std::vector<std::uint8_t> good = WavFile::Encode(Samples({0.1f, 0.2f}));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "shorter than a RIFF header"});
    auto rifx = good;
    rifx[3] = 'X';
    cases.push_back({"big-endian RIFX", rifx, "'RIFF'"});
    auto cut = good;
    // The header still promises the byte that was cut off, so the two sizes disagree.
    cut.resize(cut.size() - 1);
    cases.push_back({"truncated", cut, "RIFF size"});
    auto floats = good;
    floats[20] = 3;  // IEEE float format tag
    cases.push_back({"float samples", floats, "16-bit integer PCM"});
    auto noData = good;
    noData.resize(36);
    // 36 - 8 = 28 keeps the RIFF size honest, which leaves the missing chunk as the only fault.
    Put32At(noData, 4, 28);
    cases.push_back({"no data chunk", noData, "no 'data' chunk"});
    auto longChunk = good;
    // Offset 40 holds the data size; it now claims 1000 bytes where 4 follow.
    Put32At(longChunk, 40, 1000);
    cases.push_back({"data past the end", longChunk, "past the end"});

    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, &error).has_value()) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavFileTest, SaveIntoAMissingFolderFailsAndNamesThePath) {
    engine::LogCapture log;
    EXPECT_FALSE(WavFile::Save("/nonexistent-folder/for/sure/x.wav", Samples({0.0f})));
    EXPECT_TRUE(log.Contains("/nonexistent-folder/for/sure/x.wav"));
}

}  // namespace
}  // namespace synth
