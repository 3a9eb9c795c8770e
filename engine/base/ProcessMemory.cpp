#include "base/ProcessMemory.h"

#include <algorithm>
#include <atomic>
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

// The highest of the high-water marks that resetPeak cleared.
std::atomic<size_t> s_earlierPeak{0};

} // namespace

size_t ProcessMemory::residentBytes()
{
    return statusField("VmRSS");
}

size_t ProcessMemory::peakResidentBytes()
{
    return std::max(s_earlierPeak.load(), statusField("VmHWM"));
}

bool ProcessMemory::resetPeak()
{
    const size_t peak = statusField("VmHWM");
    size_t earlier = s_earlierPeak.load();
    while (peak > earlier && !s_earlierPeak.compare_exchange_weak(earlier, peak)) {
    }
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file) return false;
    // "5" clears only the high-water mark, nothing of the page tables.
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

size_t ProcessMemory::peakSinceReset()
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
