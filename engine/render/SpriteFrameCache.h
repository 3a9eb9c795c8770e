#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/WorkerPool.h"

namespace engine {

class FileUtils;
class PlistValue;
class SpriteFrame;
class Texture2D;
struct SheetContents;

// Named sprite frames, mostly from sheets in the XML property-list layout that sheet packers write
// (see docs/formats.md, "Sprite sheets"). Frame names are global: a later sheet's frame replaces an
// earlier one of the same name.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Reads the sheet (through the search paths) and its texture (metadata textureFileName, relative
    // to the sheet, or realTextureFileName when that names no file; else the sheet's name with .png). A sheet
    // that cannot be read, names no usable texture or has no frames dictionary logs why and adds nothing; a
    // single bad frame entry logs its name and is skipped. Loading the same file again does nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same, with the texture named by the caller.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The sheet's frames with its texture on demand (TextureCache::addImageOnDemand): the sheet is read
    // and its PNG's header, the pixels wait until a screen makes the texture resident. A sheet already
    // preloaded is added as addSpriteFramesWithFile would.
    void addSpriteFramesWithFileOnDemand(const std::string& plist);
    // Starts reading the sheet and decoding its texture on the worker pool, so that
    // addSpriteFramesWithFile(plist) later only waits for what is left and adds the frames: the same
    // frames and the same logged errors as without it. Nothing when the sheet is loaded or on its way.
    // Search paths must not change while a sheet is on its way.
    void preloadSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFilePending(const std::string& plist) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // A sheet read and its texture decoded away from the main thread, for a caller that prepares
    // sheets inside work of its own (an armature file and its sheets): prepareSheet runs on any thread
    // (search paths unchanged meanwhile); addPreparedSheet, on the main thread, makes it count as
    // preloaded, so addSpriteFramesWithFile for it adds it without reading anything.
    struct PreparedSheet;
    static std::shared_ptr<PreparedSheet> prepareSheet(const std::string& sheetPath, const FileUtils& files);
    void addPreparedSheet(const std::string& sheetPath, std::shared_ptr<PreparedSheet> sheet);

    // The texture a loaded sheet's frames use, or null.
    Texture2D* getTextureOfSheet(const std::string& plist) const;
    // The names (aliases included) a loaded sheet added; empty when it is not loaded.
    std::vector<std::string> getSpriteFrameNamesFromFile(const std::string& plist) const;
    // Removes the frames that the file added (those since replaced by another sheet stay).
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no such frame (no log: callers that need it say so).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    struct Pending {
        WorkerPool::TaskPtr task; // null for a sheet prepared by someone else
        std::shared_ptr<PreparedSheet> sheet;
    };
    void load(const std::string& plist, const std::string* textureFile, bool onDemand = false);
    // Adds what a worker prepared; false when it must be loaded here after all.
    bool addPrepared(const std::string& sheetPath, PreparedSheet& prepared);
    void addFrames(const std::string& sheetPath, const SheetContents& contents, Texture2D* texture);
    void cancelPending();

    std::unordered_map<std::string, Pending> _pending;
    std::unordered_map<std::string, SpriteFrame*> _frames;
    struct Sheet {
        std::string texturePath;
        std::vector<std::string> frames;
    };
    // By full sheet path.
    std::unordered_map<std::string, Sheet> _sheets;
};

} // namespace engine
