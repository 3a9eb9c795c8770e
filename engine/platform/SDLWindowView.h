#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/GLView.h"

namespace engine {

class SharedContext;

// A desktop window with a GLES2 context (SDL2), made with the attributes of
// GLView::getGLContextAttrs(). pollEvents turns the mouse into one finger (touch id 0: press, drag,
// release, in design points) and keys into key events (Escape as the back key) through the director's
// event dispatcher; closing the window asks the game to end. SDL is asked to run on EGL (it does on
// Wayland; on X11 when told so), so that a loader sharing the window's context uploads sheets beside
// the frame (SharedContext); where the context is not EGL after all, uploads stay on the main thread,
// in bands of rows.
class SDLWindowView : public GLView {
public:
    // Null (and a logged reason) when SDL, the window or the context cannot be made.
    static SDLWindowView* create(const std::string& title, int width, int height);

    ~SDLWindowView() override;

    bool isOpenGLReady() const override { return _context != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override;
    bool windowShouldClose() const override { return _shouldClose; }
    void end() override;
    bool readFramebuffer(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // Whether sheets are uploaded beside the frame (the window's context is EGL and shared).
    bool hasLoader() const { return _loader != nullptr; }

    // Sees every SDL event (`sdlEvent` points at an SDL_Event) before the view does; returning true
    // keeps it from the view. The desktop glue adds its own keys and window states this way.
    using EventHook = std::function<bool(const void* sdlEvent)>;
    void setEventHook(EventHook hook) { _eventHook = std::move(hook); }

private:
    SDLWindowView() = default;
    bool initWindow(const std::string& title, int width, int height);
    // The window and its context; false with the reason in `why`.
    bool makeWindow(const std::string& title, int width, int height, std::string& why);
    Vec2 designPoint(int x, int y) const;

    void* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<SharedContext> _loader;
    bool _shouldClose = false;
    bool _mouseDown = false;
    EventHook _eventHook;
};

} // namespace engine
