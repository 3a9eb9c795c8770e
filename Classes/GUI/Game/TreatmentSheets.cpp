/*
 * Brings a fixed list of sheets into texture memory, a band of rows at a time or all at once.
 * onDemandTexture is the filter the passes share: it yields a texture only while that sheet has
 * work left, so no separate progress is kept and the passes can be repeated or mixed.
 */
#include "GUI/Game/TreatmentSheets.h"

#include <algorithm>

#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace {

// A sheet still to be made resident: on demand, or with rows left to send.
engine::Texture2D* onDemandTexture(const std::string& sheet)
{
    engine::Texture2D* texture = engine::SpriteFrameCache::getInstance()->getTextureOfSheet(sheet);
    return texture && (texture->isOnDemand() || texture->isUploadUnfinished()) ? texture : nullptr;
}

} // namespace

const std::vector<std::string>& TreatmentSheets::files()
{
    static const std::vector<std::string> sheets = {
        "Picture/game.plist",  "Picture/tools.plist", "Picture/spots.plist",
        "Picture/roles.plist", "Picture/deco.plist",  "Minigames/Common/MiniCommon.plist",
    };
    return sheets;
}

bool TreatmentSheets::contains(const std::string& sheet)
{
    const std::vector<std::string>& sheets = files();
    return std::find(sheets.begin(), sheets.end(), sheet) != sheets.end();
}

void TreatmentSheets::prefetch()
{
    int ahead = 0;
    for (const std::string& sheet : files()) {
        engine::Texture2D* texture = onDemandTexture(sheet);
        if (!texture) continue;
        // Started twice is started once.
        engine::TextureCache::getInstance()->prefetch(texture);
        if (++ahead == kDecodedAhead) return;
    }
}

int TreatmentSheets::rowsPerFrame(int width)
{
    // At four bytes a pixel a sheet 2048 wide gets 4194304 / 8192 = 512 rows. The inner max avoids
    // dividing by zero; the outer one keeps a very wide sheet advancing.
    return std::max(1, int(kBytesPerFrame / (size_t(std::max(width, 1)) * 4)));
}

bool TreatmentSheets::makeNextResident()
{
    for (const std::string& sheet : files()) {
        if (engine::Texture2D* texture = onDemandTexture(sheet)) {
            engine::TextureCache::getInstance()->makeResidentByRows(texture,
                                                                    rowsPerFrame(texture->getPixelsWide()));
            // A finished sheet drops out of the filter, which frees a place for the next one to be
            // decoded. The call that finishes the last sheet still returns true; false comes one
            // call later.
            if (!texture->isUploadUnfinished()) prefetch();
            return true;
        }
    }
    return false;
}

void TreatmentSheets::makeAllResident()
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // What is left is wanted now: decoded side by side rather than one after the other.
    for (const std::string& sheet : files()) cache->prefetch(onDemandTexture(sheet));
    for (const std::string& sheet : files()) cache->makeResident(onDemandTexture(sheet));
}
