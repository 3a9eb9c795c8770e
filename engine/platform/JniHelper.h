#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a host call: an int (JNI "I", or "Z" where non-zero is true) or a string
// (JNI "Ljava/lang/String;", UTF-8 on our side).
using HostArg = std::variant<int, std::string>;

// A method of the in-process host, in one of the shapes host methods take. The shape must agree with
// the JNI signature it is registered under: "()V", "()Z", "()Ljava/lang/String;",
// "(Ljava/lang/String;)V", "(IIII)V", "(IIIII)V".
using HostMethod =
    std::variant<std::function<void()>, std::function<bool()>, std::function<std::string()>,
                 std::function<void(const std::string&)>, std::function<void(int, int, int, int)>,
                 std::function<void(int, int, int, int, int)>>;

// One call the game made, as it made it.
struct HostCall {
    std::string classPath;
    std::string name;
    std::string signature;
    std::vector<HostArg> args;
    // The host had the method and it ran to the end.
    bool found = false;
};

// Calls static methods of the host (the platform's activity) by class path, name and JNI signature.
//
// Two backends: real JNI once a Java VM has been handed over (Android, and tests that embed a JVM),
// otherwise a table of host methods keyed by name and signature that the desktop host fills (the
// class path plays no part there). A method the host lacks behaves the same on both: the call does
// nothing and reports false, and the caller falls back to its default answer; that is not an error.
//
// Classes and method ids are looked up once and kept (as global references under JNI), because a
// thread the platform did not start cannot find the app's classes later. Every call is recorded, in
// order, with its arguments.
class JniHelper {
public:
    enum class Backend { Table, Jni };

    // Hands over the process's `JavaVM*` (kept as void* so that callers need no JNI header); every
    // later call goes through JNI, attaching the calling thread when needed. Null returns to the table.
    // Without JNI support in this build a non-null VM is refused with an error.
    static void setJavaVM(void* javaVM);
    static void* getJavaVM();
    static Backend getBackend();

    // Looks a class up now and keeps it. On Android call it from JNI_OnLoad or the main thread, where
    // the app's class loader is in reach. False when the class is missing (or there is no VM).
    static bool preloadClass(const std::string& classPath);

    // The table backend. False (with a logged error) when the method's shape does not fit the
    // signature; registering a name and signature again replaces the method.
    static bool setHostMethod(const std::string& name, const std::string& signature, HostMethod method);
    static void removeHostMethod(const std::string& name, const std::string& signature);
    static void clearHostMethods();

    // Whether the host has the method (no call is made or recorded).
    static bool hasStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature);

    // Each returns true when the host had the method and it ran; `result` is left untouched
    // otherwise. Arguments must match the signature's parameters; a mismatch is logged and nothing is
    // called.
    static bool callStaticVoidMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, const std::vector<HostArg>& args = {});
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature, bool& result,
                                        const std::vector<HostArg>& args = {});
    // A null Java string reads as "".
    static bool callStaticStringMethod(const std::string& classPath, const std::string& name,
                                       const std::string& signature, std::string& result,
                                       const std::vector<HostArg>& args = {});

    // Every call since the last clear, oldest first.
    static std::vector<HostCall> getCallHistory();
    static void clearCallHistory();

    // Drops the cached classes and method ids (releasing the global references), the table and the
    // history; the VM stays.
    static void reset();
};

} // namespace engine
