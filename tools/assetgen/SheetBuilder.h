#pragma once

#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

class PackWriter;

using Painter = std::function<void(Canvas&)>;

// One picture to draw: its name (a sprite-frame name inside a sheet, or a file path for a loose picture),
// its size in pixels and the code that draws it.
struct PictureSpec {
    std::string name;
    int width = 0;
    int height = 0;
    Painter paint;
};

// Collects frames, packs them on shelves into one texture and writes the texture (PNG) and the XML
// property list of the well-known sheet-packer layout (format 2: frame, offset, rotated, sourceColorRect,
// sourceSize; metadata with textureFileName) next to it.
class SheetBuilder {
public:
    // plistPath is relative to the pack root, for example "Picture/home.plist".
    explicit SheetBuilder(std::string plistPath);

    const std::string& plistPath() const { return plistPath_; }
    std::string texturePath() const;

    void add(std::string name, int width, int height, Painter paint);
    const std::vector<PictureSpec>& frames() const { return frames_; }
    bool contains(const std::string& name) const;

    bool write(PackWriter& pack) const;

    // Draws one loose picture into its own PNG file.
    static bool writePicture(PackWriter& pack, const PictureSpec& spec);

private:
    std::string plistPath_;
    std::vector<PictureSpec> frames_;
};
