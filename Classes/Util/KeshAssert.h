#pragma once

#include <string>

#include "base/Log.h"

namespace kesh {

// The game's source path as its error lines name it: from "Classes/" on, without the extension
// ("Classes/Entity/Item").
std::string gameSourcePath(const char* file);

} // namespace kesh

// A broken precondition in game code: logs the message and "path function:name line:N" in the
// engine's assertion format, then execution goes on.
#define KESH_ASSERT(cond, msg)                                                                               \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::engine::Log::write(::engine::LogLevel::Error, "Assert failed: %s", (msg));                     \
            ::engine::Log::write(::engine::LogLevel::Error, "%s function:%s line:%d",                        \
                                 ::kesh::gameSourcePath(__FILE__).c_str(), __func__, __LINE__);              \
        }                                                                                                    \
    } while (0)
