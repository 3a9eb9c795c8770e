#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

// Writes files below the pack root, creating folders as needed, and remembers every path written so that
// the generator can verify the pack against the manifest at the end. Safe to use from several threads.
class PackWriter {
public:
    explicit PackWriter(std::string root);

    const std::string& root() const { return root_; }
    std::string fullPath(const std::string& relative) const;

    bool writeBytes(const std::string& relative, const void* data, size_t size);
    bool writeText(const std::string& relative, const std::string& text);
    // Makes the folder of a file that a library (Cairo) is about to write itself.
    bool prepareFile(const std::string& relative);
    void noteWritten(const std::string& relative);

    bool has(const std::string& relative) const;
    std::vector<std::string> written() const;

    void fail(const std::string& message);
    std::vector<std::string> errors() const;

private:
    std::string root_;
    mutable std::mutex mutex_;
    std::set<std::string> written_;
    std::vector<std::string> errors_;
};
