#pragma once

#include <string>

#include <jni.h>

// The one Java VM of the test process (a VM cannot be made twice in a process). It runs with
// -Xcheck:jni and the host stand-in class on its class path; everything it prints is collected so
// that a test can fail on the VM's warnings.
namespace jnitest {

JavaVM* vm();
JNIEnv* env();
// Each test program binds the native methods its Java classes declare; false when one cannot be bound.
bool registerNatives(JNIEnv* env);
// What the VM printed since the last clear.
std::string vmOutput();
void clearVmOutput();

} // namespace jnitest
