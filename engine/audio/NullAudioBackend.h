#pragma once

#include "audio/AudioBackend.h"

namespace engine {

// No device: sounds are decoded, mixed on demand and tracked, but nobody hears them.
class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    bool pullsOnItsOwn() const override { return false; }
};

} // namespace engine
