#pragma once

#include <string>

// Parses one asset file by its kind (told by its name and content) with the engine's readers and
// describes it in one line, or says precisely why it cannot be read.
class FileInspector {
public:
    // Returns true when the file reads; `line` is the summary or the error.
    static bool inspect(const std::string& path, std::string& line);
};
