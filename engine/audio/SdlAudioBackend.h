#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace engine {

class AudioMixer;

// Plays the mixer through an SDL2 audio device (16-bit stereo, 44100 Hz; SDL converts if the device
// wants something else). SDL_AUDIODRIVER picks the driver, e.g. "disk" for tests.
class SdlAudioBackend : public AudioBackend {
public:
    // Null with the reason in `error` when no device opens. The device starts pulling at once.
    static std::unique_ptr<SdlAudioBackend> open(AudioMixer& mixer, std::string* error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl"; }
    bool pullsOnItsOwn() const override { return true; }

    // Frames the device has taken from the mixer, and how many it takes at a time.
    uint64_t pulledFrames() const { return _pulledFrames.load(std::memory_order_acquire); }
    int bufferFrames() const { return _bufferFrames; }
    // Stops the device thread; afterwards nothing more is pulled.
    void close();

private:
    explicit SdlAudioBackend(AudioMixer& mixer) : _mixer(mixer) {}
    static void fill(void* self, uint8_t* stream, int length);

    AudioMixer& _mixer;
    uint32_t _device = 0;
    int _bufferFrames = 0;
    std::atomic<uint64_t> _pulledFrames{0};
};

} // namespace engine
