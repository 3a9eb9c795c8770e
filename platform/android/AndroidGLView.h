#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GLView.h"
#include "platform/SharedContext.h"

namespace android_glue {

// The game's view of the host's GL surface. The host (a GL surface view) owns the EGL display, surface
// and context, makes them current on its GL thread and swaps after each frame; this view only follows
// which context is current, so that the engine rebuilds its GL objects when the host brings a new one.
// The frame is drawn into the surface's own framebuffer (0).
class AndroidGLView : public engine::GLView {
public:
    // A view of the given surface size; ready once a context is current (contextCreated).
    static AndroidGLView* create(int width, int height);

    bool isOpenGLReady() const override { return _ready; }
    // Both are the host's: its context is current on the GL thread and it swaps when the frame returns.
    void makeCurrent() override {}
    void swapBuffers() override {}
    bool readFramebuffer(int& width, int& height, std::vector<uint8_t>& rgba) override;

    // The host made a new context current: every GL object of the engine is made again in it, and
    // a loader sharing it uploads sheets beside the frame (engine::SharedContext).
    // False (logged) when no context is current after all.
    bool contextCreated();
    // The host's context is about to go or has gone: nothing touches GL until the next one. The
    // loader sharing it goes first, its thread joined.
    void contextLost();
    // True when a context is current that is not the one this view was told of (a host that recreated
    // its context without saying so).
    bool currentContextChanged() const;
    // The loader of the present context; null without a context or where none could be made.
    const engine::SharedContext* getLoader() const { return _loader.get(); }

private:
    AndroidGLView() = default;

    bool _ready = false;
    const void* _context = nullptr;
    std::unique_ptr<engine::SharedContext> _loader;
};

} // namespace android_glue
