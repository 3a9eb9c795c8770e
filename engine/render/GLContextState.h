#pragma once

#include <cstdint>

namespace engine {

// What the render layer knows about the GL context: whether one is current (logic tests have none, so
// textures and programs stay in memory until a view brings one up), a generation number that changes
// with every new context (GL objects of an older one are gone and get recreated), and the framebuffer
// the frame draws into (the headless view draws into an offscreen one).
class GLContextState {
public:
    // Views call these when they make or lose their context.
    static void contextCreated(uint32_t defaultFramebuffer);
    static void contextDestroyed();
    // A living context stops or starts being current: its objects stay valid. `generation` is the one
    // the context was given when created, so its own objects are valid again and those of any other
    // context (a program may hold two) are not.
    static void contextReleased();
    static void contextMadeCurrent(uint32_t generation, uint32_t defaultFramebuffer);

    static bool isReady();
    static uint32_t generation();
    static uint32_t defaultFramebuffer();
    static void setDefaultFramebuffer(uint32_t framebuffer);
};

} // namespace engine
