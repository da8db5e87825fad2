#pragma once
// DrumKit: the sequencer's percussion, each drum a burst of shaped noise and swept sine.

#include "synth/Buffer.h"

namespace synth {

enum class Drum { Kick, Snare, Clap, ClosedHat, OpenHat };

class DrumKit {
public:
    // One hit at full velocity. Every call with the same drum gives the same samples.
    static Buffer Render(Drum drum);
};

}  // namespace synth
