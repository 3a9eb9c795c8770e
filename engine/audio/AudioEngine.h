#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "audio/AudioMixer.h"
#include "audio/SoundData.h"
#include "core/WorkerPool.h"

namespace engine {

class AudioBackend;

enum class AudioBackendKind {
    Automatic, // the build's audio device when one opens, else null
    Device,    // the build's device; falls back to null (with an error) when none opens
    Null,      // no device: tests and headless runs
};

// The game's audio: one background track and any number of effects, addressed by handles.
// Sounds are Ogg Vorbis files found through FileUtils: effects are decoded whole once and cached per
// full path; music is decoded as it plays, read from its file.
// Call it from the main thread; the device mixes on its own thread.
class AudioEngine {
public:
    // One started sound, as the game asked for it.
    struct PlayRecord {
        enum class Kind { Music, Effect };
        Kind kind = Kind::Effect;
        std::string path;     // as passed in
        std::string fullPath; // as found
        bool loop = false;
        unsigned handle = 0; // effects only
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        uint64_t startFrame = 0; // mixer clock when it started
    };
    using PlayListener = std::function<void(const PlayRecord&)>;
    // The history keeps this many most recent starts.
    static constexpr size_t kHistoryLimit = 4096;

    // Chooses the backend of the next instance getInstance creates.
    static void setPreferredBackend(AudioBackendKind kind);
    static AudioEngine* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    const char* getBackendName() const;

    bool preloadBackgroundMusic(const std::string& path);
    // Replaces the current track; false (with a logged error) when the file cannot be played.
    bool playBackgroundMusic(const std::string& path, bool loop = false);
    // `releaseData` forgets that the track was checked.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // A paused or finished track is not playing.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    bool preloadEffect(const std::string& path);
    // Starts decoding a sound (effect or music) on the worker pool; the first preload or play of it
    // then waits only for what is left, and reports a bad file as it would have. Nothing when it is
    // cached or on its way; a missing file is reported when it is asked for.
    void preloadAsync(const std::string& path);
    // Sounds preloadAsync started that no preload or play has picked up yet (finished or not).
    size_t getDecodingCount() const { return _pending.size(); }
    // Stops the effect's voices and frees its decoded data.
    void unloadEffect(const std::string& path);
    // The effect's handle, never 0 when it started; 0 (with a logged error) when the file is
    // missing or cannot be decoded.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    void pauseEffect(unsigned handle);
    void resumeEffect(unsigned handle);
    void pauseAllEffects();
    void resumeAllEffects();
    SoundState getEffectState(unsigned handle) const;
    bool isEffectPlaying(unsigned handle) const { return getEffectState(handle) == SoundState::Playing; }
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

    // Without a device, pulls `dt` seconds through the mixer so sounds end on the game's clock.
    void update(float dt);
    // The mixer itself, for tests that pull frames and for benchmarks.
    AudioMixer& getMixer() { return _mixer; }

    // A sound still decoding is waited for first.
    bool isEffectLoaded(const std::string& path);
    bool isBackgroundMusicLoaded(const std::string& path) const;
    // Bytes of decoded sound held by the caches.
    size_t getCachedBytes() const;

    // Which sounds started, in order (oldest first).
    const std::deque<PlayRecord>& getPlayHistory() const { return _history; }
    void clearPlayHistory() { _history.clear(); }
    // Told of every start as it happens (the replay runner logs them); an empty function clears it.
    void setPlayListener(PlayListener listener) { _listener = std::move(listener); }

private:
    using Cache = std::unordered_map<std::string, std::shared_ptr<const SoundData>>;
    struct Decoding {
        std::shared_ptr<SoundData> sound;
        std::string error;
    };
    struct Pending {
        WorkerPool::TaskPtr task;
        std::shared_ptr<Decoding> result;
    };

    explicit AudioEngine(AudioBackendKind kind);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Finds and decodes an effect into the cache.
    std::shared_ptr<const SoundData> loadEffect(const std::string& path, std::string* fullPath);
    // Finds and opens a music file for streaming; logs and gives null when it cannot play.
    std::unique_ptr<OggStream> openMusic(const std::string& path, std::string* fullPath);
    void record(PlayRecord record);

    AudioMixer _mixer; // outlives the backend, which may still be pulling it
    std::unique_ptr<AudioBackend> _backend;
    Cache _effects;
    std::unordered_set<std::string> _music;            // full paths of music files that opened
    std::unordered_map<std::string, Pending> _pending; // by full path
    std::string _musicPath;                            // full path of the current track
    std::deque<PlayRecord> _history;
    PlayListener _listener;
    double _pendingFrames = 0.0;
    std::vector<int16_t> _discard;
};

} // namespace engine
