#include "GUI/ScreenSheets.h"

#include <algorithm>

#include "GUI/Game/TreatmentSheets.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace {

const char* const kBackground = "Picture/background.plist";
const char* const kUi = "Picture/ui.plist";
const char* const kHome = "Picture/home.plist";
const char* const kSelect = "Picture/select.plist";

const std::vector<std::string> kNone;

bool has(const std::vector<std::string>& sheets, const std::string& sheet)
{
    return std::find(sheets.begin(), sheets.end(), sheet) != sheets.end();
}

// Null for a sheet that is not loaded (a pack without it, or before the loading reached it).
engine::Texture2D* textureOf(const std::string& sheet)
{
    return engine::SpriteFrameCache::getInstance()->getTextureOfSheet(sheet);
}

} // namespace

const std::vector<std::string>& ScreenSheets::managed()
{
    static const std::vector<std::string> sheets = [] {
        std::vector<std::string> all = {kBackground, kUi, kHome, kSelect};
        for (const std::string& sheet : TreatmentSheets::files()) all.push_back(sheet);
        return all;
    }();
    return sheets;
}

const std::vector<std::string>& ScreenSheets::shownBy(ESceneID scene)
{
    static const std::vector<std::string> logo = {kBackground};
    static const std::vector<std::string> home = {kHome};
    // The good job over the selection draws from ui.
    static const std::vector<std::string> select = {kSelect, kUi};
    static const std::vector<std::string> game = {kUi};
    switch (scene) {
    case SCENE_ID_LOGO:
        return logo;
    case SCENE_ID_HOME:
        return home;
    case SCENE_ID_SELECT:
        return select;
    case SCENE_ID_GAME:
        return game;
    default:
        return kNone;
    }
}

const std::vector<std::string>& ScreenSheets::keptBy(ESceneID scene)
{
    // The start button leads to the selection.
    static const std::vector<std::string> home = {kUi, kSelect};
    switch (scene) {
    case SCENE_ID_LOGO:
        // The loading screen reads them all.
        return managed();
    case SCENE_ID_HOME:
        return home;
    case SCENE_ID_GAME:
        return TreatmentSheets::files();
    default:
        return kNone;
    }
}

void ScreenSheets::enter(ESceneID scene)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::vector<std::string>& shown = shownBy(scene);
    const std::vector<std::string>& kept = keptBy(scene);
    for (const std::string& sheet : managed()) {
        if (!has(shown, sheet) && !has(kept, sheet)) cache->releaseToOnDemand(textureOf(sheet));
    }
    prepare(scene);
    for (const std::string& sheet : shown) {
        engine::Texture2D* texture = textureOf(sheet);
        if (texture && texture->isOnDemand()) cache->makeResident(texture);
    }
}

void ScreenSheets::prepare(ESceneID scene)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& sheet : shownBy(scene)) cache->prefetch(textureOf(sheet));
}
