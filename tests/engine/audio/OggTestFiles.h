#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// Interleaved 16-bit sine tone.
std::vector<int16_t> sineWave(double frequency, double seconds, int sampleRate, int channels,
                              double amplitude = 0.5);

// Encodes interleaved samples as an Ogg Vorbis file in memory (the tests make their own sounds).
std::vector<uint8_t> encodeOggVorbis(const std::vector<int16_t>& samples, int channels, int sampleRate);

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Root mean square of interleaved samples, one channel of two or both (channel = -1).
double rms(const int16_t* samples, size_t frames, int channel = -1);

// Upward zero crossings per second of one channel of a stereo stream: the tone's frequency.
double toneFrequency(const std::vector<int16_t>& stereo, int channel, int sampleRate);

} // namespace audiotest
