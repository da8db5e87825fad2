/*
 * Checks the catalog's sounds for length, loudness, repeatability and clean edges. The fixture
 * parses the encoded WAV bytes back into 16-bit samples, so the limits apply to what the tool
 * writes rather than to the float buffer. One suite runs over the whole catalog, one over music
 * and one over effects, and plain tests cover names and total size.
 */
#include "GeneratedAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace synth {
namespace {

struct Bounds {
    double minSeconds;
    double maxSeconds;
};

// Held here rather than read from the catalog, so a recipe cannot widen its own limits.
Bounds BoundsFor(const AssetRecipe& a) {
    if (a.kind == AssetKind::Effect) return {0.05, 1.5};
    if (a.name == "menu_theme") return {12.0, 20.0};
    if (a.name == "run_theme") return {16.0, 24.0};
    // Music without a range fails here, and the zero bounds returned then fail the upper limit too
    // for a track with samples.
    ADD_FAILURE() << "no length bounds for music '" << a.name << "'; add them to this test";
    return {0.0, 0.0};
}

struct Levels {
    int peak = 0;
    double rmsDb = -200.0;
    int fullScale = 0;  // samples at ±32767 or -32768
};

Levels Measure(const std::vector<std::int16_t>& s) {
    Levels l;
    double sum = 0.0;
    for (const std::int16_t v : s) {
        // Widened to int because the magnitude of -32768 does not fit in 16 bits.
        l.peak = std::max(l.peak, std::abs(static_cast<int>(v)));
        l.fullScale += (v >= 32767 || v <= -32767) ? 1 : 0;
        sum += static_cast<double>(v) * v;
    }
    // Relative to full scale: an RMS of 16384 is a gain of 0.5, about -6 dB. Empty input skips the
    // division by zero and keeps -200.
    if (!s.empty()) l.rmsDb = GainToDb(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
    return l;
}

std::vector<AssetRecipe> OfKind(AssetKind kind) {
    std::vector<AssetRecipe> out;
    for (const AssetRecipe& a : AssetCatalog::All()) {
        if (a.kind == kind) out.push_back(a);
    }
    return out;
}

// googletest accepts only letters, digits and underscores in these names and needs them unique, so
// asset names must follow the same rule.
std::string NameOf(const ::testing::TestParamInfo<AssetRecipe>& info) { return std::string(info.param.name); }

class AudioAssetTest : public ::testing::TestWithParam<AssetRecipe> {
protected:
    const test::Generated& Asset() const { return test::GeneratedAsset(GetParam()); }
    // A parse failure is recorded without stopping the test and yields no samples, so callers that
    // use front or back must check for empty first.
    std::vector<std::int16_t> Samples() const {
        std::string error;
        const auto wav = WavFile::Parse(Asset().wav, &error);
        EXPECT_TRUE(wav.has_value()) << error;
        return wav ? wav->samples : std::vector<std::int16_t>{};
    }
};

TEST_P(AudioAssetTest, LengthIsWithinItsBounds) {
    const Bounds b = BoundsFor(GetParam());
    const double seconds = static_cast<double>(Samples().size()) / kSampleRate;
    EXPECT_GE(seconds, b.minSeconds);
    EXPECT_LE(seconds, b.maxSeconds);
}

TEST_P(AudioAssetTest, LoudButNeverClipping) {
    const Levels l = Measure(Samples());
    const double peakDb = GainToDb(l.peak / 32768.0);
    // The two limits allow a peak between about 23198 and 30935 out of 32768.
    EXPECT_GE(peakDb, -3.0);
    EXPECT_LE(peakDb, -0.5);
    EXPECT_EQ(l.fullScale, 0);
    // Not silent, nor one spike in silence.
    EXPECT_GT(l.rmsDb, GetParam().kind == AssetKind::Music ? -24.0 : -30.0);
}

// Calls make() afresh and compares it with the cached run, so state carried from one run to the
// next shows up as differing bytes.
TEST_P(AudioAssetTest, SynthesisIsDeterministic) { EXPECT_EQ(WavFile::Encode(GetParam().make()), Asset().wav); }

INSTANTIATE_TEST_SUITE_P(Catalog, AudioAssetTest, ::testing::ValuesIn(AssetCatalog::All().begin(), AssetCatalog::All().end()),
                         NameOf);

using MusicTrackTest = AudioAssetTest;

TEST_P(MusicTrackTest, LoopsWithoutASeam) {
    const std::vector<std::int16_t> s = Samples();
    ASSERT_GT(s.size(), 2u);
    // When the track loops, the last sample is followed by the first, so this is the jump heard at
    // the join.
    const int seam = std::abs(s.back() - s.front());
    EXPECT_LE(seam, Measure(s).peak / 20) << "last sample " << s.back() << ", first " << s.front();
    // And no bigger than the steps between neighbouring samples on either side of it.
    int localStep = 0;
    // Covers the 63 steps at the start and the 63 at the end.
    for (std::size_t i = 1; i < 64; ++i) {
        localStep = std::max(localStep, std::abs(s[i] - s[i - 1]));
        localStep = std::max(localStep, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
    }
    EXPECT_LE(seam, localStep);
}

INSTANTIATE_TEST_SUITE_P(Catalog, MusicTrackTest, ::testing::ValuesIn(OfKind(AssetKind::Music)), NameOf);

using EffectTest = AudioAssetTest;

TEST_P(EffectTest, StartsAndEndsQuietly) {
    // A one-shot cut off mid-wave clicks when it starts or stops.
    const std::vector<std::int16_t> s = Samples();
    ASSERT_FALSE(s.empty());
    // A twentieth of the peak is the limit: with a peak of 25000, the first and last samples may
    // reach 1250.
    const int peak = Measure(s).peak;
    EXPECT_LE(std::abs(static_cast<int>(s.front())), peak / 20);
    EXPECT_LE(std::abs(static_cast<int>(s.back())), peak / 20);
}

INSTANTIATE_TEST_SUITE_P(Catalog, EffectTest, ::testing::ValuesIn(OfKind(AssetKind::Effect)), NameOf);

TEST(AudioCatalogTest, HasTheSoundsTheGameNames) {
    for (const char* name : {"menu_theme", "run_theme", "jump", "slide", "lane_change", "coin", "pickup", "pop",
                             "boost", "crash", "click", "rewind", "start_run", "coin_2", "coin_3", "land", "whoosh"}) {
        EXPECT_NE(AssetCatalog::Find(name), nullptr) << name;
    }
    // An unknown name must give null, or the loop above would prove nothing.
    EXPECT_EQ(AssetCatalog::Find("missing"), nullptr);
}

TEST(AudioCatalogTest, FitsTheDownloadBudget) {
    std::size_t bytes = 0;
    for (const AssetRecipe& a : AssetCatalog::All()) bytes += test::GeneratedAsset(a).wav.size();
    EXPECT_LT(bytes, 4u * 1024u * 1024u);
}

}  // namespace
}  // namespace synth
