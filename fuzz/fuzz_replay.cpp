// Replay scripts of the desktop build, read as a script in the seeds' folder: its includes may reach
// the seed scripts there and nothing outside it.
#include "FuzzSupport.h"

#include "ReplayScript.h"

#ifndef REPLAY_SEEDS_DIR
#define REPLAY_SEEDS_DIR "corpus/replay"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    desktop::ReplayScript script;
    std::string error;
    desktop::ReplayScript::parse(fuzzsupport::text(data, size), REPLAY_SEEDS_DIR "/input.replay",
                                 REPLAY_SEEDS_DIR, script, error);
    return 0;
}
