/*
 * Registers the armatures of export files by name and loads the sprite sheets they need.
 * preloadArmatureFileInfo can read and parse a file on a worker ahead of time, writing only into
 * its Prepared record. addArmatureFileInfo takes that result or does the work itself, then loads
 * the sheets and fills the two tables. _files maps each registered file to the armature names it
 * brought in, which removal goes by; _armatures maps names to the shared records that armatures
 * are built from.
 */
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

// An armature file read and its sheets prepared on a worker.
struct ArmatureDataManager::Prepared {
    // The flags tell failures apart: without textRead the file is read again later, while textRead
    // without parsed means error holds the reader's message.
    bool textRead = false;
    bool parsed = false;
    std::string error;
    ArmatureFileData data;
    std::vector<std::pair<std::string, std::shared_ptr<SpriteFrameCache::PreparedSheet>>>
        sheets; // by full path
};

ArmatureDataManager::~ArmatureDataManager()
{
    // Workers read the search paths: none may run once they can change.
    for (auto& entry : _pending) entry.second.first->cancel();
}

void ArmatureDataManager::preloadArmatureFileInfo(const std::string& file)
{
    if (_files.count(file) || _pending.count(file)) return;
    const FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(file);
    // Silent here: addArmatureFileInfo logs a file it cannot find once it is really asked for.
    if (fullPath.empty()) return;
    // Shared by the task and _pending, so the record outlives whichever lets go first.
    auto prepared = std::make_shared<Prepared>();
    WorkerPool::TaskPtr task = WorkerPool::getInstance()->submit([prepared, file, fullPath, files] {
        std::string text;
        prepared->textRead = FileUtils::readFile(fullPath, text);
        if (!prepared->textRead) return;
        prepared->parsed = ArmatureFileReader::read(text, file, prepared->data, prepared->error);
        if (!prepared->parsed) return;
        for (const std::string& sheet : prepared->data.sheets) {
            const std::string sheetPath = files->fullPathForFilename(sheet);
            if (!sheetPath.empty())
                prepared->sheets.emplace_back(sheetPath, SpriteFrameCache::prepareSheet(sheetPath, *files));
        }
    });
    _pending.emplace(file, std::make_pair(std::move(task), std::move(prepared)));
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file)
{
    if (_files.count(file)) return true;
    FileUtils* files = FileUtils::getInstance();
    ArmatureFileData data;
    std::string error;
    bool parsed = false;
    bool read = false;
    if (auto pending = _pending.find(file); pending != _pending.end()) {
        // Moved out before the erase destroys the entry. A preload is used up once taken: after a
        // parse error, a later call reads the file afresh.
        const auto prepared = std::move(pending->second);
        _pending.erase(pending);
        // The worker fills the record until its task ends, so nothing in it may be read before
        // this wait.
        prepared.first->wait();
        Prepared& ready = *prepared.second;
        if (ready.textRead) {
            read = true;
            parsed = ready.parsed;
            error = ready.error;
            data = std::move(ready.data);
            // The sheets count as preloaded: loadSheet below adds them without reading anything.
            for (auto& sheet : ready.sheets)
                SpriteFrameCache::getInstance()->addPreparedSheet(sheet.first, std::move(sheet.second));
        }
    }
    // Taken without a preload, and also when the worker could not read the text. A preloaded text
    // that failed to parse is not retried.
    if (!read) {
        const std::optional<std::string> text = files->readString(file);
        if (!text) {
            ENGINE_LOG_ERROR("ArmatureDataManager: armature file '%s' not found", file.c_str());
            return false;
        }
        parsed = ArmatureFileReader::read(*text, file, data, error);
    }
    if (!parsed) {
        ENGINE_LOG_ERROR("ArmatureDataManager: %s: %s", file.c_str(), error.c_str());
        return false;
    }
    // A sheet that cannot be found is logged and skipped, and the armatures are registered all the
    // same.
    for (const std::string& sheet : data.sheets) loadSheet(sheet, file);
    // Takes only names this file itself registers. If another file already holds hero and this one
    // brings hero and orc, the list is just orc, and removing this file leaves hero in place. The
    // entry exists even with no names, so the file still counts as registered.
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
    // Only the armature records are dropped; the file's sheets are not unloaded here.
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
    // Replaces a record of the same name, where addArmatureFileInfo keeps the first, and leaves
    // _files alone.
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
