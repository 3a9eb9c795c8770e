#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Error };

// Every log line goes to stderr and to the registered sinks (tests and the replay runner read them).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void write(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void writeV(LogLevel level, const char* format, va_list args);

    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Silences stderr (sinks still get every line); tests that provoke errors use it.
    static void setEchoToStderr(bool echo);
};

// Path of a source file relative to the project root ("engine/core/Director.cpp").
const char* relativeSourcePath(const char* file);

} // namespace engine

#define ENGINE_LOG(...) ::engine::Log::write(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ::engine::Log::write(::engine::LogLevel::Error, __VA_ARGS__)

// A broken precondition: logs the message and "path function:name line:N", then execution goes on.
#define ENGINE_ASSERT(cond, msg)                                                                             \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            ::engine::Log::write(::engine::LogLevel::Error, "Assert failed: %s", (msg));                     \
            ::engine::Log::write(::engine::LogLevel::Error, "%s function:%s line:%d",                        \
                                 ::engine::relativeSourcePath(__FILE__), __func__, __LINE__);                \
        }                                                                                                    \
    } while (0)
