/*
 * Formats log lines and hands them to stderr and the registered sinks. The sink list, the next id
 * and the echo flag share one state behind a mutex; writeV takes a snapshot under the lock and
 * does its output after releasing it.
 */
#include "base/Log.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#ifndef DOCTOR_SOURCE_ROOT_LEN
#define DOCTOR_SOURCE_ROOT_LEN 0
#endif

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
};

LogState& state()
{
    // Built on first use, so static initialisers can already log.
    static LogState s;
    return s;
}

const char* levelTag(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

} // namespace

void Log::write(LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeV(level, format, args);
    va_end(args);
}

void Log::writeV(LogLevel level, const char* format, va_list args)
{
    // The arguments are walked twice, to measure and then to print, and a va_list serves for one
    // walk.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A failed format returns a negative count and gives an empty line.
    std::string line(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    if (needed > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);

    LogState& s = state();
    // Sinks run from this copy with the mutex free, so one may log or remove itself without
    // deadlocking.
    std::vector<Sink> sinks;
    bool echo;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        echo = s.echo;
        sinks.reserve(s.sinks.size());
        for (auto& entry : s.sinks) sinks.push_back(entry.second);
    }
    if (echo) std::fprintf(stderr, "[%s] %s\n", levelTag(level), line.c_str());
    for (auto& sink : sinks) sink(level, line);
}

int Log::addSink(Sink sink)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if (it->first == id) {
            s.sinks.erase(it);
            return;
        }
    }
}

void Log::setEchoToStderr(bool echo)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

const char* relativeSourcePath(const char* file)
{
    const size_t rootLen = DOCTOR_SOURCE_ROOT_LEN;
    // Cuts by length without comparing the prefix; a root length of 0 leaves the path whole.
    if (rootLen > 0 && std::strlen(file) > rootLen) return file + rootLen;
    return file;
}

} // namespace engine
