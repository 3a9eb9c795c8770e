#pragma once

#include <cstddef>

namespace desktop {

// What the game holds in memory at one moment: the texture cache (its GL copies and the decoded
// pictures not uploaded yet), the audio engine's decoded sounds and the process's resident size.
struct MemorySample {
    size_t textures = 0;
    size_t textureBytes = 0;
    size_t imageBytes = 0;
    size_t soundBytes = 0;
    size_t rssBytes = 0;
    size_t peakRssBytes = 0;
};

MemorySample sampleMemory();

} // namespace desktop
