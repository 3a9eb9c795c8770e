#include "platform/SharedContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <new>
#include <system_error>

#include "base/Log.h"
#include "core/WorkerPool.h"
#include "render/Framebuffer.h"
#include "render/GLContextState.h"

namespace engine {
namespace {

// Whether the thread running a task is a loader's with its context: only there does the work end with
// glFinish (work a waiter runs itself after the loader went is in the waiter's context already), and a
// loader without its context runs nothing (its callers then do the work themselves).
enum class LoaderThread { Other, Ready, NoContext };
thread_local LoaderThread t_loader = LoaderThread::Other;

EGLint attribOf(EGLDisplay display, EGLConfig config, EGLint attrib, EGLint otherwise)
{
    EGLint value = otherwise;
    if (config == EGL_NO_CONFIG_KHR || !eglGetConfigAttrib(display, config, attrib, &value)) return otherwise;
    return value;
}

// A config for a pbuffer the loader's context can be current on: the shared context's own when it
// allows pbuffers, else one of the same colour sizes that does.
EGLConfig pbufferConfig(EGLDisplay display, EGLConfig shared)
{
    if (shared != EGL_NO_CONFIG_KHR && (attribOf(display, shared, EGL_SURFACE_TYPE, 0) & EGL_PBUFFER_BIT))
        return shared;
    const EGLint attribs[] = {EGL_SURFACE_TYPE,
                              EGL_PBUFFER_BIT,
                              EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_ES2_BIT,
                              EGL_RED_SIZE,
                              attribOf(display, shared, EGL_RED_SIZE, 8),
                              EGL_GREEN_SIZE,
                              attribOf(display, shared, EGL_GREEN_SIZE, 8),
                              EGL_BLUE_SIZE,
                              attribOf(display, shared, EGL_BLUE_SIZE, 8),
                              EGL_ALPHA_SIZE,
                              attribOf(display, shared, EGL_ALPHA_SIZE, 8),
                              EGL_NONE};
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint found = 0;
    if (!eglChooseConfig(display, attribs, &config, 1, &found) || found == 0) return EGL_NO_CONFIG_KHR;
    return config;
}

} // namespace

std::unique_ptr<SharedContext> SharedContext::create(Surface surface)
{
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLContext shared = eglGetCurrentContext();
    if (display == EGL_NO_DISPLAY || shared == EGL_NO_CONTEXT) {
        ENGINE_LOG_ERROR("SharedContext: no EGL context is current; uploads stay on the main thread");
        return nullptr;
    }
    std::unique_ptr<SharedContext> loader(new (std::nothrow) SharedContext());
    if (!loader) return nullptr;
    // The same config as the view's where it has one (a context made without a config reports 0).
    EGLint configId = 0;
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (eglQueryContext(display, shared, EGL_CONFIG_ID, &configId) && configId != 0) {
        const EGLint attribs[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        EGLint found = 0;
        if (!eglChooseConfig(display, attribs, &config, 1, &found) || found == 0) config = EGL_NO_CONFIG_KHR;
    }
    EGLint version = 2;
    if (!eglQueryContext(display, shared, EGL_CONTEXT_CLIENT_VERSION, &version) || version < 2) version = 2;
    const bool surfaceless =
        Framebuffer::hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    if (surface == Surface::Pbuffer || !surfaceless) {
        surface = Surface::Pbuffer;
        config = pbufferConfig(display, config);
    }
    loader->_display = display;
    loader->_shared = shared;
    loader->_config = config;
    loader->_clientVersion = version;
    loader->_surface = surface;
    loader->_generation = GLContextState::generation();
    SharedContext* self = loader.get();
    GLContextState::setSharedContextRunner(loader->_generation,
                                           [self](std::function<void()> work) -> WorkerPool::TaskPtr {
                                               WorkerPool* pool = self->loader();
                                               if (!pool) return nullptr;
                                               // The task must not reach the loader itself: it may be run by
                                               // a waiter after the loader went.
                                               return pool->submit([work = std::move(work)] {
                                                   if (t_loader == LoaderThread::NoContext) return;
                                                   work();
                                                   if (t_loader == LoaderThread::Ready) glFinish();
                                               });
                                           });
    return loader;
}

SharedContext::~SharedContext()
{
    GLContextState::dropSharedContextRunner(_generation);
    delete _pool;
    _pool = nullptr;
}

WorkerPool* SharedContext::loader()
{
    if (_state.load() == State::Failed) {
        if (!_failureLogged) {
            ENGINE_LOG_ERROR(
                "SharedContext: no context beside the frame's (EGL error 0x%04x); uploads stay on "
                "the main thread",
                _error.load());
        }
        stopLoading();
        return nullptr;
    }
    if (_pool) return _pool;
    try {
        _pool = new WorkerPool(
            1, [this] { startOnThread(); }, [this] { endOnThread(); });
    } catch (const std::system_error& error) {
        _pool = nullptr;
        ENGINE_LOG_ERROR(
            "SharedContext: no thread for uploads beside the frame (%s); they stay on the main thread",
            error.what());
        stopLoading();
        return nullptr;
    }
    if (_pool->threadCount() == 0) {
        // A build without threads: the main thread does it all.
        stopLoading();
        return nullptr;
    }
    return _pool;
}

void SharedContext::stopLoading()
{
    delete _pool;
    _pool = nullptr;
    _failureLogged = true;
    _state = State::Failed;
    // Taken away after its last use: this very call may be the runner's (it runs on a copy).
    GLContextState::dropSharedContextRunner(_generation);
}

void SharedContext::startOnThread()
{
    const auto display = static_cast<EGLDisplay>(_display);
    const auto config = static_cast<EGLConfig>(_config);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, _clientVersion, EGL_NONE};
    EGLSurface pbuffer = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    bool current = false;
    if (eglBindAPI(EGL_OPENGL_ES_API)) {
        if (_surface == Surface::Pbuffer) {
            const EGLint surfaceAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            if (config != EGL_NO_CONFIG_KHR)
                pbuffer = eglCreatePbufferSurface(display, config, surfaceAttribs);
        }
        if (_surface != Surface::Pbuffer || pbuffer != EGL_NO_SURFACE)
            context = eglCreateContext(display, config, static_cast<EGLContext>(_shared), contextAttribs);
        current = context != EGL_NO_CONTEXT && eglMakeCurrent(display, pbuffer, pbuffer, context);
    }
    if (!current) {
        _error = int(eglGetError());
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (pbuffer != EGL_NO_SURFACE) eglDestroySurface(display, pbuffer);
        t_loader = LoaderThread::NoContext;
        _state = State::Failed;
        return;
    }
    _context = context;
    _pbuffer = pbuffer;
    t_loader = LoaderThread::Ready;
    _state = pbuffer != EGL_NO_SURFACE ? State::OnPbuffer : State::Surfaceless;
}

void SharedContext::endOnThread()
{
    const auto display = static_cast<EGLDisplay>(_display);
    if (_context) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(_context));
    }
    if (_pbuffer) eglDestroySurface(display, static_cast<EGLSurface>(_pbuffer));
    _context = nullptr;
    _pbuffer = nullptr;
    t_loader = LoaderThread::Other;
    eglReleaseThread();
}

} // namespace engine
