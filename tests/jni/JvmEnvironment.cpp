/*
 * Starts the Java VM before the first test and destroys it after the last, by way of a global
 * gtest environment. vm() hands that VM out, and env() looks up the JNIEnv of the calling thread.
 * The VM may print from several threads, so its collected output is shared under a mutex.
 */
#include "JvmEnvironment.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "platform/JniHelper.h"

namespace jnitest {

namespace {

JavaVM* s_vm = nullptr;
std::mutex s_outputMutex;
std::string s_output;

// The VM's printing goes through here instead of straight to stderr.
jint JNICALL collectOutput(FILE* stream, const char* format, va_list args)
{
    va_list copy;
    // Formatting uses up a va_list, and args is needed again for the stream below.
    va_copy(copy, args);
    char buffer[2048];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length > 0) {
        std::lock_guard<std::mutex> lock(s_outputMutex);
        // vsnprintf returns the full length even when it cuts the text: of a 3000-character
        // message, 2047 characters are kept here, while the stream gets them all.
        s_output.append(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

class VmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string classPath = std::string("-Djava.class.path=") + JNI_CLASS_DIR;
        JavaVMOption options[4];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        // Leaves the process's signals to the process (gtest, sanitizers).
        options[2].optionString = const_cast<char*>("-Xrs");
        options[3].optionString = const_cast<char*>("vfprintf");
        options[3].extraInfo = reinterpret_cast<void*>(&collectOutput);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 4;
        args.options = options;
        // An option the VM does not know makes its creation fail, instead of the tests running
        // without it.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&s_vm, reinterpret_cast<void**>(&env), &args), JNI_OK) << "no Java VM";

        ASSERT_TRUE(registerNatives(env)) << "the natives of the test's Java classes could not be bound";
    }

    void TearDown() override
    {
        // The helper lets go of the VM while it still exists.
        engine::JniHelper::reset();
        engine::JniHelper::setJavaVM(nullptr);
        if (s_vm) s_vm->DestroyJavaVM();
        s_vm = nullptr;
    }
};

// Registered during static initialisation, before the tests run; gtest owns and deletes the
// environment.
const ::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new VmEnvironment);

} // namespace

JavaVM* vm()
{
    return s_vm;
}

JNIEnv* env()
{
    JNIEnv* e = nullptr;
    // A thread that is not attached to the VM gets null, as does a call made before the VM exists.
    if (s_vm) s_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8);
    return e;
}

std::string vmOutput()
{
    std::lock_guard<std::mutex> lock(s_outputMutex);
    return s_output;
}

void clearVmOutput()
{
    std::lock_guard<std::mutex> lock(s_outputMutex);
    s_output.clear();
}

} // namespace jnitest
