// Hands the Java VM to the engine's host bridge when the app loads the library.
#include <jni.h>

#include "App/KeshJni.h"
#include "platform/JniHelper.h"

#ifdef __ANDROID__
#include <android/log.h>

#include "base/Log.h"
#endif

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
#ifdef __ANDROID__
    // An app's stderr goes nowhere; the log goes to the system's.
    engine::Log::addSink([](engine::LogLevel level, const std::string& line) {
        const int priority = level == engine::LogLevel::Error  ? ANDROID_LOG_ERROR
                             : level == engine::LogLevel::Info ? ANDROID_LOG_INFO
                                                               : ANDROID_LOG_DEBUG;
        __android_log_write(priority, "doctor", line.c_str());
    });
#endif
    engine::JniHelper::setJavaVM(vm);
    // Here the app's class loader is in reach; the GL thread, a native thread, could not find the
    // host class by itself later.
    engine::JniHelper::preloadClass(KeshJni::HOST_CLASS);
    return JNI_VERSION_1_6;
}
