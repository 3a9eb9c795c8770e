#pragma once

#include "SheetBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PackWriter;

// Every picture of the pack: the sprite sheets (by plist path) with their frames, and the loose picture
// files. Layouts ask it for picture sizes; the preload list is the sheets marked for loading.
class PictureBook {
public:
    PictureBook();

    SheetBuilder& sheet(const std::string& plistPath, bool preload);
    void loose(const std::string& path, int width, int height, Painter paint);

    // Size of a frame (any sheet) or loose file; {0, 0} when unknown.
    std::pair<int, int> size(const std::string& name) const;
    bool hasFrame(const std::string& name) const;
    bool hasFile(const std::string& path) const;

    const std::vector<std::string>& preloadSheets() const { return preload_; }
    std::vector<const SheetBuilder*> sheets() const;
    const std::vector<PictureSpec>& looseFiles() const { return loose_; }

    // Draws and writes everything, spreading the work over threads.
    void write(PackWriter& pack, unsigned threads) const;

private:
    void buildInterface();
    void buildTreatment();
    void buildPatients();
    void buildDecorations();
    void buildMiniGames();
    void buildArmaturePictures();

    std::vector<std::unique_ptr<SheetBuilder>> sheets_;
    std::vector<std::string> preload_;
    std::vector<PictureSpec> loose_;
};
