#include "audio/SdlAudioBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include "audio/AudioDevice.h"
#include "audio/AudioMixer.h"

namespace engine {
namespace {

// ALSA's default error handler writes a dozen lines of its own to stderr when there is no sound card,
// before SDL reports the failure that the engine logs in one line. SDL loads the library at run time,
// so the handler is set through the same library, looked up by its soname. It stays loaded.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...)
{
}

void silenceAlsa()
{
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&dropAlsaMessage);
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(AudioMixer& mixer, std::string* error)
{
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(mixer));
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioMixer::kOutputChannels;
    wanted.samples = 1024; // ~23 ms: short enough for taps, long enough for slow phones
    wanted.callback = &SdlAudioBackend::fill;
    wanted.userdata = backend.get();
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts to whatever the device really runs at.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->_device = device;
    backend->_bufferFrames = obtained.samples;
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend()
{
    close();
}

void SdlAudioBackend::close()
{
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device);
    _device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::fill(void* self, uint8_t* stream, int length)
{
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * AudioMixer::kOutputChannels);
    backend->_mixer.mix(static_cast<int16_t*>(static_cast<void*>(stream)), frames);
    backend->_pulledFrames.fetch_add(frames, std::memory_order_release);
}

std::unique_ptr<AudioBackend> openAudioDevice(AudioMixer& mixer, std::string* error)
{
    return SdlAudioBackend::open(mixer, error);
}

} // namespace engine
