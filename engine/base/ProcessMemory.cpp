#include "base/ProcessMemory.h"

#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

// A "Name:   1234 kB" line of /proc/self/status, in bytes.
size_t statusField(const char* name)
{
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return 0;
    const size_t length = std::strlen(name);
    char line[256];
    size_t bytes = 0;
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, name, length) != 0 || line[length] != ':') continue;
        unsigned long long kib = 0;
        if (std::sscanf(line + length + 1, "%llu", &kib) == 1) bytes = size_t(kib) * 1024;
        break;
    }
    std::fclose(file);
    return bytes;
}

} // namespace

size_t ProcessMemory::residentBytes()
{
    return statusField("VmRSS");
}

size_t ProcessMemory::peakResidentBytes()
{
    return statusField("VmHWM");
}

bool ProcessMemory::giveBackLargeBlocks()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc moving it; 1 MB keeps the many small blocks in the heap.
    constexpr int kLargeBlock = 1 << 20;
    return mallopt(M_MMAP_THRESHOLD, kLargeBlock) == 1;
#else
    return false;
#endif
}

} // namespace engine
