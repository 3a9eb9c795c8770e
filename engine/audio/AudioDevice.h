#pragma once

#include <memory>
#include <string>

#include "audio/AudioBackend.h"

namespace engine {

class AudioMixer;

// Opens the build's audio device on the mixer (the SDL2 device on the desktop); null with the reason
// in `error` when there is none. Each build of the engine links exactly one definition.
std::unique_ptr<AudioBackend> openAudioDevice(AudioMixer& mixer, std::string* error);

} // namespace engine
