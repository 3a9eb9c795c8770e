#pragma once

#include <map>
#include <string>

namespace engine {

// The durable key-value store of the game's settings, kept in one file ("settings.txt") under the
// writable path; setters change memory only, flush() makes the change durable.
// flush() writes a temporary file beside it, syncs it, renames it over the old one and syncs the
// directory, so a kill at any moment leaves the old or the new file, never a broken one. A file that
// cannot be read back is renamed aside ("settings.txt.corrupt-<n>") with a logged error and the store
// starts empty.
class SettingsStore {
public:
    static constexpr const char* FILE_NAME = "settings.txt";

    static SettingsStore* getInstance();
    // Flushes unsaved changes, then drops the store; the next getInstance reads the file again.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes the store durably; false (with a logged error) when any step fails. Unsaved changes
    // stay pending, so the next flush tries again.
    bool flush();
    // The file backing the store.
    std::string getFilePath() const;

    // The file's text for a set of values, and the reverse (false when the text is not a whole,
    // intact store). Public so the format can be tested and benchmarked on its own.
    static std::string serialize(const std::map<std::string, std::string>& values);
    static bool parse(const std::string& text, std::map<std::string, std::string>& values, std::string& why);

private:
    SettingsStore();
    void ensureLoaded();
    void set(const std::string& key, std::string value);
    void keepCorruptFileAside(const std::string& why);
    // Renames `path` to the first free "<path>.corrupt-<n>", logging why.
    void moveAside(const std::string& path, const std::string& why);

    bool _loaded = false;
    bool _dirty = false;
    std::string _path;
    std::map<std::string, std::string> _values;
};

} // namespace engine
