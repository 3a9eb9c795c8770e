#include "GUI/ScreenSheets.h"

#include <algorithm>

#include "GUI/Game/TreatmentSheets.h"
#include "core/Scheduler.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Node.h"

namespace {

const char* const kBackground = "Picture/background.plist";
const char* const kUi = "Picture/ui.plist";
const char* const kHome = "Picture/home.plist";
const char* const kSelect = "Picture/select.plist";
const char* const kMiniCommon = "Minigames/Common/MiniCommon.plist";

const char* const kBringBackKey = "bringBackTreatmentSheets";
const char* const kGiveBackKey = "giveBackTreatmentSheets";
const char* const kUploadAheadKey = "uploadTreatmentSheetsAhead";
// The decodes started as the screen opens get a head start on the uploads.
constexpr float kBringBackDelay = 0.25f;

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

// Out, or on its way back in bands.
engine::Texture2D* releasedTexture(const std::string& sheet)
{
    engine::Texture2D* texture = textureOf(sheet);
    return texture && (texture->isOnDemand() || texture->isUploadUnfinished()) ? texture : nullptr;
}

// The treatment's sheets still out, largest first: they come back in that order, so the decoded
// copies waiting beside the uploads are the small ones once most of the rest is resident.
std::vector<engine::Texture2D*> outForTreatmentLargestFirst()
{
    std::vector<engine::Texture2D*> out;
    for (const std::string& sheet : ScreenSheets::releasedByMiniGames()) {
        if (engine::Texture2D* texture = releasedTexture(sheet)) out.push_back(texture);
    }
    auto pixels = [](const engine::Texture2D* t) {
        return size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh());
    };
    std::stable_sort(
        out.begin(), out.end(),
        [&pixels](const engine::Texture2D* a, const engine::Texture2D* b) { return pixels(a) > pixels(b); });
    return out;
}

// Starts decoding the next few to come back: each decoded copy costs the sheet's size again until it
// is uploaded. Started twice is started once.
void prefetchForTreatment()
{
    const std::vector<engine::Texture2D*> out = outForTreatmentLargestFirst();
    for (size_t i = 0; i < out.size() && i < size_t(TreatmentSheets::kDecodedAhead); ++i)
        engine::TextureCache::getInstance()->prefetch(out[i]);
}

// Sends the next of the treatment's sheets still out to the loader, largest first, at most
// kDecodedAhead of them under way at a time (each holds its decoded copy until its upload ends). False
// once all are sent, or where uploads stay on the main thread.
bool uploadNextAheadForTreatment()
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    int underWay = 0;
    bool left = false;
    for (engine::Texture2D* texture : outForTreatmentLargestFirst()) {
        // One being sent in bands goes on its own schedule.
        if (texture->isUploadUnfinished()) continue;
        if (cache->isPrefetched(texture)) {
            if (!cache->isPrefetchDone(texture)) ++underWay;
            continue;
        }
        if (underWay >= TreatmentSheets::kDecodedAhead) {
            left = true;
            continue;
        }
        if (!cache->uploadAhead(texture)) return false;
        ++underWay;
    }
    return left;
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
        if (texture && (texture->isOnDemand() || texture->isUploadUnfinished())) cache->makeResident(texture);
    }
}

void ScreenSheets::prepare(ESceneID scene)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& sheet : shownBy(scene)) cache->prefetch(textureOf(sheet));
}

const std::vector<std::string>& ScreenSheets::releasedByMiniGames()
{
    static const std::vector<std::string> sheets = [] {
        std::vector<std::string> all = shownBy(SCENE_ID_GAME);
        for (const std::string& sheet : keptBy(SCENE_ID_GAME)) {
            if (sheet != kMiniCommon && !has(all, sheet)) all.push_back(sheet);
        }
        return all;
    }();
    return sheets;
}

void ScreenSheets::enterMiniGame()
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& sheet : releasedByMiniGames()) cache->releaseToOnDemand(textureOf(sheet));
}

void ScreenSheets::enterMiniGame(engine::Node* screen)
{
    if (!screen) return;
    auto giveBackOne = [] {
        for (const std::string& sheet : releasedByMiniGames()) {
            engine::Texture2D* texture = textureOf(sheet);
            if (texture && !texture->isOnDemand() &&
                engine::TextureCache::getInstance()->releaseToOnDemand(texture))
                return true;
        }
        return false;
    };
    // From the screen's next frame: its first one builds it.
    screen->unschedule(kGiveBackKey);
    screen->schedule(
        [screen, giveBackOne](float) {
            if (!giveBackOne()) screen->unschedule(kGiveBackKey);
        },
        0.f, kGiveBackKey);
}

bool ScreenSheets::makeNextResidentForTreatment()
{
    const std::vector<engine::Texture2D*> out = outForTreatmentLargestFirst();
    if (out.empty()) return false;
    engine::Texture2D* next = out.front();
    engine::TextureCache::getInstance()->makeResidentByRows(
        next, TreatmentSheets::rowsPerFrame(next->getPixelsWide()));
    if (!next->isUploadUnfinished()) prefetchForTreatment();
    return true;
}

void ScreenSheets::bringBackForTreatment(engine::Node* screen)
{
    if (!screen) return;
    prefetchForTreatment();
    uploadAheadForTreatment(screen);
    screen->unschedule(kBringBackKey);
    screen->schedule(
        [screen](float) {
            if (!makeNextResidentForTreatment()) screen->unschedule(kBringBackKey);
        },
        0.f, engine::Scheduler::REPEAT_FOREVER, kBringBackDelay, kBringBackKey);
}

void ScreenSheets::uploadAheadForTreatment(engine::Node* screen)
{
    if (!screen) return;
    // From the screen's next frame: its first one builds it.
    screen->unschedule(kUploadAheadKey);
    screen->schedule(
        [screen](float) {
            if (!uploadNextAheadForTreatment()) screen->unschedule(kUploadAheadKey);
        },
        0.f, kUploadAheadKey);
}

void ScreenSheets::makeResidentForTreatment()
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Wanted now: what is left is decoded side by side rather than one after the other.
    for (const std::string& sheet : releasedByMiniGames()) cache->prefetch(releasedTexture(sheet));
    for (const std::string& sheet : releasedByMiniGames()) {
        if (engine::Texture2D* texture = releasedTexture(sheet)) cache->makeResident(texture);
    }
}
