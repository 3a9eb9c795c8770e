#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/OggDecoder.h"
#include "audio/SoundData.h"

namespace engine {

// The software mixer behind every backend: one music voice and a fixed set of effect voices, mixed
// into interleaved 16-bit stereo at 44100 Hz. The device thread (or a test, or the null clock) pulls
// with mix(); the game changes voices from the main thread. One mutex guards both sides; mix() never
// allocates or frees, because a finished voice keeps its sound until the main thread lets it go.
class AudioMixer {
public:
    static constexpr int kOutputRate = 44100;
    static constexpr int kOutputChannels = 2;
    static constexpr size_t kMaxEffectVoices = 32;

    struct EffectParams {
        bool loop = false;
        float pitch = 1.0f; // playback speed; 2 is an octave up and half as long
        float pan = 0.0f;   // -1 left only, 0 both, 1 right only
        float gain = 1.0f;
    };

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Fills `frames` stereo frames (2 * frames samples).
    void mix(int16_t* out, size_t frames);
    // Frames produced so far: the mixer's clock.
    uint64_t mixedFrames() const;

    // A new non-zero handle, or 0 for a null or empty sound. When every voice is busy the oldest
    // one-shot effect (or, failing that, the oldest effect) gives its voice up. `startFrame`, when
    // given, receives the mixer clock at which the effect starts.
    unsigned playEffect(std::shared_ptr<const SoundData> sound, const EffectParams& params,
                        uint64_t* startFrame = nullptr);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    // Stops every voice playing `sound` (music included), so its memory can go.
    void stopVoicesOf(const SoundData* sound);
    void pauseEffect(unsigned handle);
    void resumeEffect(unsigned handle);
    void pauseAllEffects();
    void resumeAllEffects();
    SoundState effectState(unsigned handle) const;
    size_t activeEffectCount() const;

    // Replaces the current track; false for a null or empty sound.
    bool playMusic(std::shared_ptr<const SoundData> sound, bool loop, uint64_t* startFrame = nullptr);
    // The same for a track decoded as it plays (on the mixing side, a window at a time); false for null.
    bool playMusic(std::unique_ptr<OggStream> stream, bool loop, uint64_t* startFrame = nullptr);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    SoundState musicState() const;

    // Volumes are clamped to 0..1 and apply to voices already playing.
    void setEffectsVolume(float volume);
    float effectsVolume() const;
    void setMusicVolume(float volume);
    float musicVolume() const;

private:
    struct Voice {
        std::shared_ptr<const SoundData> sound;
        unsigned handle = 0;
        uint64_t serial = 0;   // start order, for voice stealing
        uint64_t position = 0; // source frames, 32.32 fixed point
        uint64_t step = 0;     // source frames per output frame, 32.32
        float leftGain = 1.0f;
        float rightGain = 1.0f;
        bool loop = false;
        bool paused = false;
        bool finished = false;

        // A streamed track: decoded frames [windowStart, windowStart + windowFrames) of the endless
        // (when looping) sequence of its frames.
        std::shared_ptr<OggStream> stream;
        std::vector<int16_t> window;
        uint64_t windowStart = 0;
        size_t windowFrames = 0;

        bool active() const { return (sound || stream) && !finished; }
    };

    static constexpr size_t kChunkFrames = 512;
    // Sounds and streams let go of under the lock, freed once it is released.
    using Garbage = std::vector<std::shared_ptr<const void>>;

    static void mixVoice(Voice& voice, float volume, float* accumulator, size_t frames);
    static void mixStream(Voice& voice, float volume, float* accumulator, size_t frames);
    // Makes the window reach past `index` unless the stream ends first.
    static void refillWindow(Voice& voice, uint64_t index);
    static void startVoice(Voice& voice, std::shared_ptr<const SoundData> sound, float pitch);
    static SoundState stateOf(const Voice& voice);
    // Main thread only: hands the sounds of finished voices to `garbage`, freed after unlocking.
    void releaseFinished(Garbage& garbage);
    Voice* findEffect(unsigned handle);
    const Voice* findEffect(unsigned handle) const;
    unsigned nextHandle();

    mutable std::mutex _mutex;
    Voice _music;
    std::array<Voice, kMaxEffectVoices> _effects;
    std::array<float, kChunkFrames * kOutputChannels> _accumulator{};
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    unsigned _lastHandle = 0;
    uint64_t _serial = 0;
    uint64_t _mixedFrames = 0;
};

} // namespace engine
