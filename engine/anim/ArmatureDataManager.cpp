#include "anim/ArmatureDataManager.h"

#include "anim/ArmatureFileReader.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/SpriteFrameCache.h"

namespace engine {

namespace {
ArmatureDataManager* s_instance = nullptr;
}

ArmatureDataManager* ArmatureDataManager::getInstance()
{
    if (!s_instance) s_instance = new ArmatureDataManager();
    return s_instance;
}

void ArmatureDataManager::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file)
{
    if (_files.count(file)) return true;
    const std::optional<std::string> text = FileUtils::getInstance()->readString(file);
    if (!text) {
        ENGINE_LOG_ERROR("ArmatureDataManager: armature file '%s' not found", file.c_str());
        return false;
    }
    ArmatureFileData data;
    std::string error;
    if (!ArmatureFileReader::read(*text, file, data, error)) {
        ENGINE_LOG_ERROR("ArmatureDataManager: %s: %s", file.c_str(), error.c_str());
        return false;
    }
    for (const std::string& sheet : data.sheets) loadSheet(sheet, file);
    std::vector<std::string>& names = _files[file];
    for (auto& armature : data.armatures) {
        auto existing = _armatures.find(armature->name);
        if (existing != _armatures.end()) {
            ENGINE_LOG_ERROR("ArmatureDataManager: %s: armature '%s' is already registered by '%s'; ignored",
                             file.c_str(), armature->name.c_str(), existing->second->sourceFile.c_str());
            continue;
        }
        names.push_back(armature->name);
        _armatures.emplace(armature->name, std::move(armature));
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file)
{
    auto it = _files.find(file);
    if (it == _files.end()) return;
    for (const std::string& name : it->second) _armatures.erase(name);
    _files.erase(it);
}

bool ArmatureDataManager::isFileRegistered(const std::string& file) const
{
    return _files.count(file) != 0;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const
{
    auto it = _armatures.find(name);
    return it != _armatures.end() ? it->second : nullptr;
}

void ArmatureDataManager::addArmatureData(std::shared_ptr<const ArmatureData> data)
{
    if (!data) return;
    _armatures[data->name] = std::move(data);
}

void ArmatureDataManager::removeArmatureData(const std::string& name)
{
    _armatures.erase(name);
}

void ArmatureDataManager::loadSheet(const std::string& sheet, const std::string& file)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (frames->isSpriteFramesWithFileLoaded(sheet)) return;
    if (!FileUtils::getInstance()->isFileExist(sheet)) {
        ENGINE_LOG_ERROR("ArmatureDataManager: %s: sheet '%s' not found", file.c_str(), sheet.c_str());
        return;
    }
    frames->addSpriteFramesWithFile(sheet);
}

} // namespace engine
