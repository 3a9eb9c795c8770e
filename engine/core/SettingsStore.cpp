/*
 * Keeps settings as strings in a sorted map, loaded from one file on first access and written back
 * whole by flush(). Setters turn a value into text, change memory only and set `_dirty`; getters
 * parse that text on each call and fall back to the default when it does not fit. A save goes to a
 * temporary file that replaces the real one by rename. The file ends with an entry count and a
 * checksum; one that fails to load is moved aside and the store starts empty.
 */
#include "core/SettingsStore.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"
#include "base/ReadGuard.h"
#include "core/FileUtils.h"

namespace engine {
namespace {

SettingsStore* g_instance = nullptr;

// Written by serialize() and demanded by parse(): after a change here, files saved earlier are
// rejected and moved aside.
constexpr const char* HEADER = "doctor-settings 1";

// Mixes in one byte at a time by xor and multiplication, wrapping at 64 bits. Both constants are
// part of the file format, since changing either makes files saved earlier fail their checksum.
uint64_t fnv1a(const char* data, size_t size)
{
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Keys and values may hold any byte: '%', '=', and control characters are written as %XX.
std::string escape(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative, count
    // as control characters and index `hex` below zero.
    for (unsigned char c : text) {
        // Escaping '=' leaves the first raw '=' of a line as the separator, and escaping the
        // newline keeps an entry on one line. The value "x=y" becomes "x%3Dy", as '=' is 0x3D and
        // gives hex[3] and hex[13].
        if (c == '%' || c == '=' || c < 0x20 || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Accepts upper case only, which is what escape() writes; -1 marks any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses escape(). Returns false when a '%' is not followed by two hex digits, and `out` then
// holds what was decoded up to there.
bool unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // Both digits must exist: "%41" passes at i = 0 because 2 < 3, "%4" fails because 2 >= 2.
        if (i + 2 >= text.size()) return false;
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

// write() until everything is out, retrying interrupted and short writes.
bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Gives "/a" for "/a/b", "/" for "/b" and "." for a bare name, so flush() has a directory to open
// and sync in each case.
std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool exists(const std::string& path)
{
    struct stat info {};
    // lstat does not follow links, so a link to nowhere counts as existing and moveAside will not
    // rename over it.
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

SettingsStore* SettingsStore::getInstance()
{
    if (!g_instance) g_instance = new SettingsStore();
    return g_instance;
}

void SettingsStore::destroyInstance()
{
    // Changes not flushed yet are written here; when nothing changed, the file is left untouched.
    if (g_instance && g_instance->_dirty) g_instance->flush();
    delete g_instance;
    g_instance = nullptr;
}

SettingsStore::SettingsStore() = default;

std::string SettingsStore::getFilePath() const
{
    // Loading fixes the path for the life of the store. Before that it is worked out on each call,
    // without triggering a load.
    if (_loaded) return _path;
    return FileUtils::getInstance()->getWritablePath() + FILE_NAME;
}

// ---- format ----

std::string SettingsStore::serialize(const std::map<std::string, std::string>& values)
{
    // An empty map still gives a valid file: the header line, then an end line with count 0. The
    // map is sorted, so equal settings give equal bytes.
    std::string body = HEADER;
    body += '\n';
    for (const auto& entry : values) {
        body += escape(entry.first);
        body += '=';
        body += escape(entry.second);
        body += '\n';
    }
    char trailer[64];
    // The hash is taken before the trailer is appended, so it covers the header and the entries
    // with their newlines. The zero padding matters, because parse() insists on 16 digits.
    std::snprintf(trailer, sizeof trailer, "end %zu %016" PRIx64 "\n", values.size(),
                  fnv1a(body.data(), body.size()));
    return body + trailer;
}

// Checks the frame first (final newline, end line, checksum) and only then reads the lines. On
// failure `why` holds the reason for the log, and `values` may be partly filled, so the caller has
// to clear it.
bool SettingsStore::parse(const std::string& text, std::map<std::string, std::string>& values,
                          std::string& why)
{
    return readGuarded(why, [&]() -> bool {
        values.clear();
        // The trailer is the last line: "end <count> <hash of everything before it>".
        if (text.empty() || text.back() != '\n') {
            why = "it does not end with a complete line";
            return false;
        }
        // The search starts before the final newline, at size - 2, to find the one that ends the
        // body.
        const size_t trailerStart = text.rfind('\n', text.size() - 2);
        if (trailerStart == std::string::npos) {
            why = "it has no end line";
            return false;
        }
        const std::string trailer = text.substr(trailerStart + 1, text.size() - trailerStart - 2);
        size_t count = 0;
        char hashText[17] = {};
        char extra = 0;
        // The %c is there to match nothing: a result of 3 means that text follows the 16 digits,
        // and the length check refuses fewer than 16.
        if (std::sscanf(trailer.c_str(), "end %zu %16[0-9a-f]%c", &count, hashText, &extra) != 2 ||
            std::strlen(hashText) != 16) {
            why = "its end line is missing or malformed";
            return false;
        }
        // Counts the newline in front of the end line, so the same bytes are hashed as in
        // serialize().
        const size_t bodySize = trailerStart + 1;
        char expected[17];
        std::snprintf(expected, sizeof expected, "%016" PRIx64, fnv1a(text.data(), bodySize));
        if (std::strcmp(expected, hashText) != 0) {
            why = "its checksum does not match";
            return false;
        }
        const std::string body = text.substr(0, bodySize);
        size_t pos = 0;
        size_t lineNo = 0;
        while (pos < body.size()) {
            // The body ends with a newline, so this search cannot fail.
            const size_t end = body.find('\n', pos);
            const std::string line = body.substr(pos, end - pos);
            pos = end + 1;
            ++lineNo;
            if (lineNo == 1) {
                if (line != HEADER) {
                    why = "its first line is not \"" + std::string(HEADER) + "\"";
                    return false;
                }
                continue;
            }
            const size_t eq = line.find('=');
            std::string key;
            std::string value;
            // An empty key is refused, as in set(), while an empty value is allowed. The split is
            // at the first '=', since escape() leaves none in a key.
            if (eq == std::string::npos || eq == 0 || !unescape(line.substr(0, eq), key) ||
                !unescape(line.substr(eq + 1), value)) {
                why = "line " + std::to_string(lineNo) + " is not an entry";
                return false;
            }
            // serialize() writes from a map and cannot repeat a key, so a repeat means the file
            // did not come from it.
            if (!values.emplace(std::move(key), std::move(value)).second) {
                why = "line " + std::to_string(lineNo) + " repeats a key";
                return false;
            }
        }
        if (lineNo == 0) {
            why = "it has no header";
            return false;
        }
        if (values.size() != count) {
            why = "it holds " + std::to_string(values.size()) + " entries, its end line says " +
                  std::to_string(count);
            return false;
        }
        return true;
    });
}

// ---- loading ----

void SettingsStore::ensureLoaded()
{
    if (_loaded) return;
    // Set before the work, so that a failed load is not tried again on the next access: the store
    // carries on empty.
    _loaded = true;
    _path = FileUtils::getInstance()->getWritablePath() + FILE_NAME;
    _values.clear();

    // A temporary file is what a kill during a flush leaves; the real file is intact. Anything else
    // there (a directory, a pipe) would make every save fail, so it is moved aside, kept for a look.
    const std::string temporary = _path + ".tmp";
    struct stat leftover {};
    if (::lstat(temporary.c_str(), &leftover) == 0) {
        // For a link, unlink removes the link itself and not the file it points to.
        if (S_ISREG(leftover.st_mode) || S_ISLNK(leftover.st_mode)) {
            ::unlink(temporary.c_str());
        } else {
            moveAside(temporary, "it is not a plain file and would stop every save");
        }
    }

    const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is normal and is not logged. After any other error the file is moved
        // aside, so that the next save does not overwrite settings that may still be of use.
        if (errno == ENOENT) return; // first run
        keepCorruptFileAside(std::string("it cannot be opened: ") + std::strerror(errno));
        return;
    }
    std::string text;
    char buffer[16384];
    bool readFailed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            readFailed = true;
            break;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (readFailed) {
        keepCorruptFileAside(std::string("it cannot be read: ") + std::strerror(errno));
        return;
    }
    std::string why;
    if (!parse(text, _values, why)) {
        // parse() may have stored entries before it failed, and part of a file must not pass for
        // the settings.
        _values.clear();
        keepCorruptFileAside(why);
    }
}

void SettingsStore::keepCorruptFileAside(const std::string& why)
{
    // Keep the bad file for inspection and start empty; the first flush then writes a fresh file.
    moveAside(_path, why);
}

// Renames `path` to the first free name among ".corrupt-1" to ".corrupt-999", so earlier copies
// are kept. Failure is only logged, and the callers go on either way.
void SettingsStore::moveAside(const std::string& path, const std::string& why)
{
    const bool settings = path == _path;
    const char* after = settings ? "starting with empty settings" : "saving goes on without it";
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        if (exists(aside)) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            ENGINE_LOG_ERROR("SettingsStore: %s \"%s\" is unusable (%s); kept as \"%s\", %s",
                             settings ? "settings file" : "temporary path", path.c_str(), why.c_str(),
                             aside.c_str(), after);
        } else {
            ENGINE_LOG_ERROR(
                "SettingsStore: %s \"%s\" is unusable (%s) and cannot be renamed to \"%s\": %s; %s",
                settings ? "settings file" : "temporary path", path.c_str(), why.c_str(), aside.c_str(),
                std::strerror(errno),
                settings ? "starting with empty settings, the next save replaces it"
                         : "saving will fail until it is removed");
        }
        // Only the first free name is tried; a failed rename is not repeated with the next number.
        return;
    }
    ENGINE_LOG_ERROR("SettingsStore: %s \"%s\" is unusable (%s) and too many corrupt copies exist; %s",
                     settings ? "settings file" : "temporary path", path.c_str(), why.c_str(),
                     settings ? "starting with empty settings, the next save replaces it"
                              : "saving will fail until it is removed");
}

// ---- typed access ----

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue)
{
    ensureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    // Reads values stored as integers too: "2" is true and "0" is false. For "0.5" the parse stops
    // at the '.', so the default is returned.
    char* end = nullptr;
    const long number = std::strtol(it->second.c_str(), &end, 10);
    // On an empty string strtol also ends at '\0', hence the separate test.
    if (!it->second.empty() && *end == '\0') return number != 0;
    return defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue)
{
    ensureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const char* text = it->second.c_str();
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would spoil the test below.
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    if (*text != '\0' && *end == '\0' && errno == 0 && number >= INT32_MIN && number <= INT32_MAX)
        return static_cast<int>(number);
    if (it->second == "true") return 1;
    if (it->second == "false") return 0;
    // Values stored as floats are cut toward zero: "2.75" gives 2. "3000000000" is out of int
    // range in both attempts and gives the default, and so does NaN, which fails both comparisons.
    const double real = std::strtod(text, &end);
    if (*text != '\0' && *end == '\0' && real >= INT32_MIN && real <= INT32_MAX)
        return static_cast<int>(real);
    return defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue)
{
    ensureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const char* text = it->second.c_str();
    char* end = nullptr;
    const float number = std::strtof(text, &end);
    // setFloatForKey can store an infinity or NaN as text; this test makes them read back as the
    // default.
    if (*text != '\0' && *end == '\0' && std::isfinite(number)) return number;
    if (it->second == "true") return 1.f;
    if (it->second == "false") return 0.f;
    return defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    ensureLoaded();
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void SettingsStore::set(const std::string& key, std::string value)
{
    ENGINE_ASSERT(!key.empty(), "SettingsStore: empty key");
    if (key.empty()) return;
    ensureLoaded();
    auto it = _values.find(key);
    // Storing an equal value leaves `_dirty` alone, so it causes no write in destroyInstance().
    if (it != _values.end() && it->second == value) return;
    _values[key] = std::move(value);
    _dirty = true;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value)
{
    set(key, value ? "true" : "false");
}

void SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    set(key, std::to_string(value));
}

void SettingsStore::setFloatForKey(const std::string& key, float value)
{
    char text[32];
    // Nine significant digits are enough to read the same float back: 0.1f is stored as
    // "0.100000001".
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    set(key, text);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value)
{
    set(key, value);
}

bool SettingsStore::hasKey(const std::string& key)
{
    ensureLoaded();
    return _values.count(key) != 0;
}

void SettingsStore::deleteValueForKey(const std::string& key)
{
    ensureLoaded();
    // Deleting a key that is not there changes nothing and needs no save.
    if (_values.erase(key) != 0) _dirty = true;
}

// ---- durable write ----

bool SettingsStore::flush()
{
    // Without loading first, an early flush would replace the existing file with an empty map. It
    // also sets `_path`.
    ensureLoaded();
    const std::string directory = directoryOf(_path);
    if (!FileUtils::getInstance()->createDirectory(directory)) {
        ENGINE_LOG_ERROR("SettingsStore: flush failed: no directory \"%s\" for the settings",
                         directory.c_str());
        return false;
    }
    // Placed next to the real file, because rename cannot move a file across file systems.
    const std::string temporary = _path + ".tmp";
    const std::string text = serialize(_values);

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ENGINE_LOG_ERROR("SettingsStore: flush failed: cannot create \"%s\": %s", temporary.c_str(),
                         std::strerror(errno));
        return false;
    }
    if (!writeAll(fd, text)) {
        // Logged before the clean-up, since close and unlink may change errno.
        ENGINE_LOG_ERROR("SettingsStore: flush failed: cannot write \"%s\": %s", temporary.c_str(),
                         std::strerror(errno));
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the real
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        ENGINE_LOG_ERROR("SettingsStore: flush failed: cannot sync \"%s\": %s", temporary.c_str(),
                         std::strerror(errno));
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // Some file systems report a failed write only at close, so this result decides about the
    // rename too.
    if (::close(fd) != 0) {
        ENGINE_LOG_ERROR("SettingsStore: flush failed: cannot close \"%s\": %s", temporary.c_str(),
                         std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // Replaces the old file in one step. Until this succeeds the previous settings are untouched,
    // so the failures above lose nothing already saved.
    if (::rename(temporary.c_str(), _path.c_str()) != 0) {
        ENGINE_LOG_ERROR("SettingsStore: flush failed: cannot rename \"%s\" to \"%s\": %s", temporary.c_str(),
                         _path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new file is already in place. A failure still returns false and leaves
    // `_dirty` as it was, so pending changes are written again in destroyInstance().
    if (dirFd < 0) {
        ENGINE_LOG_ERROR("SettingsStore: flush failed: cannot open directory \"%s\": %s", directory.c_str(),
                         std::strerror(errno));
        return false;
    }
    const bool synced = ::fsync(dirFd) == 0;
    // Kept now, because close() may change errno before the message is built.
    const int syncError = errno;
    ::close(dirFd);
    if (!synced) {
        ENGINE_LOG_ERROR("SettingsStore: flush failed: cannot sync directory \"%s\": %s", directory.c_str(),
                         std::strerror(syncError));
        return false;
    }
    _dirty = false;
    return true;
}

} // namespace engine
