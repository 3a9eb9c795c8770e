// The native methods the host activity (org.kesh.doctor.AppActivity) declares.
#include <jni.h>

#include "App/KeshJni.h"

// A rewarded video was watched to the end. Called on the host's thread; the game hears of it on its
// own main thread.
extern "C" JNIEXPORT void JNICALL Java_org_kesh_doctor_AppActivity_finishWatchView(JNIEnv*, jclass)
{
    KeshJni::finishWatchView();
}
