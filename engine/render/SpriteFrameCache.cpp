/*
 * Keeps sprite frames by name and records, for each resolved sheet path, the names the sheet
 * brought in and its texture path. A sheet is either read directly by load, or prepared ahead into
 * a PreparedSheet that waits in _pending until load takes it over. Both ways end in addFrames.
 * _frames holds one reference for each name, and a path present in _sheets turns further loads of
 * that sheet into no-ops.
 */
#include "render/SpriteFrameCache.h"

#include <iterator>

#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteSheetReader.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {
namespace {

SpriteFrameCache* g_instance = nullptr;

} // namespace

// A sheet read and its texture decoded on a worker, waiting for the main thread.
struct SpriteFrameCache::PreparedSheet {
    bool textRead = false;
    bool loaded = false;
    SheetContents contents;
    DecodedPicture picture;
    // Set once the reader has asked for the texture, even if decoding then failed. addPrepared can
    // so tell a bad picture, which it passes on to be logged, from a sheet that never got as far
    // as its texture.
    bool textureTried = false;

    void prepare(const std::string& sheetPath, const FileUtils& files)
    {
        std::string text;
        textRead = FileUtils::readFile(sheetPath, text);
        if (!textRead) return;
        // The reader needs the texture's size. Here it comes from the decoded picture, so no
        // Texture2D has to be created on the worker.
        const SpriteSheetReader::TextureSize textureSize = [this](const std::string& path, int& w, int& h) {
            textureTried = true;
            if (!Image::decodeFile(path, picture)) return false;
            w = picture.width;
            h = picture.height;
            return true;
        };
        loaded = SpriteSheetReader::load(sheetPath, text, nullptr, files, textureSize, contents);
    }
};

std::shared_ptr<SpriteFrameCache::PreparedSheet> SpriteFrameCache::prepareSheet(const std::string& sheetPath,
                                                                                const FileUtils& files)
{
    auto sheet = std::make_shared<PreparedSheet>();
    sheet->prepare(sheetPath, files);
    return sheet;
}

// The key must be the full path that load resolves a name to, or load will not find the entry. The
// sheet is already complete, so the entry has no task, which is why load and cancelPending check
// for one.
void SpriteFrameCache::addPreparedSheet(const std::string& sheetPath, std::shared_ptr<PreparedSheet> sheet)
{
    if (!sheet || _sheets.count(sheetPath) || _pending.count(sheetPath)) return;
    Pending pending;
    pending.sheet = std::move(sheet);
    _pending.emplace(sheetPath, std::move(pending));
}

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache()
{
    removeSpriteFrames();
}

void SpriteFrameCache::cancelPending()
{
    // Workers read the search paths: none may still run once the caller may change or free them.
    for (auto& entry : _pending) {
        if (entry.second.task) entry.second.task->cancel();
    }
    _pending.clear();
}

void SpriteFrameCache::preloadSpriteFramesWithFile(const std::string& plist)
{
    const FileUtils* files = FileUtils::getInstance();
    const std::string sheetPath = files->fullPathForFilename(plist);
    if (sheetPath.empty() || _sheets.count(sheetPath) || _pending.count(sheetPath)) return;
    Pending pending;
    pending.sheet = std::make_shared<PreparedSheet>();
    // The job shares ownership of the prepared sheet, so the memory it writes to stays valid even
    // if the _pending entry is erased first.
    pending.task = WorkerPool::getInstance()->submit(
        [prepared = pending.sheet, sheetPath, files] { prepared->prepare(sheetPath, *files); });
    _pending.emplace(sheetPath, std::move(pending));
}

// Pending means not yet taken over by load: this stays true after the worker has finished.
bool SpriteFrameCache::isSpriteFramesWithFilePending(const std::string& plist) const
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return _pending.count(full.empty() ? plist : full) != 0;
}

Texture2D* SpriteFrameCache::getTextureOfSheet(const std::string& plist) const
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // If the name no longer resolves, it is looked up as it stands, so a sheet can still be found
    // by its full path after its file has gone.
    auto it = _sheets.find(full.empty() ? plist : full);
    if (it == _sheets.end()) return nullptr;
    return TextureCache::getInstance()->getTextureForKey(it->second.texturePath);
}

// True means the matter is settled, including a failure that was logged here; false tells load to
// go on with a plain read.
bool SpriteFrameCache::addPrepared(const std::string& sheetPath, PreparedSheet& prepared)
{
    TextureCache* textures = TextureCache::getInstance();
    const SheetContents& contents = prepared.contents;
    // The texture may have come into the cache meanwhile; then its picture was never needed, and a
    // read that failed on the worker is tried again here as a plain load would.
    Texture2D* cached =
        contents.texturePath.empty() ? nullptr : textures->getTextureForKey(contents.texturePath);
    if (!prepared.textRead || (cached && !prepared.loaded)) return false;
    Texture2D* texture = cached;
    if (!texture && prepared.textureTried) {
        texture = textures->addImage(std::move(prepared.picture), contents.texturePath); // logs a bad picture
    }
    for (const std::string& error : contents.errors) ENGINE_LOG_ERROR("SpriteFrameCache: %s", error.c_str());
    if (!prepared.loaded || !texture) return true;
    // Reached only with a parsed sheet and a texture, either found in the cache or just made from
    // the worker's picture.
    addFrames(sheetPath, contents, texture);
    return true;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    load(plist, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    load(plist, &textureFile);
}

void SpriteFrameCache::addSpriteFramesWithFileOnDemand(const std::string& plist)
{
    load(plist, nullptr, true);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return _sheets.count(full.empty() ? plist : full) != 0;
}

void SpriteFrameCache::load(const std::string& plist, const std::string* textureFile, bool onDemand)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string sheetPath = files->fullPathForFilename(plist);
    if (sheetPath.empty()) {
        ENGINE_LOG_ERROR("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return;
    }
    if (_sheets.count(sheetPath)) return;
    if (auto pending = _pending.find(sheetPath); pending != _pending.end()) {
        // The entry leaves the map before the wait, so the sheet no longer counts as pending
        // whatever the outcome.
        const Pending prepared = std::move(pending->second);
        _pending.erase(pending);
        if (prepared.task) prepared.task->wait();
        // The worker read the sheet without a texture override, so its result is dropped when the
        // caller names a texture. Once a prepared result is accepted, onDemand plays no part.
        if (!textureFile && addPrepared(sheetPath, *prepared.sheet)) return;
    }

    Texture2D* texture = nullptr;
    // The reader asks for a size, and answering it loads the texture. The pointer is kept in the
    // local variable so that addFrames uses the same object.
    const SpriteSheetReader::TextureSize textureSize = [&texture, onDemand](const std::string& path, int& w,
                                                                            int& h) {
        TextureCache* textures = TextureCache::getInstance();
        texture = onDemand ? textures->addImageOnDemand(path) : textures->addImage(path);
        if (!texture) return false;
        w = texture->getPixelsWide();
        h = texture->getPixelsHigh();
        return true;
    };
    SheetContents contents;
    const bool loaded = SpriteSheetReader::load(sheetPath, files->getStringFromFile(sheetPath), textureFile,
                                                *files, textureSize, contents);
    for (const std::string& error : contents.errors) ENGINE_LOG_ERROR("SpriteFrameCache: %s", error.c_str());
    if (!loaded) return;
    addFrames(sheetPath, contents, texture);
}

// Aliases share one frame object: a frame with two aliases gives three names in _frames and three
// references to a single SpriteFrame. All three are listed in the sheet, so that removal by file
// finds them.
void SpriteFrameCache::addFrames(const std::string& sheetPath, const SheetContents& contents,
                                 Texture2D* texture)
{
    Sheet sheet;
    sheet.texturePath = contents.texturePath;
    for (const SheetFrame& f : contents.frames) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.original);
        addSpriteFrame(frame, f.name);
        sheet.frames.push_back(f.name);
        for (const std::string& alias : f.aliases) {
            addSpriteFrame(frame, alias);
            sheet.frames.push_back(alias);
        }
    }
    _sheets[sheetPath] = std::move(sheet);
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNamesFromFile(const std::string& plist) const
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = _sheets.find(full.empty() ? plist : full);
    return it == _sheets.end() ? std::vector<std::string>() : it->second.frames;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = _sheets.find(full.empty() ? plist : full);
    if (it == _sheets.end()) return;
    // Only frames still from this sheet's texture: a later sheet may have replaced some names.
    for (const std::string& name : it->second.frames) {
        auto frame = _frames.find(name);
        if (frame == _frames.end() || frame->second->getTexture()->getPath() != it->second.texturePath)
            continue;
        // This gives back only the cache's reference for the name, so a frame retained elsewhere
        // stays usable.
        frame->second->release();
        _frames.erase(frame);
    }
    _sheets.erase(it);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame || name.empty()) return;
    // Retain comes before the release below: if the same frame is added again under its name and
    // only the cache holds it, releasing first would destroy it.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
}

// The pointer is borrowed: a caller that keeps it beyond the cache's own reference must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the frame.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
    // A sheet counts as loaded only while all its frames are here: otherwise loading it again
    // would do nothing and the dropped frames would stay missing.
    for (auto sheet = _sheets.begin(); sheet != _sheets.end();) {
        bool complete = true;
        for (const std::string& name : sheet->second.frames) {
            if (!_frames.count(name)) {
                complete = false;
                break;
            }
        }
        // Only the sheet's record is dropped. Its surviving frames stay, and the next load
        // replaces them with new objects under the same names. erase returns the next element, so
        // the loop advances either way.
        sheet = complete ? std::next(sheet) : _sheets.erase(sheet);
    }
}

void SpriteFrameCache::removeSpriteFrames()
{
    // Prepared sheets are discarded as well, so a later load has to read them again. The
    // destructor relies on this call to cancel outstanding tasks.
    cancelPending();
    for (auto& entry : _frames) entry.second->release();
    _frames.clear();
    _sheets.clear();
}

} // namespace engine
