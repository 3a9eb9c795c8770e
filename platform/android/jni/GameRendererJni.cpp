// The native methods of the host's GL surface renderer (org.kesh.doctor.GameRenderer). The host calls
// them on its GL thread; touches, keys, the accelerometer and pause/resume may also come from its UI
// thread, and are then queued to the next frame.
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AndroidGame.h"

namespace {

using android_glue::AndroidGame;

// Copies a Java string, giving an empty one for null or a failed conversion. JNI's modified UTF-8
// writes an embedded NUL as two bytes, so the copy does not stop there.
std::string utf8(JNIEnv* env, jstring text)
{
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return std::string();
    std::string out(chars);
    // Released only after the copy, as chars is the VM's memory.
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// The pointers of a move or cancel; arrays of unequal length give as many as the shortest has.
std::vector<AndroidGame::Touch> touches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys)
{
    std::vector<AndroidGame::Touch> out;
    if (!ids || !xs || !ys) return out;
    // With 3 ids, 2 xs and 3 ys the count is 2, which keeps each region copy below within its
    // array.
    const jsize count =
        std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    if (count <= 0) return out;
    std::vector<jint> id(static_cast<size_t>(count));
    std::vector<jfloat> x(static_cast<size_t>(count)), y(static_cast<size_t>(count));
    env->GetIntArrayRegion(ids, 0, count, id.data());
    env->GetFloatArrayRegion(xs, 0, count, x.data());
    env->GetFloatArrayRegion(ys, 0, count, y.data());
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) out.push_back({id[i], x[i], y[i]});
    return out;
}

} // namespace

extern "C" {

// The calling thread becomes the GL thread on the first successful start. A null assetsDir arrives
// empty and is refused then, while a null writableDir leaves the writable path alone. Once the
// game runs, both paths are ignored and only the size counts.
JNIEXPORT jboolean JNICALL Java_org_kesh_doctor_GameRenderer_nativeInit(JNIEnv* env, jclass, jint width,
                                                                        jint height, jstring assetsDir,
                                                                        jstring writableDir)
{
    return AndroidGame::instance().start(width, height, utf8(env, assetsDir), utf8(env, writableDir))
               ? JNI_TRUE
               : JNI_FALSE;
}

// Does nothing until nativeInit has started the game, so the host may report its first surface
// before the size is known.
JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeOnSurfaceCreated(JNIEnv*, jclass)
{
    AndroidGame::instance().surfaceCreated();
}

// A size that is not positive, or equals the present one, changes nothing.
JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeOnSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                                jint height)
{
    AndroidGame::instance().surfaceChanged(width, height);
}

// Call it while the old context is still current: render textures can be read back only then.
JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeReleaseGLContext(JNIEnv*, jclass)
{
    AndroidGame::instance().releaseGLContext();
}

// The step is the time since the last frame, held to 0.25 s: a 2 s stall counts as 0.25. The first
// frame after a start or resume steps by 0.
JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeRender(JNIEnv*, jclass)
{
    AndroidGame::instance().drawFrame();
}

JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                            jfloat x, jfloat y)
{
    AndroidGame::instance().touchesBegan({id, x, y});
}

// The array references are valid only during this call, so the pointers are copied out before the
// move may be queued.
JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                           jfloatArray xs, jfloatArray ys)
{
    AndroidGame::instance().touchesMoved(touches(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y)
{
    AndroidGame::instance().touchesEnded({id, x, y});
}

JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                             jintArray ids, jfloatArray xs,
                                                                             jfloatArray ys)
{
    AndroidGame::instance().touchesCancelled(touches(env, ids, xs, ys));
}

// The answer comes at once, even when the key itself is queued; false leaves the key to the host.
JNIEXPORT jboolean JNICALL Java_org_kesh_doctor_GameRenderer_nativeKeyEvent(JNIEnv*, jclass, jint keyCode,
                                                                            jboolean pressed)
{
    return AndroidGame::instance().key(keyCode, pressed == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

// Gravity is divided out and nanoseconds become seconds, so 9.80665 on an axis is dispatched as 1.
JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeAccelerometer(JNIEnv*, jclass, jfloat x,
                                                                             jfloat y, jfloat z,
                                                                             jlong timestampNanos)
{
    AndroidGame::instance().acceleration(x, y, z, timestampNanos);
}

JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeOnPause(JNIEnv*, jclass)
{
    AndroidGame::instance().pause();
}

// Restarts the frame clock, so time spent paused does not reach the game.
JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeOnResume(JNIEnv*, jclass)
{
    AndroidGame::instance().resume();
}

// Runs at once on the calling thread and is never queued. A second call finds no view and returns;
// a later nativeInit launches afresh.
JNIEXPORT void JNICALL Java_org_kesh_doctor_GameRenderer_nativeOnDestroy(JNIEnv*, jclass)
{
    AndroidGame::instance().shutDown();
}

} // extern "C"
