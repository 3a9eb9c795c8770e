#pragma once

namespace engine {

// Where the mixed stream goes. A device backend pulls the mixer from its own thread; the null
// backend lets the game's clock (AudioEngine::update) or a test pull it instead.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool pullsOnItsOwn() const = 0;
};

} // namespace engine
