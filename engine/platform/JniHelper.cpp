/*
 * Runs static methods of the host by class path, name and JNI signature, through a Java VM when
 * one is set and otherwise through an in-process table of functions. The public call methods go
 * through dispatch, which parses the signature, checks the arguments against it, picks the backend
 * and records the call. Both backends answer with an Outcome, whose value reaches the caller's
 * result only when the call ran. The table, history, VM pointer and JNI cache are process-wide
 * statics. The mutex is not recursive, so helpers that lock must be called with it released, and
 * host methods run outside it.
 */
#include "platform/JniHelper.h"

#include <mutex>
#include <unordered_map>

#include "base/Log.h"
#include "base/Utf8.h"

#ifdef DOCTOR_HAVE_JNI
#include <jni.h>
#endif

namespace engine {

namespace {

// What a signature asks for, in the few types host methods use: 'I' and 'Z' (ints), 'S' (strings),
// 'V' (no result).
struct Signature {
    // One letter per parameter, in order, so params[i] describes args[i]: "(ILjava/lang/String;)V"
    // gives "IS" with result 'V'.
    std::string params;
    char result = 0;
    bool valid = false;
};

// Reads one type at pos and moves pos past it. On failure pos and type stay as they were, and the
// end of the text counts as failure.
bool readType(const std::string& text, size_t& pos, char& type)
{
    if (pos >= text.size()) return false;
    const char c = text[pos];
    if (c == 'I' || c == 'Z' || c == 'V') {
        type = c;
        ++pos;
        return true;
    }
    static const std::string kString = "Ljava/lang/String;";
    if (text.compare(pos, kString.size(), kString) == 0) {
        type = 'S';
        pos += kString.size();
        return true;
    }
    return false;
}

// Accepts only the whole text: an opening parenthesis, parameter types, the closing parenthesis
// and one result type. Each early return leaves valid false, possibly with some params already
// filled in, so callers must check valid first.
Signature parseSignature(const std::string& text)
{
    Signature sig;
    if (text.empty() || text[0] != '(') return sig;
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        char type = 0;
        // 'V' reads as a type but only makes sense as a result, so "(V)V" is refused.
        if (!readType(text, pos, type) || type == 'V') return sig;
        sig.params.push_back(type);
    }
    // The text ended before a closing parenthesis, as in "(II".
    if (pos >= text.size()) return sig;
    ++pos;
    // The result must also be the last thing in the text: "()VI" reads 'V' but stops at position 3
    // of 4 and is refused.
    if (!readType(text, pos, sig.result) || pos != text.size()) return sig;
    sig.valid = true;
    return sig;
}

// The signature each table shape stands for, by variant index.
const char* const kShapeSignatures[] = {"()V",     "()Z",     "()Ljava/lang/String;", "(Ljava/lang/String;)V",
                                        "(IIII)V", "(IIIII)V"};
// setHostMethod indexes the array with the variant's index, so a new shape without its signature
// here would read past the end. The assertion checks only the count; the order must be kept by
// hand.
static_assert(std::variant_size_v<HostMethod> == sizeof(kShapeSignatures) / sizeof(kShapeSignatures[0]),
              "one signature per host method shape");

// Only int against string is told apart, since 'I' and 'Z' both travel as an int. Once this holds,
// std::get and std::get_if on the arguments agree with the parameter letters.
bool argsFit(const Signature& sig, const std::vector<HostArg>& args)
{
    if (sig.params.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool isString = std::holds_alternative<std::string>(args[i]);
        if (isString != (sig.params[i] == 'S')) return false;
    }
    return true;
}

// The outcome of one call, whichever backend ran it.
struct Outcome {
    // Stays false when the method is missing or the call failed; boolean and text mean something
    // only when it is true.
    bool found = false;
    bool boolean = false;
    std::string text;
};

std::mutex s_mutex; // guards everything below
std::unordered_map<std::string, HostMethod> s_table;
std::vector<HostCall> s_history;
// A full history loses its older half at once: the call that finds 4096 entries erases 2048 and
// then adds itself, leaving 2049. Erasing in bulk spares a shift of the whole vector on each later
// call.
constexpr size_t kHistoryLimit = 4096;
void* s_javaVM = nullptr;

std::string tableKey(const std::string& name, const std::string& signature)
{
    return name + signature; // signatures start with '(', so the pair cannot collide
}

// Copies the function out under the lock, so the caller can run it even if it is replaced or
// removed meanwhile. A null method asks only whether the entry exists.
bool tableLookup(const std::string& name, const std::string& signature, HostMethod* method)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    auto found = s_table.find(tableKey(name, signature));
    if (found == s_table.end()) return false;
    if (method) *method = found->second;
    return true;
}

// The std::get calls on the arguments rely on two checks made earlier: setHostMethod stores a
// function only under its own shape's signature, and dispatch has matched the arguments to that
// same signature.
Outcome tableCall(const std::string& name, const std::string& signature, const std::vector<HostArg>& args)
{
    Outcome out;
    HostMethod method;
    // The method runs outside the lock: it may well call the host again.
    if (!tableLookup(name, signature, &method)) return out;
    out.found = true;
    const auto arg = [&args](size_t i) { return std::get<int>(args[i]); };
    // The case numbers are the positions of the alternatives in HostMethod, so reordering that
    // variant means reordering these cases and kShapeSignatures too.
    switch (method.index()) {
    case 0:
        // Calling an empty std::function would throw, so it is skipped here and in the other
        // cases; the entry still counts as found.
        if (auto& fn = std::get<0>(method)) fn();
        break;
    case 1:
        if (auto& fn = std::get<1>(method)) out.boolean = fn();
        break;
    case 2:
        if (auto& fn = std::get<2>(method)) out.text = fn();
        break;
    case 3:
        if (auto& fn = std::get<3>(method)) fn(std::get<std::string>(args[0]));
        break;
    case 4:
        if (auto& fn = std::get<4>(method)) fn(arg(0), arg(1), arg(2), arg(3));
        break;
    case 5:
        if (auto& fn = std::get<5>(method)) fn(arg(0), arg(1), arg(2), arg(3), arg(4));
        break;
    default:
        break;
    }
    return out;
}

#ifdef DOCTOR_HAVE_JNI

#ifdef __ANDROID__
using AttachArg = JNIEnv**;
#else
using AttachArg = void**;
#endif

// Looked up once per process (per VM); null entries remember what the host lacks.
struct JniCache {
    // Held as global references, because a local reference dies with the native call or frame that
    // made it and is valid on one thread only.
    std::unordered_map<std::string, jclass> classes;
    std::unordered_map<std::string, jmethodID> methods;
    jmethodID getBytes = nullptr; // String.getBytes(String charsetName)
    jstring utf8 = nullptr;       // "utf-8"
};
JniCache s_cache;

JavaVM* javaVM()
{
    return static_cast<JavaVM*>(s_javaVM);
}

// A thread we attached to the VM is detached when it ends; a VM does not shut down while a thread it
// thinks is alive is still attached.
struct ThreadAttachment {
    // Set only when currentEnv did the attaching. A thread that was already attached keeps null
    // here and is not detached by us.
    JavaVM* vm = nullptr;
    ~ThreadAttachment()
    {
        if (vm && vm == javaVM()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// The calling thread's environment, attaching the thread on first use (the GL thread on a device).
JNIEnv* currentEnv()
{
    JavaVM* vm = javaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    // Only a detached thread is worth attaching; another state, such as an unsupported JNI
    // version, falls through to the error.
    if (state == JNI_EDETACHED &&
        vm->AttachCurrentThread(reinterpret_cast<AttachArg>(&env), nullptr) == JNI_OK) {
        t_attachment.vm = vm;
        return env;
    }
    ENGINE_LOG_ERROR("JniHelper: no JNI environment for this thread");
    return nullptr;
}

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Returns the cached global reference, or null when the class is missing. A miss is cached as
// well, so a class looked up too early stays missing until the cache is dropped.
jclass findClass(JNIEnv* env, const std::string& classPath)
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        auto found = s_cache.classes.find(classPath);
        if (found != s_cache.classes.end()) return found->second;
    }
    // The lookup runs unlocked, since loading a class can run Java code that calls back into this
    // helper. Two threads may therefore look up the same class at once; emplace keeps the first
    // entry and the later thread releases its own reference.
    jclass global = nullptr;
    jclass local = env->FindClass(classPath.c_str());
    if (clearException(env) || !local) {
        ENGINE_LOG("JniHelper: the host has no class %s", classPath.c_str());
    } else {
        global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    auto inserted = s_cache.classes.emplace(classPath, global);
    if (!inserted.second && global) env->DeleteGlobalRef(global); // another thread was quicker
    return inserted.first->second;
}

// Caches by class, name and signature together, so overloads stay apart: "a/B", "run" and "()V"
// make the key "a/B.run()V". A missing method is remembered as null and not asked for again.
jmethodID findStaticMethod(JNIEnv* env, const std::string& classPath, const std::string& name,
                           const std::string& signature)
{
    const std::string key = classPath + '.' + name + signature;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        auto found = s_cache.methods.find(key);
        if (found != s_cache.methods.end()) return found->second;
    }
    // The first lock has to be gone by now, because findClass takes the same mutex.
    jmethodID method = nullptr;
    if (jclass cls = findClass(env, classPath)) {
        method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
        // A device without the method throws NoSuchMethodError here; that only means "missing".
        if (clearException(env)) method = nullptr;
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    // If another thread stored the key first, its entry wins. A method id is not a reference, so
    // the spare one needs no release.
    return s_cache.methods.emplace(key, method).first->second;
}

// Returns a local reference, or null with the exception cleared. The length passed to NewString
// counts UTF-16 units, so a character outside the basic plane counts as two.
jstring newJavaString(JNIEnv* env, const std::string& text)
{
    // Standard UTF-8 to UTF-16: JNI's own "UTF" functions speak a modified UTF-8 that mangles characters
    // outside the basic plane.
    const std::u16string wide = utf8::toUtf16(text);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (clearException(env)) return nullptr;
    return s;
}

// The host string's bytes in UTF-8, through String.getBytes("utf-8").
bool readJavaString(JNIEnv* env, jstring s, std::string& out)
{
    out.clear();
    // A null Java string is a successful read of an empty string, not a failure.
    if (!s) return true;
    // The first read fetches the method id and the charset name and keeps them. The name needs a
    // global reference, as the local one would not outlive the caller's frame.
    if (!s_cache.getBytes) {
        jclass stringClass = env->FindClass("java/lang/String");
        if (clearException(env) || !stringClass) return false;
        jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
        env->DeleteLocalRef(stringClass);
        if (clearException(env) || !getBytes) return false;
        jstring name = env->NewStringUTF("utf-8");
        if (clearException(env) || !name) return false;
        std::lock_guard<std::mutex> lock(s_mutex);
        s_cache.utf8 = static_cast<jstring>(env->NewGlobalRef(name));
        s_cache.getBytes = getBytes;
        env->DeleteLocalRef(name);
    }
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, s_cache.getBytes, s_cache.utf8));
    if (clearException(env) || !bytes) return false;
    const jsize length = env->GetArrayLength(bytes);
    out.resize(static_cast<size_t>(length));
    // The guard avoids a pointless copy for an empty string; out already has the full length, so
    // the region fits exactly.
    if (length > 0) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(&out[0]));
    env->DeleteLocalRef(bytes);
    if (clearException(env)) {
        out.clear();
        return false;
    }
    return true;
}

// A missing environment, class or method returns with found false and no exception pending. The
// arguments must already have passed argsFit, as sig.params is indexed alongside them.
Outcome jniCall(const std::string& classPath, const std::string& name, const std::string& signature,
                const Signature& sig, const std::vector<HostArg>& args)
{
    Outcome out;
    JNIEnv* env = currentEnv();
    if (!env) return out;
    jmethodID method = findStaticMethod(env, classPath, name, signature);
    if (!method) return out;
    // The method was found through this class, so this is normally just a cache lookup and not
    // null.
    jclass cls = findClass(env, classPath);

    // Every local reference of the call lives in one frame, released on the way out.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != 0) {
        clearException(env);
        ENGINE_LOG_ERROR("JniHelper: out of local references calling %s", name.c_str());
        return out;
    }
    std::vector<jvalue> values(args.size());
    bool argsReady = true;
    for (size_t i = 0; i < args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&args[i])) {
            values[i].l = newJavaString(env, *text);
            // Once one string fails the flag stays false. The loop can go on because newJavaString
            // has cleared the exception, and JNI forbids most calls while one is pending.
            argsReady = argsReady && values[i].l != nullptr;
        } else if (sig.params[i] == 'Z') {
            // Any non-zero int becomes JNI_TRUE, so 5 is passed as true.
            values[i].z = std::get<int>(args[i]) != 0 ? JNI_TRUE : JNI_FALSE;
        } else {
            values[i].i = static_cast<jint>(std::get<int>(args[i]));
        }
    }
    if (argsReady) {
        const jvalue* argv = values.empty() ? nullptr : values.data();
        bool threw = false;
        switch (sig.result) {
        case 'V':
            env->CallStaticVoidMethodA(cls, method, argv);
            threw = clearException(env);
            break;
        case 'Z':
            out.boolean = env->CallStaticBooleanMethodA(cls, method, argv) == JNI_TRUE;
            threw = clearException(env);
            break;
        case 'S': {
            auto result = static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, argv));
            // The order matters: after an exception the result is not valid, and the short circuit
            // keeps it from being read.
            threw = clearException(env) || !readJavaString(env, result, out.text);
            break;
        }
        default:
            threw = true;
            break;
        }
        if (threw) {
            ENGINE_LOG_ERROR("JniHelper: host method %s%s failed", name.c_str(), signature.c_str());
            // Drops whatever a failed call left in the outcome, so callers see the same state as
            // for a missing method.
            out = Outcome();
        } else {
            out.found = true;
        }
    } else {
        ENGINE_LOG_ERROR("JniHelper: could not pass the arguments of %s", name.c_str());
    }
    // Frees the argument strings and the result; out.text is already a C++ copy, so nothing needs
    // to survive the frame.
    env->PopLocalFrame(nullptr);
    return out;
}

// Forgets the cached classes, ids and charset name, deleting the global references first when
// asked and when an environment is available. The environment is fetched before locking because
// that may attach the thread.
void dropJniCache(bool releaseReferences)
{
    JNIEnv* env = releaseReferences ? currentEnv() : nullptr;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (env) {
        for (auto& entry : s_cache.classes) {
            if (entry.second) env->DeleteGlobalRef(entry.second);
        }
        if (s_cache.utf8) env->DeleteGlobalRef(s_cache.utf8);
    }
    s_cache = JniCache();
}

#endif // DOCTOR_HAVE_JNI

// The common path of the three call methods; expectedResult is the letter of the result the caller
// can receive. A call that does not fit is logged and not run, yet still recorded with found
// false.
Outcome dispatch(const std::string& classPath, const std::string& name, const std::string& signature,
                 char expectedResult, const std::vector<HostArg>& args)
{
    const Signature sig = parseSignature(signature);
    Outcome out;
    if (!sig.valid || sig.result != expectedResult || !argsFit(sig, args)) {
        ENGINE_LOG_ERROR("JniHelper: the call of %s does not fit its signature %s", name.c_str(),
                         signature.c_str());
    } else if (JniHelper::getBackend() == JniHelper::Backend::Jni) {
#ifdef DOCTOR_HAVE_JNI
        out = jniCall(classPath, name, signature, sig, args);
#endif
    } else {
        out = tableCall(name, signature, args);
    }

    // Recording follows the call, so a call made by the host method itself enters the history
    // before the one that led to it.
    HostCall call;
    call.classPath = classPath;
    call.name = name;
    call.signature = signature;
    call.args = args;
    call.found = out.found;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_history.size() >= kHistoryLimit)
        s_history.erase(s_history.begin(), s_history.begin() + kHistoryLimit / 2);
    s_history.push_back(std::move(call));
    return out;
}

} // namespace

void JniHelper::setJavaVM(void* javaVM)
{
#ifdef DOCTOR_HAVE_JNI
    // Handing over the same VM again keeps the cache, including classes preloaded for it.
    if (javaVM == s_javaVM) return;
    // References of another VM mean nothing to this one.
    dropJniCache(false);
    std::lock_guard<std::mutex> lock(s_mutex);
    s_javaVM = javaVM;
#else
    if (javaVM) ENGINE_LOG_ERROR("JniHelper: this build has no JNI support; keeping the host table");
#endif
}

void* JniHelper::getJavaVM()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_javaVM;
}

// The backend follows from the VM pointer alone. This takes the mutex through getJavaVM, so it
// must not be called with the lock held.
JniHelper::Backend JniHelper::getBackend()
{
    return getJavaVM() ? Backend::Jni : Backend::Table;
}

bool JniHelper::preloadClass(const std::string& classPath)
{
#ifdef DOCTOR_HAVE_JNI
    JNIEnv* env = currentEnv();
    return env && findClass(env, classPath) != nullptr;
#else
    (void)classPath;
    return false;
#endif
}

bool JniHelper::setHostMethod(const std::string& name, const std::string& signature, HostMethod method)
{
    // The text must equal the shape's signature exactly: a function taking four ints registers
    // under "(IIII)V" and nothing else.
    if (signature != kShapeSignatures[method.index()]) {
        ENGINE_LOG_ERROR("JniHelper: host method %s cannot take the signature %s (its shape is %s)",
                         name.c_str(), signature.c_str(), kShapeSignatures[method.index()]);
        return false;
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    s_table[tableKey(name, signature)] = std::move(method);
    return true;
}

void JniHelper::removeHostMethod(const std::string& name, const std::string& signature)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_table.erase(tableKey(name, signature));
}

void JniHelper::clearHostMethods()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_table.clear();
}

// Under JNI the answer is cached, so a later call of the same method needs no new lookup.
bool JniHelper::hasStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature)
{
    if (getBackend() == Backend::Table) return tableLookup(name, signature, nullptr);
#ifdef DOCTOR_HAVE_JNI
    JNIEnv* env = currentEnv();
    return env && findStaticMethod(env, classPath, name, signature) != nullptr;
#else
    (void)classPath;
    return false;
#endif
}

bool JniHelper::callStaticVoidMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, const std::vector<HostArg>& args)
{
    return dispatch(classPath, name, signature, 'V', args).found;
}

bool JniHelper::callStaticBooleanMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature, bool& result,
                                        const std::vector<HostArg>& args)
{
    const Outcome out = dispatch(classPath, name, signature, 'Z', args);
    // A failed call leaves the caller's preset default in place.
    if (out.found) result = out.boolean;
    return out.found;
}

bool JniHelper::callStaticStringMethod(const std::string& classPath, const std::string& name,
                                       const std::string& signature, std::string& result,
                                       const std::vector<HostArg>& args)
{
    Outcome out = dispatch(classPath, name, signature, 'S', args);
    if (out.found) result = std::move(out.text);
    return out.found;
}

std::vector<HostCall> JniHelper::getCallHistory()
{
    // Returns a copy made under the lock, which later calls do not change.
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_history;
}

void JniHelper::clearCallHistory()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_history.clear();
}

void JniHelper::reset()
{
#ifdef DOCTOR_HAVE_JNI
    // Goes before the lock below, since dropJniCache takes the same mutex.
    dropJniCache(true);
#endif
    std::lock_guard<std::mutex> lock(s_mutex);
    s_table.clear();
    s_history.clear();
}

} // namespace engine
