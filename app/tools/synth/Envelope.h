#pragma once
// Envelope: attack-decay-sustain-release loudness of one note, read as a function of time.

namespace synth {

// Times in seconds, sustain as a level in [0, 1].
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;
};

class Envelope {
public:
    // `gateSeconds`: how long the note is held before its release starts.
    Envelope(const Adsr& adsr, double gateSeconds);

    // Level at `t` seconds after the note starts; 0 before it and after its release.
    double Level(double t) const;
    double Length() const { return gate_ + adsr_.release; }

private:
    double HeldLevel(double t) const;

    Adsr adsr_;
    double gate_ = 0.0;
};

}  // namespace synth
