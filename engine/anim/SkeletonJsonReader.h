#pragma once

#include <string>

#include "anim/SkeletonData.h"

namespace engine {

// Parses a skeleton JSON file. On failure returns false with a precise reason in `error`.
class SkeletonJsonReader {
public:
    static bool read(const std::string& text, SkeletonData& out, std::string& error);
};

} // namespace engine
