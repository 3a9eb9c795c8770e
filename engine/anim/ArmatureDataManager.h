#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/ArmatureData.h"
#include "core/WorkerPool.h"

namespace engine {

// Registry of skeletal-animation export files and the armatures they define. A file is read once,
// however often it is registered; armatures are then created by name.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Reads `file` (through the search paths) unless it is registered already and loads its sheets
    // into the sprite-frame cache. False, with a logged reason, when the file is missing or broken.
    bool addArmatureFileInfo(const std::string& file);
    // Starts reading `file` and preparing its sheets (read, textures decoded) on the worker pool;
    // addArmatureFileInfo(file) later waits only for what is left and registers the same armatures
    // with the same logged errors. Nothing when it is registered, on its way, or not found.
    void preloadArmatureFileInfo(const std::string& file);
    // Forgets the armatures of `file`; armatures already created keep working.
    void removeArmatureFileInfo(const std::string& file);
    bool isFileRegistered(const std::string& file) const;
    // Being read ahead (preloadArmatureFileInfo) and not registered yet.
    bool isFilePending(const std::string& file) const { return _pending.count(file) != 0; }

    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    // Registers armature records made in code (tests, tools); replaces one of the same name.
    void addArmatureData(std::shared_ptr<const ArmatureData> data);
    void removeArmatureData(const std::string& name);

private:
    struct Prepared;
    ArmatureDataManager() = default;
    ~ArmatureDataManager();
    void loadSheet(const std::string& sheet, const std::string& file);
    std::map<std::string, std::vector<std::string>> _files; // file -> its armature names
    std::map<std::string, std::shared_ptr<const ArmatureData>> _armatures;
    std::map<std::string, std::pair<WorkerPool::TaskPtr, std::shared_ptr<Prepared>>> _pending; // by file
};

} // namespace engine
