#include "GUI/Game/TreatmentSheets.h"

#include <algorithm>

#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace {

engine::Texture2D* onDemandTexture(const std::string& sheet)
{
    engine::Texture2D* texture = engine::SpriteFrameCache::getInstance()->getTextureOfSheet(sheet);
    return texture && texture->isOnDemand() ? texture : nullptr;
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
    for (const std::string& sheet : files())
        engine::TextureCache::getInstance()->prefetch(onDemandTexture(sheet));
}

bool TreatmentSheets::makeNextResident()
{
    for (const std::string& sheet : files()) {
        if (engine::Texture2D* texture = onDemandTexture(sheet)) {
            engine::TextureCache::getInstance()->makeResident(texture);
            return true;
        }
    }
    return false;
}

void TreatmentSheets::makeAllResident()
{
    for (const std::string& sheet : files())
        engine::TextureCache::getInstance()->makeResident(onDemandTexture(sheet));
}
