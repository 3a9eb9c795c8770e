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
};

} // namespace engine
