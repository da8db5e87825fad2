/*
 * Tests the synthesizer's parts alone, from oscillator, envelope, sweep, filter, limiter and pitch
 * names up to the sequencer that plays whole patterns. Small helpers render an oscillator into a
 * buffer and measure it. The expected numbers largely follow from the formulas for each part, with
 * tolerances for sampling. Bad note names and patterns are checked through the captured log as
 * well as through the result.
 */
#include "synth/Synth.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace synth {
namespace {

// Takes the oscillator by value, so the caller's copy does not advance and settings such as pulse
// width carry over.
Buffer Play(Oscillator osc, double hz, std::size_t frames) {
    Buffer b(frames);
    for (std::size_t i = 0; i < frames; ++i) b[i] = osc.Next(hz);
    return b;
}

// Counts steps from below zero to zero or above. A wave that starts at 0 has no crossing for its
// first cycle, so the count can be one short of the frequency.
int RisingZeroCrossings(const Buffer& b) {
    int n = 0;
    for (std::size_t i = 1; i < b.Size(); ++i) n += (b[i - 1] < 0.0f && b[i] >= 0.0f) ? 1 : 0;
    return n;
}

// The buffer must not be empty, or this divides zero by zero.
double Mean(const Buffer& b) {
    double sum = 0.0;
    for (const float s : b.Samples()) sum += s;
    return sum / static_cast<double>(b.Size());
}

TEST(OscillatorTest, TonalWaveformsHitTheirFrequencyAndStayCentred) {
    for (const Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        const Buffer b = Play(Oscillator(w), 441.0, kSampleRate);  // one second
        EXPECT_NEAR(RisingZeroCrossings(b), 441, 1) << static_cast<int>(w);
        EXPECT_NEAR(Mean(b), 0.0, 0.01) << static_cast<int>(w);
        EXPECT_LE(b.Peak(), 1.01f) << static_cast<int>(w);
        EXPECT_GT(b.Peak(), 0.9f) << static_cast<int>(w);
        // This holds for the square wave too, which must begin near 0 rather than at its high
        // level.
        EXPECT_NEAR(b[0], 0.0f, 0.05f) << "starts at 0: " << static_cast<int>(w);
    }
}

TEST(OscillatorTest, PulseWidthSetsTheHighShareOfASquare) {
    Oscillator osc(Waveform::Square);
    osc.SetPulseWidth(0.25);
    const Buffer b = Play(osc, 210.0, kSampleRate);
    int high = 0;
    for (const float s : b.Samples()) high += s > 0.0f ? 1 : 0;
    EXPECT_NEAR(high / static_cast<double>(b.Size()), 0.25, 0.01);
}

TEST(OscillatorTest, NoiseIsRepeatablePerSeedAndCentred) {
    const Buffer a = Play(Oscillator(Waveform::Noise, 7), 0.0, 20000);
    const Buffer same = Play(Oscillator(Waveform::Noise, 7), 0.0, 20000);
    const Buffer other = Play(Oscillator(Waveform::Noise, 8), 0.0, 20000);
    EXPECT_TRUE(std::equal(a.Samples().begin(), a.Samples().end(), same.Samples().begin()));
    EXPECT_FALSE(std::equal(a.Samples().begin(), a.Samples().end(), other.Samples().begin()));
    EXPECT_NEAR(Mean(a), 0.0, 0.02);
    // The mean square of that spread is 1/3, so the RMS should be about 0.577.
    EXPECT_NEAR(a.Rms(), 1.0 / std::sqrt(3.0), 0.02);  // uniform on [-1, 1)
}

TEST(EnvelopeTest, WalksThroughItsStagesAndReleasesFromWhereItIs) {
    // Attack 0.1 s, decay 0.1 s, sustain level 0.5 and release 0.2 s, with the note let go at 0.5
    // s.
    const Envelope env(Adsr{0.1, 0.1, 0.5, 0.2}, 0.5);
    EXPECT_DOUBLE_EQ(env.Level(-0.01), 0.0);
    EXPECT_DOUBLE_EQ(env.Level(0.0), 0.0);
    EXPECT_DOUBLE_EQ(env.Level(0.05), 0.5);
    EXPECT_NEAR(env.Level(0.1), 1.0, 1e-9);
    // Halfway through the decay, the remaining half is squared: 0.5 + 0.5 * 0.25 = 0.625.
    EXPECT_NEAR(env.Level(0.15), 0.625, 1e-9);  // quadratic fall towards sustain
    EXPECT_DOUBLE_EQ(env.Level(0.3), 0.5);
    // Halfway through the release, the sustain level is scaled the same way: 0.5 * 0.25 = 0.125.
    EXPECT_NEAR(env.Level(0.6), 0.125, 1e-9);
    EXPECT_NEAR(env.Level(0.7), 0.0, 1e-9);
    EXPECT_EQ(env.Level(0.71), 0.0);
    // The 0.5 s hold plus the 0.2 s release.
    EXPECT_NEAR(env.Length(), 0.7, 1e-12);

    // Let go halfway up the attack: the release starts at half level, not at the sustain.
    const Envelope early(Adsr{0.1, 0.1, 0.5, 0.2}, 0.05);
    EXPECT_NEAR(early.Level(0.15), 0.125, 1e-9);
}

TEST(SweepTest, ExponentialGlidesByRatioLinearByStep) {
    // Half the time covers half the ratio: 200 * 4^0.5 = 400. The linear sweep below covers half
    // the difference instead: 200 + 300 = 500.
    EXPECT_NEAR((Sweep{200.0, 800.0, 1.0, Curve::Exponential}.At(0.5)), 400.0, 1e-9);
    EXPECT_NEAR((Sweep{200.0, 800.0, 1.0, Curve::Linear}.At(0.5)), 500.0, 1e-9);
    // Past its duration a sweep stays at the end value.
    EXPECT_DOUBLE_EQ((Sweep{200.0, 800.0, 1.0}.At(2.0)), 800.0);
    EXPECT_DOUBLE_EQ((Sweep{200.0, 800.0, 1.0}.At(0.0)), 200.0);
    // A glide through zero cannot be exponential: it falls back to linear instead of NaN.
    EXPECT_NEAR((Sweep{-1.0, 1.0, 1.0, Curve::Exponential}.At(0.25)), -0.5, 1e-9);
}

TEST(OnePoleFilterTest, PassesItsBandAndDampsTheOther) {
    struct Case {
        FilterMode mode;
        double toneHz;
        double minGain;
        double maxGain;
    };
    // An ideal one-pole low-pass at 1000 Hz has a gain of about 0.995 at 100 Hz, 0.707 at 1000 Hz
    // and 0.124 at 8000 Hz. The high-pass mirrors this, with about 0.1 at 100 Hz.
    const Case cases[] = {
        {FilterMode::LowPass, 100.0, 0.95, 1.01},
        {FilterMode::LowPass, 1000.0, 0.65, 0.75},  // -3 dB at the cutoff
        {FilterMode::LowPass, 8000.0, 0.0, 0.2},
        {FilterMode::HighPass, 8000.0, 0.8, 1.05},
        {FilterMode::HighPass, 100.0, 0.0, 0.15},
    };
    for (const Case& c : cases) {
        // A new filter for each case, so no state is left over from the previous tone.
        OnePoleFilter f(c.mode, 1000.0);
        const Buffer in = Play(Oscillator(Waveform::Sine), c.toneHz, kSampleRate);
        Buffer out(in.Size());
        for (std::size_t i = 0; i < in.Size(); ++i) out[i] = f.Process(in[i]);
        const double gain = out.Rms() / in.Rms();
        EXPECT_GE(gain, c.minGain) << c.toneHz;
        EXPECT_LE(gain, c.maxGain) << c.toneHz;
    }
}

TEST(LimiterTest, LandsThePeakOnTheCeilingAndKeepsTheShape) {
    Buffer b(4);
    b[0] = 0.1f;
    b[1] = -2.0f;
    b[2] = 1.5f;
    b[3] = 0.4f;
    Limiter(-1.0, 6.0).Process(b);
    // The ceiling is given in decibels, and -1 dB is a gain of about 0.891.
    EXPECT_NEAR(b.Peak(), DbToGain(-1.0), 1e-6);
    EXPECT_LT(b[1], 0.0f);  // signs kept
    EXPECT_GT(b[2], b[3]);  // order kept
    EXPECT_GT(b[3], b[0]);
    // With drive the loud samples are squeezed: 1.5 lands closer to 2.0 than 0.75 of it.
    EXPECT_GT(b[2] / -b[1], 0.75f);

    Buffer plain = Buffer(2);
    plain[0] = 0.2f;
    plain[1] = 0.1f;
    Limiter(-3.0).Process(plain);
    EXPECT_NEAR(plain[1] / plain[0], 0.5f, 1e-6) << "no drive: a plain normaliser";

    Buffer silent(8);
    // A silent buffer has no peak to scale up to the ceiling, so it must come out unchanged.
    Limiter().Process(silent);
    EXPECT_EQ(silent.Peak(), 0.0f);
}

TEST(PitchTest, NamesMapToEqualTemperament) {
    EXPECT_DOUBLE_EQ(Pitch::Hz("A4"), 440.0);
    // Nine semitones below A4: 440 * 2^(-9/12) is about 261.626.
    EXPECT_NEAR(Pitch::Hz("C4"), 261.626, 1e-3);
    EXPECT_NEAR(Pitch::Hz("C#5"), 554.365, 1e-3);
    EXPECT_NEAR(Pitch::Hz("Bb3"), 233.082, 1e-3);
    EXPECT_NEAR(Pitch::Hz("E6"), 1318.51, 1e-2);
    // In order: nothing, no octave, no such note, an accidental without an octave, a wrong
    // accidental, lower case and a two-digit octave.
    for (const char* bad : {"", "C", "H4", "C#", "Cx4", "c4", "C10"}) {
        EXPECT_FALSE(Pitch::MidiFromName(bad).has_value()) << bad;
    }
    engine::LogCapture log;
    EXPECT_EQ(Pitch::Hz("H4"), 0.0);
    EXPECT_TRUE(log.Contains("'H4'"));
}

TEST(SequencerTest, LoopIsExactlyItsBarsAndTailsWrapToTheStart) {
    const Instrument ringing{.waveform = Waveform::Sine, .envelope = {0.001, 0.0, 1.0, 0.5}, .gain = 0.5f};
    auto render = [&](int step) {
        // At 120 beats a minute and four steps to a beat, a step lasts 0.125 s, so step 15 starts
        // at 1.875 s and step 8 at 1.0 s.
        Sequencer seq(120.0, 4, 16);  // one bar of 4/4 = 2 s
        seq.AddNote(seq.AddVoice(ringing), step, 1.0, 440.0);
        return seq.RenderLoop();
    };
    const Buffer late = render(15);  // its release runs 0.375 s past the end
    const Buffer middle = render(8);
    ASSERT_EQ(late.Size(), 2u * kSampleRate);
    Buffer head(kSampleRate / 10);
    for (std::size_t i = 0; i < head.Size(); ++i) head[i] = late[i];
    EXPECT_GT(head.Peak(), 0.05f) << "the tail of the last note should sound at the start";
    // The middle note's 0.5 s release is over before the loop ends at 2 s, so nothing wraps and
    // the sample is exactly zero.
    EXPECT_EQ(middle[100], 0.0f) << "nothing rings at the start when no note crosses the end";
}

TEST(SequencerTest, PatternsPlaceHeldNotesChordsAndDrums) {
    Sequencer seq(60.0, 1, 8);  // one step a second keeps frames easy to read
    const int v = seq.AddVoice(Instrument{.waveform = Waveform::Sine, .envelope = {0.001, 0.0, 1.0, 0.01},
                                          .gain = 0.3f, .gateFraction = 1.0});
    // A4 sounds from 0 to 2 s because the dash holds it for a second step, and the dot makes step
    // 2 a rest.
    seq.AddPattern(v, 0, "A4 - . | C5+E5");
    seq.AddDrums(Drum::Kick, "......x.", 1.0f);
    const Buffer b = seq.RenderLoop();
    // Looks at a single frame, which could fall on a zero crossing of a sounding note, so it is
    // used only to confirm silence. Sounding parts are checked by the peak of a window.
    auto loudAt = [&](double seconds) { return std::fabs(b[FramesFor(seconds)]) > 0.0f; };
    EXPECT_GT(b.Peak(), 0.0f);
    // A4 held two steps, a rest, then a chord, silence until the kick.
    const Buffer tone = [&] {
        Buffer t(kSampleRate / 2);
        // The window runs from 1.25 to 1.75 s, wholly inside the held second step.
        for (std::size_t i = 0; i < t.Size(); ++i) t[i] = b[FramesFor(1.25) + i];
        return t;
    }();
    EXPECT_GT(tone.Peak(), 0.25f) << "A4 still held in its second step";
    EXPECT_FALSE(loudAt(2.5)) << "rest";
    EXPECT_FALSE(loudAt(5.5)) << "nothing between the chord and the kick";
    Buffer kick(kSampleRate / 5);
    // The x is at index 6 of the drum string, so the kick starts at 6.0 s.
    for (std::size_t i = 0; i < kick.Size(); ++i) kick[i] = b[FramesFor(6.0) + i];
    EXPECT_GT(kick.Peak(), 0.3f);
}

TEST(SequencerTest, BadPatternsAreLoggedAndAddNothing) {
    struct Case {
        const char* notes;
        const char* drums;
        const char* named;
    };
    // A dash needs a note just before it, so one after a rest or at the start is an error. Steps
    // in the messages count from 0.
    const Case cases[] = {
        {"C4 . - E4", nullptr, "'-' at step 2"},
        {"- C4", nullptr, "'-' at step 0"},
        {"C4 Q4", nullptr, "'Q4' at step 1"},
        {nullptr, "x.y.", "'y' at step 2"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        Sequencer seq(120.0, 4, 16);
        const int v = seq.AddVoice(Instrument{});
        if (c.notes) seq.AddPattern(v, 0, c.notes);
        if (c.drums) seq.AddDrums(Drum::Snare, c.drums, 1.0f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.named;
        EXPECT_TRUE(log.Contains(c.named)) << c.named;
        // The first and third patterns begin with a valid C4, yet the loop must be silent: one bad
        // step discards the whole pattern.
        EXPECT_EQ(seq.RenderLoop().Peak(), 0.0f) << c.named;
    }
}

}  // namespace
}  // namespace synth
