#include "App/SoundManage.h"

#include <string>

#include "App/SaveManage.h"
#include "audio/AudioClock.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/FileUtils.h"

namespace {

engine::AudioEngine* audio()
{
    engine::AudioClock::ensureRunning();
    return engine::AudioEngine::getInstance();
}

// The full path of sound `id`, or "" (logged) when the id or the file is unknown; the caller then
// plays nothing and the game carries on.
std::string fullPathOf(RES_SOUND_ID id)
{
    const char* path = SoundMapping::getSoundPath(id);
    if (!path) return std::string();
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty())
        engine::Log::write(engine::LogLevel::Error, "SoundManage: sound file %s not found", path);
    return full;
}

} // namespace

SoundManage::SoundManage()
{
    soundOn = SaveManage::getInstance()->getBoolSave(IS_SOUND_ON, true);
    loopHandle = 0;

    // Every sound starts decoding now on the worker threads, so that no first play stalls a frame
    // and neither does this one; a play waits only for a sound not finished yet.
    // Music is read as it plays, so its files are only opened to check them.
    engine::AudioEngine* engine = audio();
    for (int i = 0; i < SoundMapping::kSoundCount; ++i) {
        const auto id = static_cast<RES_SOUND_ID>(i);
        const std::string full = fullPathOf(id);
        if (full.empty()) continue;
        if (id == RES_SOUND_MUSIC_MIAN || id == RES_SOUND_MUSIC_PLAY) {
            engine->preloadBackgroundMusic(full);
        } else {
            engine->preloadAsync(full);
        }
    }
}

SoundManage::~SoundManage() = default;

bool SoundManage::isSoundOn()
{
    return soundOn;
}

void SoundManage::setSoundOn(bool on)
{
    const bool wasOn = soundOn;
    soundOn = on;
    if (wasOn) {
        engine::AudioEngine* engine = audio();
        if (engine->isBackgroundMusicPlaying()) engine->stopBackgroundMusic(false);
        if (loopHandle != 0) engine->stopEffect(loopHandle);
    } else {
        playMusic(RES_SOUND_MUSIC_MIAN);
        if (loopHandle != 0 && loopRepeats) playSound(loopSound, true, true);
    }
    SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, soundOn);
}

void SoundManage::playMusic(RES_SOUND_ID id)
{
    if (!soundOn) return;
    engine::AudioEngine* engine = audio();
    if (engine->isBackgroundMusicPlaying()) return;
    const std::string full = fullPathOf(id);
    if (!full.empty()) engine->playBackgroundMusic(full, true);
}

void SoundManage::stopMusic()
{
    audio()->stopBackgroundMusic(false);
}

void SoundManage::playSound(RES_SOUND_ID id, bool remember, bool loop)
{
    if (!soundOn) {
        if (remember) {
            loopRepeats = loop;
            loopSound = id;
        }
        return;
    }
    const std::string full = fullPathOf(id);
    const unsigned handle = full.empty() ? 0 : audio()->playEffect(full, loop, 1.0f, 0.0f, 1.0f);
    if (remember) {
        loopHandle = handle;
        loopRepeats = loop;
        loopSound = id;
    }
}

void SoundManage::stopSound()
{
    if (!soundOn || loopHandle == 0) return;
    audio()->stopEffect(loopHandle);
    loopHandle = 0;
}

float SoundManage::getBackgroundMusicVolume()
{
    return audio()->getBackgroundMusicVolume();
}

void SoundManage::setBackgroundMusicVolume(float volume)
{
    audio()->setBackgroundMusicVolume(volume);
}

float SoundManage::getEffectsVolume()
{
    return audio()->getEffectsVolume();
}

void SoundManage::setEffectsVolume(float volume)
{
    audio()->setEffectsVolume(volume);
}
