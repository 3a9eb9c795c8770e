#include "audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "audio/NullAudioBackend.h"
#include "audio/OggDecoder.h"
#include "audio/SdlAudioBackend.h"
#include "base/Log.h"
#include "core/FileUtils.h"

namespace engine {
namespace {

AudioEngine* s_instance = nullptr;
AudioBackendKind s_preferredKind = AudioBackendKind::Automatic;

} // namespace

void AudioEngine::setPreferredBackend(AudioBackendKind kind)
{
    s_preferredKind = kind;
}

AudioEngine* AudioEngine::getInstance()
{
    if (s_instance == nullptr) s_instance = new AudioEngine(s_preferredKind);
    return s_instance;
}

void AudioEngine::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

AudioEngine::AudioEngine(AudioBackendKind kind)
{
    if (kind != AudioBackendKind::Null) {
        std::string error;
        _backend = SdlAudioBackend::open(_mixer, &error);
        if (!_backend) {
            const LogLevel level = kind == AudioBackendKind::Device ? LogLevel::Error : LogLevel::Info;
            Log::write(level, "AudioEngine: no audio device (%s); sounds are tracked but not heard",
                       error.c_str());
        }
    }
    if (!_backend) _backend = std::make_unique<NullAudioBackend>();
}

AudioEngine::~AudioEngine()
{
    _backend.reset(); // the device thread stops before the mixer and the caches go
}

const char* AudioEngine::getBackendName() const
{
    return _backend->name();
}

const AudioEngine::Cache& AudioEngine::otherCache(const Cache& cache) const
{
    return &cache == &_effects ? _music : _effects;
}

std::shared_ptr<const SoundData> AudioEngine::load(const std::string& path, Cache& cache,
                                                   std::string* fullPathOut)
{
    const std::string fullPath =
        path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPathOut) *fullPathOut = fullPath;
    if (fullPath.empty()) {
        ENGINE_LOG_ERROR("AudioEngine: sound file \"%s\" not found", path.c_str());
        return nullptr;
    }
    if (auto found = cache.find(fullPath); found != cache.end()) return found->second;
    const Cache& other = otherCache(cache);
    if (auto shared = other.find(fullPath); shared != other.end()) {
        cache.emplace(fullPath, shared->second);
        return shared->second;
    }

    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    std::string reason;
    std::shared_ptr<const SoundData> sound = OggDecoder::decode(bytes.data(), bytes.size(), &reason);
    if (!sound) {
        ENGINE_LOG_ERROR("AudioEngine: cannot decode \"%s\": %s", fullPath.c_str(), reason.c_str());
        return nullptr;
    }
    cache.emplace(fullPath, sound);
    return sound;
}

void AudioEngine::record(PlayRecord entry)
{
    if (_listener) _listener(entry);
    _history.push_back(std::move(entry));
    if (_history.size() > kHistoryLimit) _history.pop_front();
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path)
{
    return load(path, _music, nullptr) != nullptr;
}

bool AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    PlayRecord entry;
    std::shared_ptr<const SoundData> sound = load(path, _music, &entry.fullPath);
    if (!sound) return false;
    if (!_mixer.playMusic(std::move(sound), loop, &entry.startFrame)) return false;
    _musicPath = entry.fullPath;
    entry.kind = PlayRecord::Kind::Music;
    entry.path = path;
    entry.loop = loop;
    record(std::move(entry));
    return true;
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    _mixer.stopMusic();
    if (releaseData && !_musicPath.empty()) _music.erase(_musicPath);
    _musicPath.clear();
}

void AudioEngine::pauseBackgroundMusic()
{
    _mixer.pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    _mixer.resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return _mixer.musicState() == SoundState::Playing;
}

float AudioEngine::getBackgroundMusicVolume() const
{
    return _mixer.musicVolume();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    _mixer.setMusicVolume(volume);
}

bool AudioEngine::preloadEffect(const std::string& path)
{
    return load(path, _effects, nullptr) != nullptr;
}

void AudioEngine::unloadEffect(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    auto found = _effects.find(fullPath.empty() ? path : fullPath);
    if (found == _effects.end()) return;
    // Music sharing the same decoded file keeps it; the effect voices let go of it.
    if (_music.count(found->first) == 0) _mixer.stopVoicesOf(found->second.get());
    _effects.erase(found);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    PlayRecord entry;
    std::shared_ptr<const SoundData> sound = load(path, _effects, &entry.fullPath);
    if (!sound) return 0;
    const unsigned handle = _mixer.playEffect(std::move(sound), {loop, pitch, pan, gain}, &entry.startFrame);
    if (handle == 0) return 0;
    entry.kind = PlayRecord::Kind::Effect;
    entry.path = path;
    entry.loop = loop;
    entry.handle = handle;
    entry.pitch = pitch;
    entry.pan = pan;
    entry.gain = gain;
    record(std::move(entry));
    return handle;
}

void AudioEngine::stopEffect(unsigned handle)
{
    _mixer.stopEffect(handle);
}

void AudioEngine::stopAllEffects()
{
    _mixer.stopAllEffects();
}

void AudioEngine::pauseEffect(unsigned handle)
{
    _mixer.pauseEffect(handle);
}

void AudioEngine::resumeEffect(unsigned handle)
{
    _mixer.resumeEffect(handle);
}

void AudioEngine::pauseAllEffects()
{
    _mixer.pauseAllEffects();
}

void AudioEngine::resumeAllEffects()
{
    _mixer.resumeAllEffects();
}

SoundState AudioEngine::getEffectState(unsigned handle) const
{
    return _mixer.effectState(handle);
}

float AudioEngine::getEffectsVolume() const
{
    return _mixer.effectsVolume();
}

void AudioEngine::setEffectsVolume(float volume)
{
    _mixer.setEffectsVolume(volume);
}

void AudioEngine::update(float dt)
{
    if (_backend->pullsOnItsOwn() || !(dt > 0.0f)) return;
    _pendingFrames += static_cast<double>(dt) * AudioMixer::kOutputRate;
    auto frames = static_cast<size_t>(_pendingFrames);
    _pendingFrames -= static_cast<double>(frames);
    constexpr size_t kBlock = 1024;
    _discard.resize(kBlock * AudioMixer::kOutputChannels);
    while (frames > 0) {
        const size_t block = std::min(frames, kBlock);
        _mixer.mix(_discard.data(), block);
        frames -= block;
    }
}

bool AudioEngine::isEffectLoaded(const std::string& path) const
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    return _effects.count(fullPath.empty() ? path : fullPath) != 0;
}

bool AudioEngine::isBackgroundMusicLoaded(const std::string& path) const
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    return _music.count(fullPath.empty() ? path : fullPath) != 0;
}

size_t AudioEngine::getCachedBytes() const
{
    // A file cached as both music and effect is one buffer.
    std::vector<const SoundData*> seen;
    size_t bytes = 0;
    for (const Cache* cache : {&_effects, &_music}) {
        for (const auto& entry : *cache) {
            if (std::find(seen.begin(), seen.end(), entry.second.get()) != seen.end()) continue;
            seen.push_back(entry.second.get());
            bytes += entry.second->byteSize();
        }
    }
    return bytes;
}

} // namespace engine
