#pragma once
// MusicTracks: the two looping themes, composed on the sequencer.

#include "synth/Buffer.h"

namespace synth {

class MusicTracks {
public:
    // Menus and end screen: 120 BPM in C major, eight bars (16 s).
    static Buffer MenuTheme();
    // The run: 150 BPM in A minor, twelve bars (19.2 s): groove, tune, tune an octave up.
    static Buffer RunTheme();
};

}  // namespace synth
