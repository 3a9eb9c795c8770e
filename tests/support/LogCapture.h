#pragma once

#include <string>
#include <vector>

#include "base/Log.h"

namespace testsupport {

// Collects every log line written while it lives. With `quiet`, stderr echo is off meanwhile, for
// tests that provoke errors on purpose (the lines still reach the capture).
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return _lines; }
    // Error lines only.
    std::vector<std::string> errors() const;
    // True when some line contains every one of `parts`.
    bool contains(const std::vector<std::string>& parts) const;
    bool containsError(const std::vector<std::string>& parts) const;
    void clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _sink;
    bool _quiet;
};

} // namespace testsupport
