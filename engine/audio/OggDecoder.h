#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/SoundData.h"

namespace engine {

// Decodes a whole Ogg Vorbis file held in memory. Streams with more than two channels are folded
// down to mono; the game only ships mono and stereo sounds.
class OggDecoder {
public:
    // 32 MiB of decoded 16-bit samples: over six minutes of 44.1 kHz mono, three of stereo.
    static constexpr size_t kMaxSamples = size_t(1) << 24;
    static constexpr long kMaxSampleRate = 192000;

    // Null on failure, with the reason in `error` ("invalid Vorbis header", "no audio frames", ...).
    static std::shared_ptr<SoundData> decode(const uint8_t* data, size_t size, std::string* error);
};

} // namespace engine
