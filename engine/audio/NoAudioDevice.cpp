// The engine without SDL2 (the phone's library) has no device of its own yet: sounds are tracked and
// advance on the game's clock, as with the null backend.
#include "audio/AudioDevice.h"

namespace engine {

std::unique_ptr<AudioBackend> openAudioDevice(AudioMixer&, std::string* error)
{
    if (error) *error = "this build has no audio device backend";
    return nullptr;
}

} // namespace engine
