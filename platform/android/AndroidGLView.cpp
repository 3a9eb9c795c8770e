/*
 * Tracks a GL context that belongs to the host, and ties the engine's GL generation and the sheet
 * loader to it. Gaining a context records its handle before the loader is made; losing it drops
 * the loader before the generation ends. EGL reports the current context per thread, so these
 * calls belong on the host's GL thread.
 */
#include "AndroidGLView.h"

#include <EGL/egl.h>

#include "base/Log.h"
#include "render/Framebuffer.h"
#include "render/GLContextState.h"

namespace android_glue {

AndroidGLView* AndroidGLView::create(int width, int height)
{
    if (width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR("AndroidGLView: bad surface size %dx%d", width, height);
        return nullptr;
    }
    auto* view = new (std::nothrow) AndroidGLView();
    if (!view) return nullptr;
    view->setFrameSize(float(width), float(height));
    // The pool holds the view from here, so a caller that keeps it must retain it.
    view->autorelease();
    return view;
}

bool AndroidGLView::contextCreated()
{
    const EGLContext current = eglGetCurrentContext();
    if (current == EGL_NO_CONTEXT) {
        ENGINE_LOG_ERROR("AndroidGLView: the host has no GL context current on this thread");
        // Ends any earlier context's state, so the view does not stay ready without one.
        contextLost();
        return false;
    }
    _context = current;
    _ready = true;
    // A new generation: textures, programs, buffers and framebuffers of the old context are made again.
    engine::GLContextState::contextCreated(0);
    _loader = engine::SharedContext::create();
    return true;
}

void AndroidGLView::contextLost()
{
    if (!_ready) return;
    // Before anything else touches GL objects: its context shares them.
    _loader.reset();
    _ready = false;
    _context = nullptr;
    engine::GLContextState::contextDestroyed();
}

bool AndroidGLView::currentContextChanged() const
{
    const EGLContext current = eglGetCurrentContext();
    // Having no context current does not count as a change.
    return current != EGL_NO_CONTEXT && current != _context;
}

bool AndroidGLView::readFramebuffer(int& width, int& height, std::vector<uint8_t>& rgba)
{
    if (!_ready) return false;
    width = int(_frameSize.width);
    height = int(_frameSize.height);
    engine::Framebuffer::readPixels(0, width, height, true, rgba);
    return true;
}

} // namespace android_glue
