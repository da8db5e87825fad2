#pragma once
// WavCodec: reads and writes RIFF/WAVE files of 16-bit integer or 32-bit float PCM, mono or stereo.

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class WavCodec {
public:
    struct Result {
        std::shared_ptr<AudioClip> clip;  // none when `error` is set
        std::string error;                // what is wrong with the file, for the log line
    };

    // Chunks other than "fmt " and "data" are skipped; WAVE_FORMAT_EXTENSIBLE is understood.
    static Result Decode(std::string_view bytes, std::string clipName);
    // The clip in its own sample format (PCM16 or float32).
    static std::string Encode(const AudioClip& clip);
};

}  // namespace engine
