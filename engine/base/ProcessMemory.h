#pragma once

#include <cstddef>

namespace engine {

// How much memory the process holds, as the system counts it (resident pages). Zero where the system
// does not say.
class ProcessMemory {
public:
    static size_t residentBytes();
    // The highest resident size the process has had so far.
    static size_t peakResidentBytes();
    // Starts a new stretch whose peak peakSinceReset reports (Linux resets its high-water mark to the
    // present size), so that one frame's or one screen's peak can be read; peakResidentBytes still
    // reports the whole process's. False where the system does not allow it: peakSinceReset then is
    // the whole process's peak.
    static bool resetPeak();
    static size_t peakSinceReset();
    // Large blocks (decoded pictures, the GL driver's texture copies) get pages of their own that go
    // back to the system when freed. glibc otherwise raises its threshold to the largest block freed so
    // far, serves the next pictures from the heap and keeps their holes resident for good: a relaunch
    // in the same process then grows by the size of every sheet. False where the allocator has no such
    // setting (not glibc, or a sanitizer's allocator).
    static bool giveBackLargeBlocks();
};

} // namespace engine
