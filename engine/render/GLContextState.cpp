#include "render/GLContextState.h"

namespace engine {
namespace {

struct State {
    bool ready = false;
    uint32_t generation = 0;
    uint32_t lastGeneration = 0; // the highest handed out
    uint32_t framebuffer = 0;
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

} // namespace engine
