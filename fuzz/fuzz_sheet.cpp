// Sprite sheets through the reader the frame cache and the checker share; the texture is a made-up
// 256 x 256 whatever the sheet names.
#include "FuzzSupport.h"

#include "core/FileUtils.h"
#include "render/SpriteSheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    const engine::SpriteSheetReader::TextureSize textureSize = [](const std::string&, int& w, int& h) {
        w = h = 256;
        return true;
    };
    // An absolute texture name skips the lookup beside the sheet; either way a name must resolve, so
    // the sheet's own folder is one that exists.
    engine::SheetContents contents;
    engine::SpriteSheetReader::load("/tmp/fuzz.plist", fuzzsupport::text(data, size), nullptr,
                                    *engine::FileUtils::getInstance(), textureSize, contents);
    return 0;
}
