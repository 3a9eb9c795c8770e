#pragma once

#include <string>

#include "anim/ArmatureData.h"

namespace engine {

// Parses our skeletal-animation export (JSON) into armature records. On failure returns false and
// puts a precise reason ("armature 'Role0' bone 'arm': parent 'body2' is not an earlier bone") in
// `error`; nothing of a broken file is kept.
class ArmatureFileReader {
public:
    static bool read(const std::string& text, const std::string& fileName, ArmatureFileData& out,
                     std::string& error);
};

} // namespace engine
