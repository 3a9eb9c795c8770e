/*
 * Gathers memory figures from the texture cache, the audio engine, the process and the live object
 * counters into one plain sample, which loopLine turns into a line of text.
 */
#include "MemoryStats.h"

#include <cstdio>

#include "audio/AudioEngine.h"
#include "base/ProcessMemory.h"
#include "base/Ref.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace desktop {

MemorySample sampleMemory()
{
    MemorySample sample;
    const engine::TextureCache* textures = engine::TextureCache::getInstance();
    sample.textures = textures->getTextureCount();
    sample.textureBytes = textures->getTextureBytes();
    sample.imageBytes = textures->getImageBytes();
    // Asking first keeps a sample from being the thing that brings the audio engine into being;
    // without an engine soundBytes stays 0.
    if (engine::AudioEngine::hasInstance())
        sample.soundBytes = engine::AudioEngine::getInstance()->getCachedBytes();
    sample.rssBytes = engine::ProcessMemory::residentBytes();
    sample.peakRssBytes = engine::ProcessMemory::peakResidentBytes();
    sample.stretchPeakBytes = engine::ProcessMemory::peakSinceReset();
    sample.liveRefs = engine::Ref::liveCount();
    sample.liveTextures = engine::Texture2D::liveCount();
    sample.liveTextureBytes = engine::Texture2D::liveBytes();
    return sample;
}

std::string loopLine(int loop, const MemorySample& sample)
{
    // Megabytes of 1024 * 1024 bytes, so 52428800 resident bytes print as 50.0 MB.
    constexpr double kMegabyte = 1024.0 * 1024.0;
    char text[200];
    // snprintf cuts the text to fit the buffer and ends it with a null.
    std::snprintf(
        text, sizeof text,
        "loop %d: refs %zu, textures %zu (%zu bytes), sounds %zu bytes, rss %.1f MB, peak rss %.1f MB", loop,
        sample.liveRefs, sample.liveTextures, sample.liveTextureBytes, sample.soundBytes,
        double(sample.rssBytes) / kMegabyte, double(sample.peakRssBytes) / kMegabyte);
    return text;
}

} // namespace desktop
