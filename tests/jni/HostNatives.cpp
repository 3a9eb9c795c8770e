// The host stand-in's native method, bound to the Android glue's export built into this program.
#include <jni.h>

#include "App/KeshJni.h"
#include "JvmEnvironment.h"

extern "C" JNIEXPORT void JNICALL Java_org_kesh_doctor_AppActivity_finishWatchView(JNIEnv*, jclass);

namespace jnitest {

bool registerNatives(JNIEnv* env)
{
    jclass host = env->FindClass(KeshJni::HOST_CLASS);
    if (!host) return false;
    JNINativeMethod natives[] = {
        {const_cast<char*>("finishWatchView"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_org_kesh_doctor_AppActivity_finishWatchView)}};
    const bool bound = env->RegisterNatives(host, natives, 1) == JNI_OK;
    env->DeleteLocalRef(host);
    return bound;
}

} // namespace jnitest
