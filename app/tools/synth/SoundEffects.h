#pragma once
// SoundEffects: the recipes of the game's one-shot sounds, each finished at a safe, even loudness.

#include "synth/Buffer.h"

namespace synth {

class SoundEffects {
public:
    // Variants differ a little in pitch or colour; the game picks one at random so repeats
    // do not tire the ear.
    static Buffer Jump(int variant);
    static Buffer Land();
    static Buffer Slide();
    static Buffer Slam();
    static Buffer LaneChange(int variant);
    static Buffer Whoosh();
    static Buffer Coin(int variant);
    static Buffer Pickup();
    static Buffer Pop();
    static Buffer Boost();
    static Buffer Crash();
    static Buffer Click();
    static Buffer Rewind();
    static Buffer StartRun();
};

}  // namespace synth
