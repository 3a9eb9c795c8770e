#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "anim/ArmatureData.h"

// Reads asset files with the engine's own readers and answers the checker's questions about them.
// Every reader reports a precise reason on failure; nothing here throws.
class AssetReaders {
public:
    explicit AssetReaders(std::string packRoot);

    std::string path(const std::string& relative) const { return root_ + "/" + relative; }
    bool exists(const std::string& relative) const;
    bool readText(const std::string& relative, std::string& text, std::string& error) const;

    // Sprite sheet, read by the engine's sheet reader: the frame names it loads (aliases included);
    // false with the first of its errors when it loads nothing or skips a frame. Needs the search
    // paths of an EngineSession for textures not beside the sheet.
    bool readSheet(const std::string& relative, std::vector<std::string>& frames, std::string& error) const;
    bool readArmatureFile(const std::string& relative, engine::ArmatureFileData& out, std::string& error);
    bool readPicture(const std::string& relative, int& width, int& height, std::string& error) const;
    bool readSound(const std::string& relative, double& seconds, std::string& error) const;
    bool readSkeleton(const std::string& relative, std::set<std::string>& animations,
                      std::set<std::string>& events, std::string& error) const;
    bool readAtlas(const std::string& relative, std::vector<std::string>& pages, size_t& regions,
                   std::string& error) const;

    // Cached armature files by path (the checker asks many animation records about the same file).
    const engine::ArmatureFileData* armatureFile(const std::string& relative, std::string& error);

private:
    std::string root_;
    std::map<std::string, std::unique_ptr<engine::ArmatureFileData>> armatures_;
    std::map<std::string, std::string> armatureErrors_;
};
