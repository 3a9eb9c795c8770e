#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Rect.h"
#include "base/Size.h"
#include "base/Vec2.h"

namespace engine {

class FileUtils;

// One frame entry of a sheet as the file gives it.
struct SheetFrame {
    std::string name;
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    std::vector<std::string> aliases;
};

// What loading a sheet yields: the texture it names and the frames that fit it, plus one line for
// each thing that went wrong (each naming the sheet, and the frame or texture).
struct SheetContents {
    std::string texturePath;
    std::vector<SheetFrame> frames;
    std::vector<std::string> errors;
};

// Reads sprite sheets in the sheet packers' property-list layout (docs/formats.md, "Sprite sheets").
// The sprite-frame cache loads sheets through it, and the asset checker reads them through it too,
// so the two cannot disagree on a file. Nothing here throws.
class SpriteSheetReader {
public:
    // Finds the texture's pixel size, or says false when the picture cannot be read.
    using TextureSize = std::function<bool(const std::string& texturePath, int& width, int& height)>;

    // `sheetPath` is a full path. False when the sheet adds nothing (unreadable, no frames dictionary,
    // unknown format, no texture, texture unreadable): `out.errors` then holds the one reason. True
    // otherwise, with every skipped frame in `out.errors`. `textureFile` replaces the sheet's own
    // texture names when given.
    static bool load(const std::string& sheetPath, const std::string& text, const std::string* textureFile,
                     const FileUtils& files, const TextureSize& textureSize, SheetContents& out);
};

} // namespace engine
