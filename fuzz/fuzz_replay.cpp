// Replay scripts of the desktop build.
#include "FuzzSupport.h"

#include "ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    desktop::ReplayScript script;
    std::string error;
    desktop::ReplayScript::parse(fuzzsupport::text(data, size), script, error);
    return 0;
}
