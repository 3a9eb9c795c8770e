#pragma once

#include <cstdint>
#include <functional>

#include "core/WorkerPool.h"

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

    // GL work that needs no frame (a texture's upload) can run beside it on a thread of the view's
    // own, whose context shares the objects of the view's context: the runner queues it there, and
    // the task is done once GL has finished it, so its objects are complete for this context. A view
    // with such a thread sets its runner while its context lives.
    using SharedContextRunner = std::function<WorkerPool::TaskPtr(std::function<void()>)>;
    static void setSharedContextRunner(uint32_t generation, SharedContextRunner runner);
    // Takes away the runner of the context of that generation.
    static void dropSharedContextRunner(uint32_t generation);
    // The work queued on the current context's runner; null when the current context has none (the
    // caller then does the work itself). Waiting on a task no thread has started runs it on the
    // waiting thread in the current context, with the same result.
    static WorkerPool::TaskPtr runOnSharedContext(std::function<void()> work);
    static bool hasSharedContextRunner();
    // The current context's runner (null when none) and that context's generation.
    static SharedContextRunner sharedContextRunner(uint32_t& generation);
};

} // namespace engine
