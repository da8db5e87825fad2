/*
 * Collects notes and drum hits as events on a step grid, then mixes them into one loop buffer.
 * Patterns are expanded into events as they are added, while steps become frames only in
 * RenderLoop. A voice must be added before its notes: AddNote checks the index, and RenderLoop
 * relies on that when it looks the voice up unchecked.
 */
#include "synth/Sequencer.h"

#include "synth/Pitch.h"
#include "synth/Tone.h"
#include "synth/detail/PatternParser.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace synth {

// The lower bounds keep the divisions here and the fmod by loopSteps_ in FrameOf away from zero.
Sequencer::Sequencer(double bpm, int stepsPerBeat, int loopSteps)
    : stepSeconds_(60.0 / std::max(bpm, 1.0) / std::max(stepsPerBeat, 1)), loopSteps_(std::max(loopSteps, 1)) {}

int Sequencer::AddVoice(const Instrument& instrument) {
    voices_.push_back(instrument);
    return static_cast<int>(voices_.size()) - 1;
}

void Sequencer::AddNote(int voice, double step, double lengthSteps, double frequencyHz, float velocity) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) {
        engine::Log::Error("synth: note for voice {} but only {} voices exist; add the voice first", voice,
                           voices_.size());
        return;
    }
    notes_.push_back(NoteEvent{voice, step, lengthSteps, frequencyHz, velocity});
}

void Sequencer::AddPattern(int voice, int startStep, std::string_view pattern, int stepsPerToken, float velocity) {
    std::string error;
    const auto notes = detail::PatternParser::Notes(pattern, &error);
    if (!notes) {
        engine::Log::Error("synth: note pattern \"{}\": {}; fix the pattern (notes like C#5, '-' holds, '.' rests)",
                           pattern, error);
        return;
    }
    for (const detail::PatternNote& n : *notes) {
        // Scales token positions to grid steps: token 3 at 2 steps per token, from startStep 16,
        // lands on step 22.
        AddNote(voice, startStep + n.step * stepsPerToken, n.length * stepsPerToken, Pitch::Frequency(n.midi),
                velocity);
    }
}

void Sequencer::AddDrums(Drum drum, std::string_view pattern, float gain, int startStep, int repeats) {
    std::string error;
    const auto hits = detail::PatternParser::Hits(pattern, &error);
    if (!hits) {
        engine::Log::Error("synth: drum pattern \"{}\": {}; use x (hit), o (soft) and . (rest)", pattern, error);
        return;
    }
    int length = 0;
    // Rests count too, so a pattern ending in '.' still repeats at its full length. Spaces and '|'
    // are only for layout and take no step.
    for (const char c : pattern) length += (c != ' ' && c != '|') ? 1 : 0;
    for (int r = 0; r < repeats; ++r) {
        for (const detail::PatternHit& h : *hits) {
            drums_.push_back(DrumEvent{drum, static_cast<double>(startStep + r * length + h.step), gain * h.velocity});
        }
    }
}

std::size_t Sequencer::LoopFrames() const { return FramesFor(loopSteps_ * stepSeconds_); }

std::size_t Sequencer::FrameOf(double step) const {
    // fmod keeps the sign of its input, so the loop length is added and the remainder taken again.
    // In a 128-step loop, step -1 becomes 127 and step 130 becomes 2.
    const double wrapped = std::fmod(std::fmod(step, loopSteps_) + loopSteps_, loopSteps_);
    return FramesFor(wrapped * stepSeconds_);
}

Buffer Sequencer::RenderLoop() const {
    Buffer out(LoopFrames());
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        const NoteEvent& n = notes_[i];
        const Instrument& in = voices_[static_cast<std::size_t>(n.voice)];
        Tone tone;
        tone.waveform = in.waveform;
        tone.pitch = Sweep::Hold(n.frequency);
        tone.pulseWidth = in.pulseWidth;
        tone.detuneCents = in.detuneCents;
        tone.vibratoHz = in.vibratoHz;
        tone.vibratoSemitones = in.vibratoSemitones;
        tone.envelope = in.envelope;
        // A 2-step note at 0.125 s a step with a gate of 0.85 is held for 0.2125 s.
        tone.gateSeconds = n.length * stepSeconds_ * in.gateFraction;
        if (in.lowPassHz > 0.0) tone.lowPass = Sweep::Hold(in.lowPassHz);
        if (in.highPassHz > 0.0) tone.highPass = Sweep::Hold(in.highPassHz);
        tone.seed = static_cast<std::uint64_t>(n.voice) * 7919u + i;  // noise voices vary note to note
        // Voice gain and note velocity are applied here in the mix; the tone's own gain is left at
        // its default.
        out.MixWrapped(tone.Render(), FrameOf(n.step), in.gain * n.velocity);
    }
    std::map<Drum, Buffer> kit;  // each drum rendered once, every hit mixes the same samples
    for (const DrumEvent& d : drums_) {
        auto it = kit.find(d.drum);
        if (it == kit.end()) it = kit.emplace(d.drum, DrumKit::Render(d.drum)).first;
        out.MixWrapped(it->second, FrameOf(d.step), d.gain);
    }
    return out;
}

}  // namespace synth
