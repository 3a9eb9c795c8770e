#include "MemoryStats.h"

#include "audio/AudioEngine.h"
#include "base/ProcessMemory.h"
#include "render/TextureCache.h"

namespace desktop {

MemorySample sampleMemory()
{
    MemorySample sample;
    const engine::TextureCache* textures = engine::TextureCache::getInstance();
    sample.textures = textures->getTextureCount();
    sample.textureBytes = textures->getTextureBytes();
    sample.imageBytes = textures->getImageBytes();
    if (engine::AudioEngine::hasInstance())
        sample.soundBytes = engine::AudioEngine::getInstance()->getCachedBytes();
    sample.rssBytes = engine::ProcessMemory::residentBytes();
    sample.peakRssBytes = engine::ProcessMemory::peakResidentBytes();
    return sample;
}

} // namespace desktop
