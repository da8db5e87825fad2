#pragma once
// Limiter: the last stage of every sound; brings its peak to a fixed ceiling so nothing clips.

#include "synth/Buffer.h"

namespace synth {

class Limiter {
public:
    // `ceilingDb`: where the loudest sample ends up (below 0 dBFS). `driveDb`: how far peaks are
    // pushed past the soft knee first; 0 is a plain peak normaliser, a few dB tames drum hits so
    // the body of a mix can sit louder.
    explicit Limiter(double ceilingDb = -1.0, double driveDb = 0.0);

    // NOTE: memoryless (each sample on its own) so a seamless loop stays seamless. A silent buffer
    // is left silent.
    void Process(Buffer& buffer) const;

private:
    double ceiling_ = 0.0;
    double drive_ = 1.0;
};

}  // namespace synth
