/*
 * Resolves asset names to full paths, reads whole files, and writes files and directories through
 * C and POSIX calls. Reads by name first look the name up under the search paths and resource
 * root, while readFile, the write calls and removeFile take their path as given. Paths are joined
 * by plain concatenation, so the stored root and search paths are either empty or end in a slash.
 * The directory of the writable path is created when getWritablePath is called, not when the path
 * is set.
 */
#include "core/FileUtils.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"

namespace engine {
namespace {

FileUtils* g_instance = nullptr;

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string withTrailingSlash(const std::string& path)
{
    // An empty path stays empty: adding a slash would turn "relative to here" into the filesystem
    // root.
    if (path.empty() || path.back() == '/') return path;
    return path + '/';
}

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a file passes, while a directory of the same name
    // does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Desktop default: $XDG_DATA_HOME/doctor or ~/.local/share/doctor, else the working directory.
std::string defaultWritablePath()
{
    // A variable that is set but empty is treated like an unset one and falls through to the next
    // choice.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return withTrailingSlash(data) + "doctor/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return withTrailingSlash(home) + ".local/share/doctor/";
    return "./";
}

// Fails with the errno of a file that did not open, or with 0 for one that did not read to its end.
template <class Container> bool readQuietly(const std::string& path, Container& out, int& failure)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // Saved at once, since later library calls may overwrite errno before the message is
        // built.
        failure = errno;
        return false;
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        failure = 0;
        // Drops the part already read, so a caller does not take a truncated file for a whole one.
        out.clear();
        return false;
    }
    return true;
}

std::string readFailure(const std::string& name, int failure)
{
    if (failure == 0) return "error reading \"" + name + "\"";
    return "cannot open \"" + name + "\": " + std::strerror(failure);
}

template <class Container> bool readWhole(const std::string& name, const std::string& path, Container& out)
{
    int failure = 0;
    if (readQuietly(path, out, failure)) return true;
    // Logs the name the caller asked for rather than the resolved path.
    ENGINE_LOG_ERROR("FileUtils: %s", readFailure(name, failure).c_str());
    return false;
}

bool writeWhole(const void* data, size_t size, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        ENGINE_LOG_ERROR("FileUtils: cannot create \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // With nothing to write, fwrite is skipped and the data pointer is not used; opening the file
    // has already created or emptied it.
    const bool wrote = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Buffered bytes may reach the disk only on close, so a full disk can show up here even after
    // fwrite took everything. The file is closed whether or not the write succeeded.
    const bool closed = std::fclose(file) == 0;
    if (!wrote || !closed) {
        ENGINE_LOG_ERROR("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

FileUtils* FileUtils::getInstance()
{
    if (!g_instance) g_instance = new FileUtils();
    return g_instance;
}

void FileUtils::destroyInstance()
{
    delete g_instance;
    // Cleared so that the next getInstance builds a new object, with default writable path and no
    // search paths.
    g_instance = nullptr;
}

FileUtils::FileUtils() : _writablePath(defaultWritablePath())
{
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    const std::string normalized = withTrailingSlash(path);
    for (const std::string& existing : _searchPaths) {
        // Compared after normalizing, so "img" and "img/" are the same entry. A path already
        // listed keeps its place, even when `front` is set.
        if (existing == normalized) return;
    }
    if (front)
        _searchPaths.insert(_searchPaths.begin(), normalized);
    else
        _searchPaths.push_back(normalized);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    _searchPaths.clear();
    for (const std::string& path : paths) addSearchPath(path);
}

const std::vector<std::string>& FileUtils::getSearchPaths() const
{
    return _searchPaths;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path)
{
    // Anchored once, at the working directory of the moment: search paths are resolved under the
    // root, and a root that stayed relative would be applied to them twice.
    std::string root = path;
    // With working directory "/home/app", "assets" becomes "/home/app/assets/". An empty root is
    // left empty and keeps meaning the working directory.
    if (!root.empty() && !isAbsolute(root)) {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd)) root = withTrailingSlash(cwd) + root;
    }
    _resourceRoot = withTrailingSlash(root);
}

std::string FileUtils::underResourceRoot(const std::string& path) const
{
    return isAbsolute(path) ? path : _resourceRoot + path;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) return "";
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : "";
    // Without search paths a name is taken relative to the resource root (or working directory).
    if (_searchPaths.empty()) {
        std::string candidate = underResourceRoot(filename);
        return isRegularFile(candidate) ? candidate : "";
    }
    // The first match wins, so order decides between files of the same name. With root "/data/"
    // and search path "img/", "a.png" is tried as "/data/img/a.png"; an absolute search path
    // ignores the root.
    for (const std::string& dir : _searchPaths) {
        // Resolved at lookup time, so the root may be set before or after the paths are added.
        std::string candidate = underResourceRoot(dir) + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    std::string out;
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        ENGINE_LOG_ERROR("FileUtils: file not found: \"%s\"", filename.c_str());
        return out;
    }
    readWhole(filename, path, out);
    return out;
}

bool FileUtils::readFile(const std::string& fullPath, std::vector<uint8_t>& out, std::string* error)
{
    // readQuietly appends to the container, so earlier contents must go first.
    out.clear();
    int failure = 0;
    if (readQuietly(fullPath, out, failure)) return true;
    if (error) *error = readFailure(fullPath, failure);
    return false;
}

bool FileUtils::readFile(const std::string& fullPath, std::string& out, std::string* error)
{
    out.clear();
    int failure = 0;
    if (readQuietly(fullPath, out, failure)) return true;
    if (error) *error = readFailure(fullPath, failure);
    return false;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const
{
    std::vector<uint8_t> out;
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        ENGINE_LOG_ERROR("FileUtils: file not found: \"%s\"", filename.c_str());
        return out;
    }
    readWhole(filename, path, out);
    return out;
}

std::optional<std::string> FileUtils::readString(const std::string& filename) const
{
    const std::string path = fullPathForFilename(filename);
    std::string out;
    // An empty path means the lookup failed and returns before any logging; readWhole logs its own
    // failures.
    if (path.empty() || !readWhole(filename, path, out)) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> FileUtils::readData(const std::string& filename) const
{
    const std::string path = fullPathForFilename(filename);
    std::vector<uint8_t> out;
    if (path.empty() || !readWhole(filename, path, out)) return std::nullopt;
    return out;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const
{
    return writeWhole(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const
{
    return writeWhole(data.data(), data.size(), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const
{
    if (path.empty()) return false;
    if (isDirectoryExist(path)) return true;
    // Create every missing level, from the top down.
    std::string partial;
    size_t pos = 0;
    // Each pass extends the prefix to the next slash: "/a/b" gives "", "/a", then "/a/b". The
    // empty prefix before a leading slash is skipped.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        partial = path.substr(0, next);
        pos = next + 1;
        if (partial.empty() || isDirectoryExist(partial)) continue;
        // EEXIST is tolerated because something else may have created the level after the check
        // above.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            ENGINE_LOG_ERROR("FileUtils: cannot create directory \"%s\": %s", partial.c_str(),
                             std::strerror(errno));
            return false;
        }
    }
    // Checked again at the end, since EEXIST is also reported when a plain file has that name.
    return isDirectoryExist(path);
}

bool FileUtils::removeFile(const std::string& fullPath) const
{
    if (::unlink(fullPath.c_str()) != 0) {
        ENGINE_LOG_ERROR("FileUtils: cannot remove \"%s\": %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void FileUtils::setWritablePath(const std::string& path)
{
    _writablePath = withTrailingSlash(path.empty() ? std::string("./") : path);
    // Makes the next getWritablePath create the new directory.
    _writablePathReady = false;
}

const std::string& FileUtils::getWritablePath() const
{
    // The flag is set only on success, so a failed creation is tried again on the next call; the
    // path is returned either way.
    if (!_writablePathReady) _writablePathReady = createDirectory(_writablePath);
    return _writablePath;
}

} // namespace engine
