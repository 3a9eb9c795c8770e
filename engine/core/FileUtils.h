#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds asset files through ordered search paths and owns the writable path.
// A relative name is tried under each search path in order; an absolute path is used as it is.
// Relative search paths (and, without any search path, relative names) resolve under the resource
// root when one is set, else under the working directory.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const;

    // The asset pack's root directory ("" for the working directory); kept with a trailing '/'.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }

    // The full path of an existing file, or "" (no log) when it is found nowhere.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    // Whole-file reads; a missing file reads as empty and logs an error naming it.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    // A whole file at a full path without search paths or logging, so safe on any thread; false with
    // the reason in `error`.
    static bool readFile(const std::string& fullPath, std::vector<uint8_t>& out,
                         std::string* error = nullptr);
    static bool readFile(const std::string& fullPath, std::string& out, std::string* error = nullptr);
    // The whole file, or nothing when it is found nowhere (not logged: the caller names what it
    // missed) or cannot be read (logged). An empty file is an empty text, not nothing.
    std::optional<std::string> readString(const std::string& filename) const;
    std::optional<std::vector<uint8_t>> readData(const std::string& filename) const;
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    // Creates every missing level of `path`.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& fullPath) const;

    // Directory for files the game writes; always ends with '/' and is created on first use.
    // Desktop default: $XDG_DATA_HOME/doctor/ or ~/.local/share/doctor/.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const;

private:
    FileUtils();
    // `path` as it is when absolute, else under the resource root.
    std::string underResourceRoot(const std::string& path) const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable bool _writablePathReady = false;
};

} // namespace engine
