// Hands the Java VM to the engine's host bridge when the app loads the library.
#include <jni.h>

#include "App/KeshJni.h"
#include "platform/JniHelper.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
    engine::JniHelper::setJavaVM(vm);
    // Here the app's class loader is in reach; the GL thread, a native thread, could not find the
    // host class by itself later.
    engine::JniHelper::preloadClass(KeshJni::HOST_CLASS);
    return JNI_VERSION_1_6;
}
