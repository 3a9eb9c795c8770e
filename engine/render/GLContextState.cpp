#include "render/GLContextState.h"

#include <map>

namespace engine {
namespace {

struct State {
    bool ready = false;
    uint32_t generation = 0;
    uint32_t lastGeneration = 0; // the highest handed out
    uint32_t framebuffer = 0;
    // Each living context's runner (a program may hold several views), by generation.
    std::map<uint32_t, GLContextState::SharedContextRunner> runners;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void GLContextState::contextCreated(uint32_t defaultFramebuffer)
{
    State& s = state();
    s.ready = true;
    s.generation = ++s.lastGeneration;
    s.framebuffer = defaultFramebuffer;
}

void GLContextState::contextDestroyed()
{
    State& s = state();
    s.ready = false;
    // Objects made in the dead context must not be reused by the next one.
    s.generation = ++s.lastGeneration;
    s.framebuffer = 0;
}

void GLContextState::contextReleased()
{
    State& s = state();
    s.ready = false;
    s.framebuffer = 0;
}

void GLContextState::contextMadeCurrent(uint32_t generation, uint32_t defaultFramebuffer)
{
    State& s = state();
    s.ready = true;
    s.generation = generation;
    s.framebuffer = defaultFramebuffer;
}

bool GLContextState::isReady()
{
    return state().ready;
}

uint32_t GLContextState::generation()
{
    return state().generation;
}

uint32_t GLContextState::defaultFramebuffer()
{
    return state().framebuffer;
}

void GLContextState::setDefaultFramebuffer(uint32_t framebuffer)
{
    state().framebuffer = framebuffer;
}

void GLContextState::setSharedContextRunner(uint32_t generation, SharedContextRunner runner)
{
    if (runner) {
        state().runners[generation] = std::move(runner);
    } else {
        state().runners.erase(generation);
    }
}

void GLContextState::dropSharedContextRunner(uint32_t generation)
{
    state().runners.erase(generation);
}

bool GLContextState::hasSharedContextRunner()
{
    const State& s = state();
    return s.ready && s.runners.count(s.generation) != 0;
}

GLContextState::SharedContextRunner GLContextState::sharedContextRunner(uint32_t& generation)
{
    const State& s = state();
    generation = s.generation;
    auto it = s.runners.find(s.generation);
    return it == s.runners.end() ? nullptr : it->second;
}

WorkerPool::TaskPtr GLContextState::runOnSharedContext(std::function<void()> work)
{
    if (!hasSharedContextRunner()) return nullptr;
    // A copy: a runner may take itself away while it runs (a loader that could not make its context).
    const SharedContextRunner runner = state().runners[state().generation];
    return runner(std::move(work));
}

} // namespace engine
