/*
 * Brings up an OpenGL ES 2 context with no window or surface and gives it a texture-backed
 * framebuffer to draw into. create runs initContext, which builds display, context and framebuffer
 * in that order; end takes them down in reverse. _display marks that there is something to tear
 * down, while _ready marks that the context and framebuffer can be used. Each change of the
 * current context or framebuffer on a ready view is also reported to GLContextState, so its record
 * matches what GL has bound. The EGL display is shared by the views and counted in g_displayUsers.
 */
#include "platform/EGLHeadlessView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

#include "base/Log.h"
#include "platform/SharedContext.h"
#include "render/Framebuffer.h"
#include "render/GLContextState.h"

namespace engine {
namespace {

// Also set when a resize fails, since makeFramebuffer reports through fail() as well.
std::string g_lastError;
// Displays are shared per process: terminate only when the last view goes.
int g_displayUsers = 0;

// Returns false so that a failing step can record its reason and leave in one statement.
bool fail(const std::string& why)
{
    g_lastError = why;
    ENGINE_LOG_ERROR("EGLHeadlessView: %s", why.c_str());
    return false;
}

std::string eglErrorText()
{
    // The prefix takes 12 characters, the code at most 8 hex digits and the terminator 1, so 21 of
    // the 32 are used at most.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "EGL error 0x%04x", eglGetError());
    return buffer;
}

} // namespace

const std::string& EGLHeadlessView::lastError()
{
    return g_lastError;
}

EGLHeadlessView* EGLHeadlessView::create(int width, int height)
{
    auto* view = new (std::nothrow) EGLHeadlessView();
    if (view && view->initContext(width, height)) {
        g_lastError.clear();
        view->autorelease();
        return view;
    }
    // The destructor's end() finds _display null here, as a failed initContext either never set it
    // or cleared it through destroyContext.
    delete view;
    return nullptr;
}

EGLHeadlessView::~EGLHeadlessView()
{
    end();
}

bool EGLHeadlessView::initContext(int width, int height)
{
    if (width <= 0 || height <= 0)
        return fail("bad frame size " + std::to_string(width) + "x" + std::to_string(height));
    // Asked without a display, EGL lists the extensions of the client library itself, which have
    // to be known before choosing a platform.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!Framebuffer::hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return fail("the EGL library has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("no surfaceless display: " + eglErrorText());
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed: " + eglErrorText());
    // Counted as soon as the display is initialised; from here on each failure must go through
    // destroyContext, which takes the count back.
    ++g_displayUsers;
    _display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        destroyContext();
        return fail("OpenGL ES is not available: " + eglErrorText());
    }

    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    // The surface type defaults to window support, which would rule out configs on a surfaceless
    // platform; 0 accepts a config whatever surfaces it supports.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    attrs.redBits,
                                    EGL_GREEN_SIZE,
                                    attrs.greenBits,
                                    EGL_BLUE_SIZE,
                                    attrs.blueBits,
                                    EGL_ALPHA_SIZE,
                                    attrs.alphaBits,
                                    EGL_SURFACE_TYPE,
                                    0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig also succeeds when nothing matches, so the number found has to be checked
    // too.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &found) || found == 0) {
        // Contexts without a config are fine for drawing into our own framebuffer.
        const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
        if (!Framebuffer::hasExtension(displayExtensions, "EGL_KHR_no_config_context")) {
            destroyContext();
            return fail("no GLES2 config and no EGL_KHR_no_config_context");
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        destroyContext();
        return fail("eglCreateContext failed: " + eglErrorText());
    }
    _context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        destroyContext();
        return fail("eglMakeCurrent without a surface failed: " + eglErrorText());
    }
    // makeFramebuffer has already recorded the reason and deleted its own objects, so only the
    // context and display are left to undo.
    if (!makeFramebuffer(width, height)) {
        destroyContext();
        return false;
    }
    _ready = true;
    GLContextState::contextCreated(_framebuffer);
    // Read after contextCreated, so that it is this context's number; makeCurrent hands it back to
    // identify the context.
    _generation = GLContextState::generation();
    _loader = SharedContext::create();
    // The base version is enough, as the framebuffer already has this size.
    GLView::setFrameSize(float(width), float(height));
    ENGINE_LOG("EGLHeadlessView: EGL %d.%d, %s, %dx%d", major, minor,
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width, height);
    return true;
}

// Needs the context current and the former objects deleted, since their names are overwritten
// here. On failure it deletes what it made and leaves _width and _height alone, which setFrameSize
// relies on to go back to the old size.
bool EGLHeadlessView::makeFramebuffer(int width, int height)
{
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenTextures(1, &_colorTexture);
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    // The default minifying filter expects mipmaps, and this texture has level 0 only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
    glBindTexture(GL_TEXTURE_2D, 0);

    Framebuffer::attachDepthStencil(width, height, _depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "offscreen framebuffer incomplete (0x%04x)", status);
        destroyFramebuffer();
        return fail(buffer);
    }
    // There is no surface for GL to take an initial viewport from, so it is set by hand.
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    // The texture was allocated without data, so its contents are undefined until cleared; a read
    // before the first frame gives opaque black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    _width = width;
    _height = height;
    return true;
}

// Needs this view's context current. The names are zeroed, so a second call deletes nothing.
void EGLHeadlessView::destroyFramebuffer()
{
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);
    for (uint32_t& rb : _depthStencil) {
        if (rb) glDeleteRenderbuffers(1, &rb);
        rb = 0;
    }
    _framebuffer = 0;
    _colorTexture = 0;
}

void EGLHeadlessView::destroyContext()
{
    auto display = static_cast<EGLDisplay>(_display);
    if (!display) return;
    if (_context) {
        // A context that is still current is only marked for deletion, so it is released first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(_context));
        _context = nullptr;
    }
    // With two views the first to go takes the count from 2 to 1 and leaves the display up; the
    // second reaches 0 and terminates it.
    if (--g_displayUsers == 0) {
        eglTerminate(display);
        eglReleaseThread();
    }
    _display = nullptr;
}

void EGLHeadlessView::makeCurrent()
{
    if (!_ready) return;
    eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(_context));
    GLContextState::contextMadeCurrent(_generation, _framebuffer);
}

void EGLHeadlessView::releaseCurrent()
{
    if (!_ready) return;
    eglMakeCurrent(static_cast<EGLDisplay>(_display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    GLContextState::contextReleased();
}

// glFlush submits the commands without waiting for them to finish.
void EGLHeadlessView::swapBuffers()
{
    // Nothing is shown; the frame stays in the offscreen framebuffer for readFramebuffer.
    if (_ready) glFlush();
}

// May be called more than once: the destructor calls it again, and a null _display ends it at
// once.
void EGLHeadlessView::end()
{
    if (!_display) return;
    if (_ready) {
        // Before its objects go: the loader's context shares them.
        _loader.reset();
        // GL names belong to a context, and another view's may be current; deleting there would
        // hit that view's objects.
        makeCurrent();
        destroyFramebuffer();
        _ready = false;
        GLContextState::contextDestroyed();
    }
    destroyContext();
}

void EGLHeadlessView::setFrameSize(float width, float height)
{
    // Fractions are cut off, so 640.9 becomes 640; a size of zero or less leaves the framebuffer
    // as it is.
    const int w = int(width), h = int(height);
    if (_ready && (w != _width || h != _height) && w > 0 && h > 0) {
        makeCurrent();
        destroyFramebuffer();
        if (!makeFramebuffer(w, h)) {
            ENGINE_LOG_ERROR("EGLHeadlessView: cannot resize to %dx%d, keeping %dx%d", w, h, _width, _height);
            // _width and _height still hold the old size, as only a successful makeFramebuffer
            // changes them.
            makeFramebuffer(_width, _height);
        }
        // The framebuffer was made anew, so its name may differ from the one GLContextState was
        // told before.
        GLContextState::setDefaultFramebuffer(_framebuffer);
    }
    // A ready view passes on the size the framebuffer really has, so after a failed resize the
    // design scale still fits the pixels.
    GLView::setFrameSize(float(_ready ? _width : w), float(_ready ? _height : h));
}

// Before the view is ready, the outputs are left as they were.
bool EGLHeadlessView::readFramebuffer(int& width, int& height, std::vector<uint8_t>& rgba)
{
    if (!_ready) return false;
    // GL rows run bottom-up; callers want the top row first.
    Framebuffer::readPixels(_framebuffer, _width, _height, true, rgba);
    width = _width;
    height = _height;
    return true;
}

} // namespace engine
