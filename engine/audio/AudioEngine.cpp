/*
 * Finds sound files, decodes or opens them, and hands them to the mixer, which the engine owns
 * together with the backend. An effect goes from its path to a full path, then through the cache
 * or a worker's pending result to a mixer voice; music is opened as a new stream for each play.
 * Sounds that start are told to the listener and kept in a bounded history. When the backend does
 * not pull by itself, update draws frames from the mixer and throws them away.
 */
#include "audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioDevice.h"
#include "audio/NullAudioBackend.h"
#include "audio/OggDecoder.h"
#include "base/Log.h"
#include "core/FileUtils.h"

namespace engine {
namespace {

AudioEngine* s_instance = nullptr;

// The full path of a sound, or "" with a logged error; `fullPathOut` gets it either way.
std::string findSound(const std::string& path, std::string* fullPathOut)
{
    const std::string fullPath =
        path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPathOut) *fullPathOut = fullPath;
    if (fullPath.empty()) ENGINE_LOG_ERROR("AudioEngine: sound file \"%s\" not found", path.c_str());
    return fullPath;
}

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

bool AudioEngine::hasInstance()
{
    return s_instance != nullptr;
}

void AudioEngine::destroyInstance()
{
    // Deleting null does nothing, so a call without an instance is harmless. Pointers from
    // getInstance dangle afterwards, and the next getInstance makes a new engine.
    delete s_instance;
    s_instance = nullptr;
}

AudioEngine::AudioEngine(AudioBackendKind kind)
{
    // Automatic and Device both try the device; they differ only in how loudly a failure is
    // logged.
    if (kind != AudioBackendKind::Null) {
        std::string error;
        _backend = openAudioDevice(_mixer, &error);
        if (!_backend) {
            const LogLevel level = kind == AudioBackendKind::Device ? LogLevel::Error : LogLevel::Info;
            Log::write(level, "AudioEngine: no audio device (%s); sounds are tracked but not heard",
                       error.c_str());
        }
    }
    // From here until the destructor _backend is never null, so the other methods use it
    // unchecked.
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

// Tries the cache, then a decode begun by preloadAsync, then reads and decodes on the spot. Only
// successes are cached, so a bad file is tried and logged again at the next request.
std::shared_ptr<const SoundData> AudioEngine::loadEffect(const std::string& path, std::string* fullPathOut)
{
    const std::string fullPath = findSound(path, fullPathOut);
    if (fullPath.empty()) return nullptr;
    if (auto found = _effects.find(fullPath); found != _effects.end()) return found->second;

    std::string reason;
    std::shared_ptr<const SoundData> sound;
    if (auto pending = _pending.find(fullPath); pending != _pending.end()) {
        // The entry leaves _pending whether or not decoding worked, so after a failure the next
        // request reads the file afresh.
        const Pending decoding = std::move(pending->second);
        _pending.erase(pending);
        // The worker fills the result without a lock, so it must be done before sound or error is
        // read.
        decoding.task->wait();
        sound = std::move(decoding.result->sound);
        reason = decoding.result->error;
    } else {
        const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
        sound = OggDecoder::decode(bytes.data(), bytes.size(), &reason);
    }
    if (!sound) {
        ENGINE_LOG_ERROR("AudioEngine: cannot decode \"%s\": %s", fullPath.c_str(), reason.c_str());
        return nullptr;
    }
    _effects.emplace(fullPath, sound);
    return sound;
}

void AudioEngine::preloadAsync(const std::string& path)
{
    const std::string fullPath =
        path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty() || _effects.count(fullPath) || _pending.count(fullPath)) return;
    auto result = std::make_shared<Decoding>();
    Pending pending;
    pending.result = result;
    // The task holds its own copies of the path and of the pointer to the result, and touches no
    // member of the engine.
    pending.task = WorkerPool::getInstance()->submit([result, fullPath] {
        std::vector<uint8_t> bytes;
        if (!FileUtils::readFile(fullPath, bytes, &result->error)) return;
        result->sound = OggDecoder::decode(bytes.data(), bytes.size(), &result->error);
    });
    _pending.emplace(fullPath, std::move(pending));
}

void AudioEngine::record(PlayRecord entry)
{
    // The listener comes first because the next line moves the entry away; it sees a history that
    // does not hold this start yet.
    if (_listener) _listener(entry);
    _history.push_back(std::move(entry));
    if (_history.size() > kHistoryLimit) _history.pop_front();
}

std::unique_ptr<OggStream> AudioEngine::openMusic(const std::string& path, std::string* fullPathOut)
{
    const std::string fullPath = findSound(path, fullPathOut);
    if (fullPath.empty()) return nullptr;
    std::string reason;
    std::unique_ptr<OggStream> stream = OggStream::open(fullPath, &reason);
    if (!stream) {
        ENGINE_LOG_ERROR("AudioEngine: cannot decode \"%s\": %s", fullPath.c_str(), reason.c_str());
        return nullptr;
    }
    // Only the path is remembered. The stream belongs to the caller, and a preload drops it at
    // once.
    _music.insert(fullPath);
    return stream;
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path)
{
    // Music is read as it plays: preloading only checks that it opens.
    return openMusic(path, nullptr) != nullptr;
}

bool AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    PlayRecord entry;
    // The new file is opened before the mixer is touched, so when that fails the current track
    // plays on.
    std::unique_ptr<OggStream> stream = openMusic(path, &entry.fullPath);
    if (!stream) return false;
    if (!_mixer.playMusic(std::move(stream), loop, &entry.startFrame)) return false;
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
    // Must come before the path is cleared. A track that ended by itself still has its path here
    // and can be forgotten too.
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
    return loadEffect(path, nullptr) != nullptr;
}

void AudioEngine::unloadEffect(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    // When the file can no longer be found, the path as given is tried as the cache key.
    auto found = _effects.find(fullPath.empty() ? path : fullPath);
    if (found == _effects.end()) return;
    // Voices share ownership of the data, so erasing the cache entry alone would neither silence
    // them nor free the memory.
    _mixer.stopVoicesOf(found->second.get());
    _effects.erase(found);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    PlayRecord entry;
    std::shared_ptr<const SoundData> sound = loadEffect(path, &entry.fullPath);
    if (!sound) return 0;
    const unsigned handle = _mixer.playEffect(std::move(sound), {loop, pitch, pan, gain}, &entry.startFrame);
    // The mixer turns down a sound without frames or without a sample rate; such a play is neither
    // logged nor recorded.
    if (handle == 0) return 0;
    entry.kind = PlayRecord::Kind::Effect;
    entry.path = path;
    entry.loop = loop;
    entry.handle = handle;
    // The record keeps the values as asked for, while the mixer limits its own copies.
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
    // Written as a negation so that a NaN dt is turned away along with zero and negative ones.
    if (_backend->pullsOnItsOwn() || !(dt > 0.0f)) return;
    _pendingFrames += static_cast<double>(dt) * AudioMixer::kOutputRate;
    auto frames = static_cast<size_t>(_pendingFrames);
    // Keeps the fraction for the next call. If 735.6 frames are due, 735 are mixed and 0.6 waits;
    // another 735.6 makes 736.2, and 736 are mixed.
    _pendingFrames -= static_cast<double>(frames);
    constexpr size_t kBlock = 1024;
    _discard.resize(kBlock * AudioMixer::kOutputChannels);
    // Works in blocks to keep the buffer small: 2500 frames go as 1024, 1024 and 452.
    while (frames > 0) {
        const size_t block = std::min(frames, kBlock);
        _mixer.mix(_discard.data(), block);
        frames -= block;
    }
}

bool AudioEngine::isEffectLoaded(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    // Waits for the decode and moves it into the cache, so the count below is final. A bad file is
    // logged here and gives false.
    if (_pending.count(fullPath)) loadEffect(fullPath, nullptr);
    return _effects.count(fullPath.empty() ? path : fullPath) != 0;
}

bool AudioEngine::isBackgroundMusicLoaded(const std::string& path) const
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    return _music.count(fullPath.empty() ? path : fullPath) != 0;
}

size_t AudioEngine::getCachedBytes() const
{
    // Music is streamed: only its small window is held, inside the mixer.
    size_t bytes = 0;
    for (const auto& entry : _effects) bytes += entry.second->byteSize();
    // Sounds decoded ahead and not asked for yet are held all the same.
    for (const auto& entry : _pending) {
        // isDone is asked first, since the worker may still be writing the result. An unfinished
        // decode counts as nothing.
        if (entry.second.task->isDone() && entry.second.result->sound)
            bytes += entry.second.result->sound->byteSize();
    }
    return bytes;
}

} // namespace engine
