#pragma once

#include <functional>
#include <string>

#include "platform/GLView.h"

namespace engine {

// A desktop window with a GLES2 context (SDL2), made with the attributes of
// GLView::getGLContextAttrs(). pollEvents turns the mouse into one finger (touch id 0: press, drag,
// release, in design points) and keys into key events (Escape as the back key) through the director's
// event dispatcher; closing the window asks the game to end.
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

    // Sees every SDL event (`sdlEvent` points at an SDL_Event) before the view does; returning true
    // keeps it from the view. The desktop glue adds its own keys and window states this way.
    using EventHook = std::function<bool(const void* sdlEvent)>;
    void setEventHook(EventHook hook) { _eventHook = std::move(hook); }

private:
    SDLWindowView() = default;
    bool initWindow(const std::string& title, int width, int height);
    Vec2 designPoint(int x, int y) const;

    void* _window = nullptr;
    void* _context = nullptr;
    bool _shouldClose = false;
    bool _mouseDown = false;
    EventHook _eventHook;
};

} // namespace engine
