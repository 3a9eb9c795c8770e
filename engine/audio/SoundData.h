#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A decoded sound kept in memory: interleaved 16-bit samples at the file's own rate, mono or stereo.
// The mixer resamples at play time, so one decoded copy serves every pitch.
struct SoundData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    size_t byteSize() const { return samples.size() * sizeof(int16_t); }
};

// What a voice is doing; a finished or never started handle reads as Stopped.
enum class SoundState { Stopped, Playing, Paused };

} // namespace engine
