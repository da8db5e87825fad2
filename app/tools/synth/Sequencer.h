#pragma once
// Sequencer: notes and drum hits on a tempo grid, rendered as one seamless loop.

#include "synth/Buffer.h"
#include "synth/DrumKit.h"
#include "synth/Instrument.h"

#include <string_view>
#include <vector>

namespace synth {

class Sequencer {
public:
    // `stepsPerBeat`: the grid (4 = sixteenth notes in 4/4); `loopSteps`: the loop's length.
    Sequencer(double bpm, int stepsPerBeat, int loopSteps);

    int AddVoice(const Instrument& instrument);

    void AddNote(int voice, double step, double lengthSteps, double frequencyHz, float velocity = 1.0f);
    // Notes written as a pattern line (see detail/PatternParser.h); each token lasts
    // `stepsPerToken` grid steps. A bad pattern is logged and adds nothing.
    void AddPattern(int voice, int startStep, std::string_view pattern, int stepsPerToken = 1, float velocity = 1.0f);
    // Drum hits, one character a grid step, repeated `repeats` times back to back.
    void AddDrums(Drum drum, std::string_view pattern, float gain, int startStep = 0, int repeats = 1);

    double StepSeconds() const { return stepSeconds_; }
    std::size_t LoopFrames() const;

    // Exactly LoopFrames() long. Whatever rings past the end (a release, a crash tail) is folded
    // back onto the start, so the loop joins itself without a seam.
    Buffer RenderLoop() const;

private:
    struct NoteEvent {
        int voice = 0;
        double step = 0.0;
        double length = 1.0;
        double frequency = 440.0;
        float velocity = 1.0f;
    };
    struct DrumEvent {
        Drum drum = Drum::Kick;
        double step = 0.0;
        float gain = 1.0f;
    };

    std::size_t FrameOf(double step) const;

    double stepSeconds_ = 0.125;
    int loopSteps_ = 0;
    std::vector<Instrument> voices_;
    std::vector<NoteEvent> notes_;
    std::vector<DrumEvent> drums_;
};

}  // namespace synth
