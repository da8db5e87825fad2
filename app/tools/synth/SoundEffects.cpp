#include "synth/SoundEffects.h"

#include "synth/Limiter.h"
#include "synth/Pitch.h"
#include "synth/Tone.h"

#include <cmath>

namespace synth {

namespace {

constexpr double kEffectCeilingDb = -1.0;

// Short edge ramps, then the peak brought to the ceiling: every effect is equally loud at its
// peak and none starts or stops with a click.
Buffer Finish(Buffer b, double fadeIn = 0.001, double fadeOut = 0.008) {
    b.FadeIn(fadeIn);
    b.FadeOut(fadeOut);
    Limiter(kEffectCeilingDb).Process(b);
    return b;
}

double Semitones(double n) { return std::pow(2.0, n / 12.0); }

Tone Blip(Waveform w, double hz, double gate, const Adsr& env, float gain) {
    Tone t;
    t.waveform = w;
    t.pitch = Sweep::Hold(hz);
    t.gateSeconds = gate;
    t.envelope = env;
    t.gain = gain;
    return t;
}

Tone Hiss(const Adsr& env, double gate, std::uint64_t seed, float gain) {
    Tone t;
    t.waveform = Waveform::Noise;
    t.envelope = env;
    t.gateSeconds = gate;
    t.seed = seed;
    t.gain = gain;
    return t;
}

}  // namespace

Buffer SoundEffects::Jump(int variant) {
    // An upward sine swoop with a faint octave above for brightness.
    const double k = variant == 0 ? 1.0 : Semitones(-1.5);
    const double seconds = variant == 0 ? 0.16 : 0.2;
    Tone body = Blip(Waveform::Sine, 0.0, seconds, Adsr{0.004, seconds, 0.0, 0.03}, 1.0f);
    body.pitch = Sweep{320.0 * k, 780.0 * k, seconds};
    Tone shine = body;
    shine.waveform = variant == 0 ? Waveform::Triangle : Waveform::Square;
    shine.pulseWidth = 0.25;
    shine.pitch = Sweep{640.0 * k, 1560.0 * k, seconds};
    shine.lowPass = Sweep::Hold(2500.0);
    shine.gain = 0.2f;
    Buffer out = body.Render();
    out.Mix(shine.Render(), 0);
    return Finish(out);
}

Buffer SoundEffects::Land() {
    // A soft thud: a falling triangle knock over a puff of dull noise.
    Tone knock = Blip(Waveform::Triangle, 0.0, 0.13, Adsr{0.002, 0.13, 0.0, 0.02}, 1.0f);
    knock.pitch = Sweep{190.0, 70.0, 0.1};
    Tone puff = Hiss(Adsr{0.002, 0.07, 0.0, 0.02}, 0.07, 101, 0.6f);
    puff.lowPass = Sweep::Hold(1100.0);
    puff.filterStages = 2;
    Buffer out = knock.Render();
    out.Mix(puff.Render(), 0);
    return Finish(out);
}

Buffer SoundEffects::Slide() {
    // A whoosh that darkens as it goes: noise whose low-pass sweeps down.
    Tone air = Hiss(Adsr{0.04, 0.12, 0.75, 0.2}, 0.3, 111, 1.0f);
    air.lowPass = Sweep{5000.0, 500.0, 0.5};
    air.highPass = Sweep::Hold(220.0);
    air.filterStages = 2;
    Tone grit = Hiss(Adsr{0.02, 0.3, 0.0, 0.05}, 0.3, 113, 0.25f);
    grit.highPass = Sweep::Hold(3000.0);
    Buffer out = air.Render();
    out.Mix(grit.Render(), 0);
    return Finish(out);
}

Buffer SoundEffects::Slam() {
    // Heavier than a landing: a deep drop, a crunch and a burst of noise closing down.
    Tone boom = Blip(Waveform::Triangle, 0.0, 0.32, Adsr{0.001, 0.32, 0.0, 0.04}, 1.0f);
    boom.pitch = Sweep{130.0, 42.0, 0.2};
    Tone crunch = Blip(Waveform::Square, 0.0, 0.14, Adsr{0.001, 0.14, 0.0, 0.02}, 0.3f);
    crunch.pitch = Sweep{95.0, 55.0, 0.14};
    crunch.lowPass = Sweep::Hold(700.0);
    Tone dust = Hiss(Adsr{0.001, 0.24, 0.0, 0.04}, 0.24, 121, 0.7f);
    dust.lowPass = Sweep{3000.0, 350.0, 0.24};
    Buffer out = boom.Render();
    out.Mix(crunch.Render(), 0);
    out.Mix(dust.Render(), 0);
    return Finish(out);
}

Buffer SoundEffects::LaneChange(int variant) {
    // A quick sideways swish: band of noise opening upward, swelling and gone.
    const double seconds = variant == 0 ? 0.11 : 0.14;
    Tone swish = Hiss(Adsr{0.05, 0.04, 0.7, 0.07}, seconds, 131 + variant, 1.0f);
    swish.lowPass = variant == 0 ? Sweep{1300.0, 5200.0, seconds} : Sweep{1000.0, 4200.0, seconds};
    swish.highPass = Sweep::Hold(650.0);
    swish.filterStages = 2;
    Tone flick = Blip(Waveform::Sine, 0.0, seconds, Adsr{0.03, seconds, 0.0, 0.03}, 0.12f);
    flick.pitch = variant == 0 ? Sweep{700.0, 1000.0, seconds} : Sweep{620.0, 900.0, seconds};
    Buffer out = swish.Render();
    out.Mix(flick.Render(), 0);
    return Finish(out);
}

Buffer SoundEffects::Whoosh() {
    // Air rushing past: the filter opens then the sound fades as it moves away.
    Tone rush = Hiss(Adsr{0.18, 0.3, 0.0, 0.05}, 0.48, 141, 1.0f);
    rush.lowPass = Sweep{700.0, 4800.0, 0.22};
    rush.highPass = Sweep{300.0, 900.0, 0.5};
    rush.filterStages = 2;
    return Finish(rush.Render());
}

Buffer SoundEffects::Coin(int variant) {
    // Two quick rising blips, B5 then E6; square for the bite, sine for the ring.
    static constexpr double kShift[] = {0.0, 1.0, 2.0};
    const double k = Semitones(kShift[variant < 0 || variant > 2 ? 0 : variant]);
    const double first = Pitch::Hz("B5") * k;
    const double second = Pitch::Hz("E6") * k;
    const double gap = 0.07;
    Buffer out;
    for (const Waveform w : {Waveform::Square, Waveform::Sine}) {
        const float gain = w == Waveform::Square ? 0.45f : 0.6f;
        Tone a = Blip(w, first, gap - 0.01, Adsr{0.002, 0.03, 0.7, 0.01}, gain);
        Tone b = Blip(w, second, 0.3, Adsr{0.002, 0.3, 0.0, 0.03}, gain);
        if (w == Waveform::Square) {
            a.lowPass = Sweep::Hold(4500.0);
            b.lowPass = Sweep::Hold(4500.0);
        }
        out.Mix(a.Render(), 0);
        out.Mix(b.Render(), FramesFor(gap));
    }
    return Finish(out);
}

Buffer SoundEffects::Pickup() {
    // A bright major arpeggio up to the octave, the top note ringing with a little shimmer.
    static constexpr const char* kNotes[] = {"C6", "E6", "G6", "C7"};
    const double gap = 0.05;
    Buffer out;
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double gate = last ? 0.32 : gap;
        Tone sq = Blip(Waveform::Square, Pitch::Hz(kNotes[i]), gate, Adsr{0.002, gate, last ? 0.0 : 0.6, 0.03}, 0.35f);
        sq.pulseWidth = 0.25;
        sq.lowPass = Sweep::Hold(5500.0);
        Tone sine = sq;
        sine.waveform = Waveform::Sine;
        sine.lowPass.reset();
        sine.gain = 0.5f;
        if (last) {
            sq.vibratoHz = sine.vibratoHz = 9.0;
            sq.vibratoSemitones = sine.vibratoSemitones = 0.15;
        }
        out.Mix(sq.Render(), FramesFor(gap * i));
        out.Mix(sine.Render(), FramesFor(gap * i));
    }
    return Finish(out);
}

Buffer SoundEffects::Pop() {
    // The skin tearing (a bright click of noise) and a quick high chirp.
    Tone snap = Hiss(Adsr{0.0005, 0.012, 0.0, 0.005}, 0.0125, 151, 1.0f);
    snap.highPass = Sweep::Hold(1800.0);
    Tone chirp = Blip(Waveform::Sine, 0.0, 0.07, Adsr{0.001, 0.07, 0.0, 0.02}, 0.7f);
    chirp.pitch = Sweep{1400.0, 2800.0, 0.05};
    Tone thup = Blip(Waveform::Sine, 0.0, 0.04, Adsr{0.001, 0.04, 0.0, 0.01}, 0.4f);
    thup.pitch = Sweep{420.0, 180.0, 0.04};
    Buffer out = snap.Render();
    out.Mix(chirp.Render(), 0);
    out.Mix(thup.Render(), 0);
    return Finish(out, 0.0002);
}

Buffer SoundEffects::Boost() {
    // Engines spooling up: a detuned saw rising with vibrato while its filter opens.
    Tone engine = Blip(Waveform::Saw, 0.0, 0.85, Adsr{0.04, 0.2, 0.85, 0.3}, 1.0f);
    engine.pitch = Sweep{170.0, 880.0, 0.85};
    engine.detuneCents = 14.0;
    engine.vibratoHz = 7.0;
    engine.vibratoSemitones = 0.35;
    engine.lowPass = Sweep{1000.0, 5000.0, 0.85};
    Tone air = Hiss(Adsr{0.3, 0.3, 0.6, 0.3}, 0.85, 161, 0.25f);
    air.lowPass = Sweep{800.0, 6000.0, 0.9};
    air.highPass = Sweep::Hold(500.0);
    Buffer out = engine.Render();
    out.Mix(air.Render(), 0);
    return Finish(out, 0.001, 0.03);
}

Buffer SoundEffects::Crash() {
    // A hard hit: a noise burst closing down, a low thump under it and a rattle of debris after.
    Tone burst = Hiss(Adsr{0.001, 0.5, 0.0, 0.08}, 0.5, 171, 1.0f);
    burst.lowPass = Sweep{7000.0, 600.0, 0.5};
    // The thump stays modest: phone speakers cannot play it, and at full level it would set the
    // peak and leave the audible noise quiet after the limiter.
    Tone thump = Blip(Waveform::Sine, 0.0, 0.35, Adsr{0.001, 0.35, 0.0, 0.04}, 0.5f);
    thump.pitch = Sweep{150.0, 50.0, 0.25};
    Tone knock = Blip(Waveform::Triangle, 0.0, 0.12, Adsr{0.001, 0.12, 0.0, 0.02}, 0.5f);
    knock.pitch = Sweep{260.0, 90.0, 0.12};
    Tone crunch = Blip(Waveform::Square, 0.0, 0.2, Adsr{0.001, 0.2, 0.0, 0.03}, 0.25f);
    crunch.pitch = Sweep{75.0, 45.0, 0.2};
    crunch.lowPass = Sweep::Hold(800.0);
    Tone debris = Hiss(Adsr{0.005, 0.3, 0.0, 0.05}, 0.3, 173, 0.35f);
    debris.highPass = Sweep::Hold(1500.0);
    Buffer out = burst.Render();
    out.Mix(thump.Render(), 0);
    out.Mix(knock.Render(), 0);
    out.Mix(crunch.Render(), 0);
    out.Mix(debris.Render(), FramesFor(0.06));
    return Finish(out, 0.0002);
}

Buffer SoundEffects::Click() {
    // A dry tick: a high sine blip with a speck of noise on its front.
    Tone tick = Blip(Waveform::Sine, 1800.0, 0.022, Adsr{0.0005, 0.022, 0.0, 0.005}, 1.0f);
    Tone edge = Hiss(Adsr{0.0002, 0.004, 0.0, 0.002}, 0.0042, 181, 0.4f);
    edge.highPass = Sweep::Hold(3000.0);
    Buffer out = tick.Render();
    out.Mix(edge.Render(), 0);
    out.PadTo(0.06);
    return Finish(out, 0.0002, 0.002);
}

Buffer SoundEffects::Rewind() {
    // Built forwards as a struck, rising, wobbling tone, then reversed: it swells up while it
    // falls, like tape run backwards.
    Tone tape = Blip(Waveform::Saw, 0.0, 1.0, Adsr{0.003, 1.0, 0.0, 0.05}, 1.0f);
    tape.pitch = Sweep{200.0, 1100.0, 1.0};
    tape.detuneCents = 10.0;
    tape.vibratoHz = 9.0;
    tape.vibratoSemitones = 0.8;
    tape.lowPass = Sweep::Hold(2600.0);
    Tone swell = Hiss(Adsr{0.003, 1.0, 0.0, 0.05}, 1.0, 191, 0.3f);
    swell.lowPass = Sweep::Hold(1800.0);
    swell.highPass = Sweep::Hold(300.0);
    Buffer out = tape.Render();
    out.Mix(swell.Render(), 0);
    out.Reverse();
    return Finish(out, 0.001, 0.025);
}

Buffer SoundEffects::StartRun() {
    // A short fanfare, G5 C6 E6 up to a held G6, over a rising rush of air.
    static constexpr const char* kNotes[] = {"G5", "C6", "E6", "G6"};
    const double gap = 0.075;
    Buffer out;
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double hz = Pitch::Hz(kNotes[i]);
        const double gate = last ? 0.35 : gap - 0.01;
        Tone lead = Blip(Waveform::Square, hz, gate, Adsr{0.003, 0.05, 0.7, last ? 0.2 : 0.02}, 0.3f);
        lead.lowPass = Sweep::Hold(4000.0);
        if (last) {
            lead.vibratoHz = 6.0;
            lead.vibratoSemitones = 0.2;
        }
        Tone under = lead;
        under.waveform = Waveform::Triangle;
        under.pitch = Sweep::Hold(hz / 2.0);
        under.lowPass.reset();
        under.gain = 0.45f;
        out.Mix(lead.Render(), FramesFor(gap * i));
        out.Mix(under.Render(), FramesFor(gap * i));
    }
    Tone rush = Hiss(Adsr{0.3, 0.3, 0.0, 0.05}, 0.6, 201, 0.3f);
    rush.lowPass = Sweep{600.0, 5000.0, 0.45};
    rush.highPass = Sweep::Hold(400.0);
    rush.filterStages = 2;
    out.Mix(rush.Render(), 0);
    return Finish(out, 0.001, 0.02);
}

}  // namespace synth
