// Linked into every program of a sanitizer build, so that running one by hand, from ctest or from a
// build step reports the same way: the leak checker reads the project's list of known leaks in the
// system's graphics and font libraries and does not crash on a guess of its own (below), and undefined
// behaviour prints where it happened. Options in the environment (ASAN_OPTIONS, LSAN_OPTIONS,
// UBSAN_OPTIONS, TSAN_OPTIONS) still win.

extern "C" {

const char* __lsan_default_options()
{
    return "suppressions=" DOCTOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// The address sanitizer watches __tls_get_addr so that the leak checker can scan the thread-local
// blocks of libraries loaded at run time. To find where such a block starts it guesses at a header
// glibc 2.19 put in front of it, and takes any block whose address ends in 0x010 within its page for
// one. Today's glibc allocates those blocks with malloc, so the guess reads the allocator's own chunk
// header as a range and the leak check at exit crashes on it ("Tracer caught signal 11", "DTLS ... at
// 0x0000000036b2-0x0018..."), failing a program whose tests all passed. Whether it happens depends only
// on where the GL driver's block lands on the heap, so it comes and goes with the test name, the
// arguments and the order of tests. Without the hook the blocks are still scanned: they are heap
// chunks reachable from each thread's descriptor.
const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

#ifdef DOCTOR_TSAN_SUPPRESSIONS
// The thread sanitizer build: races reported inside system libraries built without it (their own
// atomics and locks are invisible to it) are listed in the project's suppressions; ours still fail.
const char* __tsan_default_options()
{
    return "suppressions=" DOCTOR_TSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif

// Libraries loaded at run time stay loaded until exit. The GL driver is unloaded when the last EGL
// display goes, taking with it the names of the frames that allocated its process-long state; the leak
// report then shows "<unknown module>" and no suppression can match. Kept loaded, its memory stays
// reachable from its own globals and nothing is reported. The program exports this symbol (see the
// CMake option), so it comes before the C library's for every library that calls dlclose.
int dlclose(void* /*handle*/)
{
    return 0;
}

} // extern "C"
