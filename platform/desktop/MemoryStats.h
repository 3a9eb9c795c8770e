#pragma once

#include <cstddef>
#include <string>

namespace desktop {

// What the game holds in memory at one moment: the texture cache (its GL copies and the decoded
// pictures not uploaded yet), the audio engine's decoded sounds and the process's resident size; and,
// for finding leaks over a long run, every live engine object and every live texture, cached or not
// (render targets, made-up pictures).
struct MemorySample {
    size_t textures = 0;
    size_t textureBytes = 0;
    size_t imageBytes = 0;
    size_t soundBytes = 0;
    size_t rssBytes = 0;
    size_t peakRssBytes = 0;
    // The highest resident size since the last ProcessMemory::resetPeak (a frame's peak when reset
    // before each frame).
    size_t stretchPeakBytes = 0;
    size_t liveRefs = 0;
    size_t liveTextures = 0;
    size_t liveTextureBytes = 0;
};

MemorySample sampleMemory();

// "loop K: refs R, textures T (B bytes), sounds S bytes, rss X MB, peak rss Y MB" for the end of one
// loop of a run: live objects and textures, the cache's decoded sounds, resident memory.
std::string loopLine(int loop, const MemorySample& sample);

} // namespace desktop
