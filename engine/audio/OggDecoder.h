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
    // A sound of more than `maxSamples` samples (after folding) is refused.
    static std::shared_ptr<SoundData> decode(const uint8_t* data, size_t size, std::string* error,
                                             size_t maxSamples = kMaxSamples);
};

// An Ogg Vorbis file decoded a piece at a time as it plays, read from the file as it goes: long music
// costs a small buffer instead of its whole decoded length. Same channel folding as OggDecoder.
class OggStream {
public:
    // Null on failure, with the reason in `error` as OggDecoder words it.
    static std::unique_ptr<OggStream> open(const std::string& fullPath, std::string* error);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int sampleRate() const { return _rate; }
    int channels() const { return _channels; }
    // Decodes up to `frames` frames (channels() samples each) into `out`; 0 at the end of the stream
    // or on a decoding error, after which the stream stays ended.
    size_t read(int16_t* out, size_t frames);
    // Back to the first frame; false (and ended) when the file cannot seek.
    bool rewind();

private:
    OggStream() = default;

    struct File;
    std::unique_ptr<File> _file;
    int _rate = 0;
    int _channels = 0;
    int _sourceChannels = 0;
    bool _ended = false;
};

} // namespace engine
