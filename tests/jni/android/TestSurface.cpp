// The GL surface the test host's Java side asks for: what a phone's GL surface view makes, an EGL
// window surface with its context current on the GL thread, here a pbuffer on Mesa's surfaceless
// platform. Each create() is a new context; destroy() ends it with every object made in it.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>

#include "JvmEnvironment.h"
#include "TestSurface.h"

namespace jnitest {
namespace {

// Shared by all functions here. The display stays open once it is initialised; the surface and
// context are replaced by each createSurface.
EGLDisplay s_display = EGL_NO_DISPLAY;
EGLSurface s_surface = EGL_NO_SURFACE;
EGLContext s_context = EGL_NO_CONTEXT;

// Returns false in every case so that callers can return it directly. It has to run right after
// the failing EGL call, since eglGetError reports on the latest one.
bool fail(const char* what)
{
    std::fprintf(stderr, "TestSurface: %s (EGL error 0x%04x)\n", what, eglGetError());
    return false;
}

bool openDisplay()
{
    if (s_display != EGL_NO_DISPLAY) return true;
    // This is an extension function, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return fail("no display");
    // Stored only after initialisation succeeded, so a failed attempt is tried again by the next
    // createSurface.
    s_display = display;
    return eglBindAPI(EGL_OPENGL_ES_API) == EGL_TRUE || fail("no OpenGL ES");
}

void destroySurface(JNIEnv*, jclass)
{
    if (s_display == EGL_NO_DISPLAY) return;
    // EGL keeps a context alive as long as it is current on a thread, so it is released first;
    // otherwise the destroy calls below would only mark it for later deletion.
    eglMakeCurrent(s_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s_context != EGL_NO_CONTEXT) eglDestroyContext(s_display, s_context);
    if (s_surface != EGL_NO_SURFACE) eglDestroySurface(s_display, s_surface);
    // With the handles reset, a second call finds nothing left to destroy.
    s_context = EGL_NO_CONTEXT;
    s_surface = EGL_NO_SURFACE;
}

void swapBuffers(JNIEnv*, jclass)
{
    if (s_surface == EGL_NO_SURFACE) return;
    eglSwapBuffers(s_display, s_surface);
    // Swapping has no effect on a pbuffer. glFinish waits until the drawing is complete.
    glFinish();
}

// Makes the new context current on the calling thread, so it must be called on the thread that
// will draw. When a step fails, whatever was already made stays in the shared handles, and the
// next destroySurface or createSurface frees it.
jboolean createSurface(JNIEnv* env, jclass cls, jint width, jint height)
{
    destroySurface(env, cls);
    if (!openDisplay()) return JNI_FALSE;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_STENCIL_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    // The colour, depth and stencil sizes asked for are minimums.
    if (!eglChooseConfig(s_display, configAttribs, &config, 1, &found) || found == 0) {
        fail("no pbuffer config");
        return JNI_FALSE;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    s_surface = eglCreatePbufferSurface(s_display, config, surfaceAttribs);
    if (s_surface == EGL_NO_SURFACE) {
        fail("no pbuffer surface");
        return JNI_FALSE;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // Shares with no other context, so textures and buffers of an earlier one cannot be reached
    // from it.
    s_context = eglCreateContext(s_display, config, EGL_NO_CONTEXT, contextAttribs);
    if (s_context == EGL_NO_CONTEXT) {
        fail("no context");
        return JNI_FALSE;
    }
    if (!eglMakeCurrent(s_display, s_surface, s_surface, s_context)) {
        fail("cannot make the context current");
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

} // namespace

bool makeHostSurface(int width, int height)
{
    // The JNI arguments may be null here: createSurface only hands them on to destroySurface,
    // which ignores them.
    return createSurface(nullptr, nullptr, width, height) == JNI_TRUE;
}

void dropHostSurface()
{
    destroySurface(nullptr, nullptr);
}

bool registerNatives(JNIEnv* env)
{
    jclass host = env->FindClass("org/kesh/doctor/SurfaceHost");
    if (!host) return false;
    // Each signature has to agree with its function: "(II)Z" stands for two jint parameters and a
    // jboolean result, after the JNIEnv and the class that every static native receives.
    JNINativeMethod natives[] = {
        {const_cast<char*>("createSurface"), const_cast<char*>("(II)Z"),
         reinterpret_cast<void*>(&createSurface)},
        {const_cast<char*>("destroySurface"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&destroySurface)},
        {const_cast<char*>("swapBuffers"), const_cast<char*>("()V"), reinterpret_cast<void*>(&swapBuffers)}};
    const bool bound = env->RegisterNatives(host, natives, 3) == JNI_OK;
    env->DeleteLocalRef(host);
    return bound;
}

} // namespace jnitest
