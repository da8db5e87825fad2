/*
 * Writes two looping tunes as text patterns and renders them to finished buffers. A theme sets up
 * a local Sequencer with its tempo and length in bars, adds its voices, then uses the returned
 * voice numbers to place notes bar by bar, with drums on top. Voices have to come first, because
 * the sequencer rejects a note for a voice it does not yet hold. Nothing is rendered until Master
 * runs at the end, so the patterns must be complete by then.
 */
#include "synth/MusicTracks.h"

#include "synth/Limiter.h"
#include "synth/Sequencer.h"

#include <fmt/format.h>

#include <initializer_list>

namespace synth {

namespace {

constexpr int kStepsPerBeat = 4;  // sixteenth-note grid
constexpr int kStepsPerBar = 16;
constexpr double kMusicCeilingDb = -1.0;
constexpr double kMusicDriveDb = 4.0;  // rounds off drum peaks so the tune sits louder

// One bar of a four-bar progression, as pattern lines.
struct Bar {
    // A bass or arp string has to fill 16 steps at the token length its caller passes: 8 tokens at
    // 2 steps, 4 at 4 or 16 at 1.
    const char* bass;   // eighth-note tokens
    const char* chord;  // one chord, "A3+C4+E4", for plucks and pads
    const char* arp;    // broken chord; each track picks its note length
};

// Limits after the loop is folded, so tails wrapped onto the start count towards the peak. The
// limiter scales by that peak, so voice and drum gains matter relative to one another, not as
// absolute levels.
Buffer Master(const Sequencer& seq) {
    Buffer out = seq.RenderLoop();
    Limiter(kMusicCeilingDb, kMusicDriveDb).Process(out);
    return out;
}

// Places one string per bar from firstBar on: with firstBar 4, the third string starts at step 6 *
// 16 = 96. Strings are parsed separately, so a '-' cannot carry a note over from the bar before.
void AddBars(Sequencer& seq, int voice, int firstBar, std::initializer_list<const char*> bars, int stepsPerToken) {
    int bar = firstBar;
    for (const char* pattern : bars) seq.AddPattern(voice, bar++ * kStepsPerBar, pattern, stepsPerToken);
}

}  // namespace

Buffer MusicTracks::MenuTheme() {
    constexpr int kBars = 8;
    // 60 / 120 / 4 gives 0.125 s a step, and 8 * 16 = 128 steps make the 16 s loop.
    Sequencer seq(120.0, kStepsPerBeat, kBars * kStepsPerBar);

    const int lead = seq.AddVoice(Instrument{.waveform = Waveform::Square,
                                             .envelope = {0.01, 0.2, 0.5, 0.1},
                                             .gain = 0.2f,
                                             .detuneCents = 6.0,
                                             .vibratoHz = 5.0,
                                             .vibratoSemitones = 0.1,
                                             .lowPassHz = 3200.0,
                                             .gateFraction = 0.85});
    const int bass = seq.AddVoice(Instrument{.waveform = Waveform::Square,
                                             .envelope = {0.004, 0.12, 0.55, 0.05},
                                             .gain = 0.28f,
                                             .pulseWidth = 0.35,
                                             .lowPassHz = 850.0,
                                             .gateFraction = 0.8});
    const int pluck = seq.AddVoice(Instrument{.waveform = Waveform::Saw,
                                              .envelope = {0.003, 0.12, 0.15, 0.06},
                                              .gain = 0.08f,
                                              .detuneCents = 8.0,
                                              .lowPassHz = 1900.0,
                                              .gateFraction = 0.7});
    // With a sustain level of 0 the bell fades through its decay instead of holding. Its four-step
    // notes last 0.5 s and the default gate of 0.9 releases them after 0.45 s.
    const int bell = seq.AddVoice(Instrument{.waveform = Waveform::Sine,
                                             .envelope = {0.002, 0.5, 0.0, 0.2},
                                             .gain = 0.13f});

    static constexpr Bar kProgression[] = {
        {"C3 . G3 . C3 C3 G3 .", "C4+E4+G4", "C6 E6 G6 E6"},
        {"A2 . E3 . A2 A2 E3 .", "A3+C4+E4", "A5 C6 E6 C6"},
        {"F2 . C3 . F2 F2 C3 .", "A3+C4+F4", "F5 A5 C6 A5"},
        {"G2 . D3 . G2 G2 D3 .", "B3+D4+G4", "G5 B5 D6 B5"},
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& b = kProgression[bar % 4];
        const int at = bar * kStepsPerBar;
        seq.AddPattern(bass, at, b.bass, 2);
        // The rests push the chord onto the off-beat eighths, steps 2, 6, 10 and 14 of the bar.
        seq.AddPattern(pluck, at, fmt::format(". {0} . {0} . {0} . {0}", b.chord), 2);
        // The bell joins on the second pass through the four chords.
        if (bar >= 4) seq.AddPattern(bell, at, b.arp, 4);
    }

    AddBars(seq, lead, 0,
            {"G5 - E5 G5 C6 - G5 .", "A5 - E5 A5 C6 - B5 A5", "A5 - F5 A5 C6 - D6 C6", "B5 - - . D6 - - .",
             "E6 - D6 C6 G5 - E5 G5", "A5 - C6 - E6 - D6 C6", "A5 - C6 A5 G5 - F5 A5", "D6 - B5 - G5 - - ."},
            2);

    seq.AddDrums(Drum::Kick, "x.......x.x.....", 0.55f, 0, kBars);
    seq.AddDrums(Drum::Snare, "....x.......x...", 0.4f, 0, kBars - 1);
    // The last bar, from step 112, adds two soft hits that lead back into the loop start. The
    // plain snare above stops a bar early so the two do not stack.
    seq.AddDrums(Drum::Snare, "....x.......x.oo", 0.4f, (kBars - 1) * kStepsPerBar);
    seq.AddDrums(Drum::ClosedHat, "o.x.o.x.o.x.o.x.", 0.22f, 0, kBars);
    return Master(seq);
}

Buffer MusicTracks::RunTheme() {
    constexpr int kBars = 12;
    Sequencer seq(150.0, kStepsPerBeat, kBars * kStepsPerBar);

    const int lead = seq.AddVoice(Instrument{.waveform = Waveform::Square,
                                             .envelope = {0.005, 0.15, 0.6, 0.08},
                                             .gain = 0.17f,
                                             .detuneCents = 8.0,
                                             .vibratoHz = 5.5,
                                             .vibratoSemitones = 0.12,
                                             .lowPassHz = 3200.0});
    const int bass = seq.AddVoice(Instrument{.waveform = Waveform::Saw,
                                             .envelope = {0.003, 0.1, 0.5, 0.04},
                                             .gain = 0.24f,
                                             .lowPassHz = 1100.0,
                                             .gateFraction = 0.7});
    const int arp = seq.AddVoice(Instrument{.waveform = Waveform::Square,
                                            .envelope = {0.002, 0.07, 0.1, 0.03},
                                            .gain = 0.075f,
                                            .pulseWidth = 0.25,
                                            .lowPassHz = 3500.0,
                                            .gateFraction = 0.8});
    // A pad note spans 16 steps of 0.1 s. Gated at 0.95 it is released after 1.52 s, so its 0.25 s
    // release overlaps the next bar by about 0.17 s.
    const int pad = seq.AddVoice(Instrument{.waveform = Waveform::Saw,
                                            .envelope = {0.08, 0.3, 0.7, 0.25},
                                            .gain = 0.045f,
                                            .detuneCents = 12.0,
                                            .lowPassHz = 1400.0,
                                            .gateFraction = 0.95});

    static constexpr Bar kProgression[] = {
        {"A2 A3 A2 A3 A2 A3 A2 A3", "A3+C4+E4", "A4 C5 E5 A5 E5 C5 A4 C5 E5 A5 E5 C5 A4 C5 E5 C5"},
        {"F2 F3 F2 F3 F2 F3 F2 F3", "A3+C4+F4", "F4 A4 C5 F5 C5 A4 F4 A4 C5 F5 C5 A4 F4 A4 C5 A4"},
        {"C3 C4 C3 C4 C3 C4 C3 C4", "G3+C4+E4", "E4 G4 C5 E5 C5 G4 E4 G4 C5 E5 C5 G4 E4 G4 C5 G4"},
        {"G2 G3 G2 G3 G2 G3 G2 G3", "G3+B3+D4", "G4 B4 D5 G5 D5 B4 G4 B4 D5 G5 D5 B4 G4 B4 D5 B4"},
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& b = kProgression[bar % 4];
        const int at = bar * kStepsPerBar;
        seq.AddPattern(bass, at, b.bass, 2);
        seq.AddPattern(arp, at, b.arp, 1);
        if (bar >= 4) seq.AddPattern(pad, at, fmt::format("{} - - -", b.chord), 4);
    }

    // The lead fills bars 4 to 11, leaving the first four to bass, arp and drums.
    AddBars(seq, lead, 4,
            {"A5 - - E5 A5 - B5 C6", "C6 - A5 - F5 - A5 C6", "E6 - D6 C6 G5 - C6 D6", "D6 - - B5 G5 - B5 D6",
             "E6 - C6 - A5 - C6 E6", "F6 - E6 - C6 - A5 C6", "G6 - E6 - C6 - E6 G6", "D6 - B5 - G5 - - ."},
            2);

    seq.AddDrums(Drum::Kick, "x...x...x...x...", 0.6f, 0, kBars);
    seq.AddDrums(Drum::Clap, "....x.......x...", 0.45f, 0, kBars);
    seq.AddDrums(Drum::Snare, "....x.......x...", 0.25f, 0, kBars - 1);
    // A snare fill for the last bar, from step 176. The clap keeps going here, so steps 4 and 12
    // still carry both.
    seq.AddDrums(Drum::Snare, "....x...x.x.xxxx", 0.3f, (kBars - 1) * kStepsPerBar);
    seq.AddDrums(Drum::ClosedHat, "xoxoxoxoxoxoxoxo", 0.18f, 0, kBars);
    seq.AddDrums(Drum::OpenHat, "..x...x...x...x.", 0.12f, 4 * kStepsPerBar, kBars - 4);
    return Master(seq);
}

}  // namespace synth
