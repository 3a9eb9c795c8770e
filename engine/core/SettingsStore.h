#pragma once

#include <map>
#include <string>

namespace engine {

// The durable key-value store of the game's settings, kept in one file under the writable path.
// flush() writes a temporary file beside it, syncs it, renames it over the old one and syncs the
// directory, so a kill at any moment leaves the old or the new file, never a broken one. A file that
// cannot be read back is renamed aside with a logged error and the store starts empty.
class SettingsStore {
public:
    static SettingsStore* getInstance();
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

    // Writes the store durably; false (with a logged error) when any step fails.
    bool flush();
    // The file backing the store.
    std::string getFilePath() const;

private:
    SettingsStore();
    void ensureLoaded();
    bool _loaded = false;
    std::map<std::string, std::string> _values;
};

} // namespace engine
