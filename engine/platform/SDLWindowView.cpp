/*
 * Opens an SDL window with a GLES2 context and feeds its input to the engine. Creation tries EGL
 * first and then SDL's default; with EGL it also makes a shared context for the loader. Polling
 * turns the left mouse button into touch 0 and key presses into engine key codes, scaling mouse
 * positions from window units to frame pixels to design points. Teardown runs in end, also from
 * the destructor, and releases the loader, the context and the window in that order.
 */
#include "platform/SDLWindowView.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include "base/Log.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventKeyboard.h"
#include "platform/SharedContext.h"
#include "render/Framebuffer.h"
#include "render/GLContextState.h"

namespace engine {
namespace {

// Keys without an engine counterpart give KEY_NONE, which pollEvents does not dispatch. Escape
// doubles as the back key.
EventKeyboard::KeyCode keyCodeFor(SDL_Keycode key)
{
    using K = EventKeyboard::KeyCode;
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return K::KEY_BACK;
    case SDLK_RETURN:
        return K::KEY_ENTER;
    case SDLK_TAB:
        return K::KEY_TAB;
    case SDLK_BACKSPACE:
        return K::KEY_BACKSPACE;
    case SDLK_SPACE:
        return K::KEY_SPACE;
    case SDLK_MENU:
        return K::KEY_MENU;
    case SDLK_LEFT:
        return K::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return K::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return K::KEY_UP_ARROW;
    case SDLK_DOWN:
        return K::KEY_DOWN_ARROW;
    default:
        break;
    }
    // SDL's digit codes are consecutive, so the offset carries over: SDLK_5 is 5 past SDLK_0 and
    // becomes KEY_0 + 5. This needs the engine's digit codes to stay consecutive as well.
    if (key >= SDLK_0 && key <= SDLK_9) return K(int(K::KEY_0) + (key - SDLK_0));
    return K::KEY_NONE;
}

} // namespace

// Returns null when the window or its context cannot be made; the half-built view is then deleted
// directly, as it was never autoreleased.
SDLWindowView* SDLWindowView::create(const std::string& title, int width, int height)
{
    auto* view = new (std::nothrow) SDLWindowView();
    if (view && view->initWindow(title, width, height)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

SDLWindowView::~SDLWindowView()
{
    end();
}

// On success the video subsystem stays started and end shuts it down; on failure it is shut down
// here, so starts and stops balance.
bool SDLWindowView::initWindow(const std::string& title, int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG_ERROR("SDLWindowView: SDL video does not start: %s", SDL_GetError());
        return false;
    }
    // EGL first, so that the loader can share the window's context; SDL's own choice if EGL fails.
    std::string why;
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    bool made = makeWindow(title, width, height, why);
    if (!made) {
        ENGINE_LOG("SDLWindowView: %s on EGL; trying SDL's default", why.c_str());
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        // A failed makeWindow leaves no window behind, so the second try starts afresh, and why
        // then holds the second reason.
        made = makeWindow(title, width, height, why);
    }
    if (!made) {
        ENGINE_LOG_ERROR("SDLWindowView: %s", why.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    // SDL_GL_CreateContext has made the new context current, which this and the EGL and GL queries
    // below depend on.
    GLContextState::contextCreated(0);
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        _loader = SharedContext::create();
    } else {
        ENGINE_LOG("SDLWindowView: the window's GL context is not EGL; sheets are uploaded on the main "
                   "thread, in bands of rows");
    }
    int drawableWidth = width, drawableHeight = height;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &drawableWidth, &drawableHeight);
    // The frame is measured in pixels, so the drawable size is used and not the requested window
    // size. The qualified call runs the base version, not an override.
    GLView::setFrameSize(float(drawableWidth), float(drawableHeight));
    ENGINE_LOG("SDLWindowView: %s, %dx%d", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
               drawableWidth, drawableHeight);
    return true;
}

// Fills why and returns false on failure. The members are set only once both window and context
// exist, so a failed try never leaves them pointing at a destroyed window.
bool SDLWindowView::makeWindow(const std::string& title, int width, int height, std::string& why)
{
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        why = std::string("no window: ") + SDL_GetError();
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = std::string("no GLES2 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return false;
    }
    _window = window;
    _context = context;
    return true;
}

void SDLWindowView::makeCurrent()
{
    if (!_context) return;
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
    GLContextState::setDefaultFramebuffer(0);
}

void SDLWindowView::swapBuffers()
{
    if (_window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

// Scales window units to frame pixels, then to design points. With a window 800 units wide and a
// frame of 1600 pixels, sx is 2 and x = 400 becomes pixel 800. A window size of zero is taken as 1
// to avoid dividing by it.
Vec2 SDLWindowView::designPoint(int x, int y) const
{
    // Mouse coordinates are in window units; the frame may have more pixels (high density).
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(static_cast<SDL_Window*>(_window), &windowWidth, &windowHeight);
    const float sx = _frameSize.width / float(windowWidth > 0 ? windowWidth : 1);
    const float sy = _frameSize.height / float(windowHeight > 0 ? windowHeight : 1);
    return frameToDesign(Vec2(float(x) * sx, float(y) * sy));
}

void SDLWindowView::pollEvents()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The hook sees each event first; when it returns true the event is consumed and the
        // engine does not see it, not even a quit.
        if (_eventHook && _eventHook(&event)) continue;
        switch (event.type) {
        case SDL_QUIT:
            _shouldClose = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // Remembers that touch 0 is down, so that motion without a press is ignored and a
                // release counts only after a press seen here.
                _mouseDown = true;
                dispatcher->handleTouchBegan(0, designPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (_mouseDown) dispatcher->handleTouchMoved(0, designPoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                dispatcher->handleTouchEnded(0, designPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_WINDOWEVENT:
            // A finger that leaves the window is lost, as when a touch slides off a phone's screen.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _mouseDown) {
                // Cleared along with the cancel, so a later button release does not end a touch
                // that was already cancelled.
                _mouseDown = false;
                dispatcher->cancelAllTouches();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL repeat its key-down event; only the first press is passed
            // on.
            if (event.key.repeat) break;
            const EventKeyboard::KeyCode code = keyCodeFor(event.key.keysym.sym);
            if (code != EventKeyboard::KeyCode::KEY_NONE)
                dispatcher->dispatchKey(code, event.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
        }
    }
}

// Can run more than once, as the destructor calls it again after an explicit end: each handle is
// nulled once released, and the subsystem is shut down only together with a window.
void SDLWindowView::end()
{
    // Before the window's context goes: the loader's shares its objects.
    _loader.reset();
    if (_context) {
        GLContextState::contextDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    _shouldClose = true;
}

bool SDLWindowView::readFramebuffer(int& width, int& height, std::vector<uint8_t>& rgba)
{
    // Without a context the outputs stay untouched.
    if (!_context) return false;
    const int w = int(_frameSize.width), h = int(_frameSize.height);
    Framebuffer::readPixels(0, w, h, true, rgba);
    width = w;
    height = h;
    return true;
}

} // namespace engine
