/*
 * Builds each drum by rendering a few Tones and mixing them into one Buffer. NoiseBurst supplies
 * the noise layer that the drums then shape with their own filters and gain. The seeds are fixed
 * numbers, different for each drum, so the noise is repeatable without being shared between them.
 */
#include "synth/DrumKit.h"

#include "synth/Tone.h"

namespace synth {

namespace {

Tone NoiseBurst(double decay, std::uint64_t seed) {
    Tone t;
    t.waveform = Waveform::Noise;
    t.envelope = Adsr{0.001, decay, 0.0, 0.01};
    // Attack plus decay: with a sustain of 0, the gate closes just as the level reaches zero, so
    // the release has nothing left to fade.
    t.gateSeconds = 0.001 + decay;
    t.seed = seed;
    return t;
}

Buffer Kick() {
    // A sine dropping fast from a knock to a low boom; the triangle copy keeps it audible on
    // speakers that cannot play the fundamental.
    Tone body;
    body.pitch = Sweep{170.0, 50.0, 0.11};
    body.envelope = Adsr{0.001, 0.26, 0.0, 0.02};
    body.gateSeconds = 0.27;
    Tone edge = body;
    edge.waveform = Waveform::Triangle;
    // Both ends are twice the body's 170 and 50, which keeps this layer an octave above it.
    edge.pitch = Sweep{340.0, 100.0, 0.08};
    edge.envelope = Adsr{0.001, 0.09, 0.0, 0.01};
    edge.gateSeconds = 0.09;
    edge.gain = 0.35f;
    Tone click = NoiseBurst(0.006, 11);
    click.lowPass = Sweep::Hold(3000.0);
    click.gain = 0.5f;
    Buffer out = body.Render();
    out.Mix(edge.Render(), 0);
    out.Mix(click.Render(), 0);
    return out;
}

Buffer Snare() {
    Tone head;
    head.waveform = Waveform::Triangle;
    head.pitch = Sweep{240.0, 180.0, 0.05};
    head.envelope = Adsr{0.001, 0.09, 0.0, 0.01};
    head.gateSeconds = 0.09;
    head.gain = 0.6f;
    Tone wires = NoiseBurst(0.17, 23);
    // Together with the low-pass below, this leaves a band from about 1200 to 7000 Hz.
    wires.highPass = Sweep::Hold(1200.0);
    wires.lowPass = Sweep::Hold(7000.0);
    wires.gain = 0.8f;
    Buffer out = head.Render();
    out.Mix(wires.Render(), 0);
    return out;
}

Buffer Clap() {
    // Three hands a few milliseconds apart, then the room.
    Buffer out;
    for (int i = 0; i < 3; ++i) {
        // The first two bursts decay in 12 ms and the last in 140 ms, so only the last leaves a
        // tail. Each gets its own seed, 31 to 33, so the same noise isn't heard three times.
        Tone hand = NoiseBurst(i < 2 ? 0.012 : 0.14, 31 + i);
        hand.highPass = Sweep::Hold(900.0);
        hand.lowPass = Sweep::Hold(3500.0);
        hand.gain = i < 2 ? 0.7f : 0.9f;
        // The hits start at frames 0, 243 and 485; Mix grows the empty buffer to fit.
        out.Mix(hand.Render(), FramesFor(0.011 * i));
    }
    return out;
}

// Closed and open hats share this filtering and differ only in decay and seed.
Buffer Hat(double decay, std::uint64_t seed) {
    Tone hat = NoiseBurst(decay, seed);
    hat.highPass = Sweep::Hold(6500.0);
    hat.filterStages = 2;
    return hat.Render();
}

}  // namespace

Buffer DrumKit::Render(Drum drum) {
    switch (drum) {
        case Drum::Kick: return Kick();
        case Drum::Snare: return Snare();
        case Drum::Clap: return Clap();
        case Drum::ClosedHat: return Hat(0.035, 41);
        case Drum::OpenHat: return Hat(0.2, 43);
    }
    // Reached only by a value outside the enum, which yields an empty buffer.
    return {};
}

}  // namespace synth
