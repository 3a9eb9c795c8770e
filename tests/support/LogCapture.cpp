/*
 * Registers a sink for the object's lifetime and stores the lines it is handed, which the query
 * methods then scan from the oldest on.
 */
#include "support/LogCapture.h"

namespace testsupport {
namespace {

// Order does not matter, and an empty list matches any text.
bool hasAll(const std::string& text, const std::vector<std::string>& parts)
{
    for (const std::string& part : parts) {
        if (text.find(part) == std::string::npos) return false;
    }
    return true;
}

} // namespace

LogCapture::LogCapture(bool quiet) : _quiet(quiet)
{
    // The sink holds `this`, so the object must stay where it is and the destructor must remove
    // the sink.
    _sink = engine::Log::addSink([this](engine::LogLevel level, const std::string& text) {
        _lines.push_back({level, text});
    });
    if (_quiet) engine::Log::setEchoToStderr(false);
}

LogCapture::~LogCapture()
{
    engine::Log::removeSink(_sink);
    if (_quiet) engine::Log::setEchoToStderr(true);
}

std::vector<std::string> LogCapture::errors() const
{
    std::vector<std::string> out;
    for (const Line& line : _lines) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

// All parts must be in one line; parts spread over two lines do not match.
bool LogCapture::contains(const std::vector<std::string>& parts) const
{
    for (const Line& line : _lines) {
        if (hasAll(line.text, parts)) return true;
    }
    return false;
}

bool LogCapture::containsError(const std::vector<std::string>& parts) const
{
    for (const Line& line : _lines) {
        if (line.level == engine::LogLevel::Error && hasAll(line.text, parts)) return true;
    }
    return false;
}

} // namespace testsupport
