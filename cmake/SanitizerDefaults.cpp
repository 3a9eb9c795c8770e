// Linked into every program of a sanitizer build, so that running one by hand, from ctest or from a
// build step reports the same way: the leak checker reads the project's list of known leaks in the
// system's graphics and font libraries, and undefined behaviour prints where it happened. Options in
// the environment (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) still win.

extern "C" {

const char* __lsan_default_options()
{
    return "suppressions=" DOCTOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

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
