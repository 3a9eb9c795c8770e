#include "GUI/LogoForm.h"

#include <algorithm>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "GUI/Game/TreatmentSheets.h"
#include "GUI/HomeForm.h"
#include "Util/KeshAssert.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "core/Director.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

namespace {

const char* const kBackgroundSheet = "Picture/background.plist";
const char* const kLogoFrame = "logo.jpg";
const char* const kLoadAnimationFile = "Ani/LoadAnimation/LoadAnimation.ExportJson";
const char* const kLoadAnimation = "LoadAnimation";
const char* const kLoadingMovement = "Ani_loading";

const char* const kLoadingKey = "updateLoading";
const char* const kGoHomeKey = "goHome";
const char* const kHomeAnimationsKey = "homeAnimations";
constexpr float kLoadingInterval = 0.05f;
constexpr float kHomeDelay = 2.f;

} // namespace

LogoForm::LogoForm() : Form(WINDOW_ID_LOGO)
{
    const rapidjson::Value& gather = ConfigDataCenter::getInstance()->gather();
    KESH_ASSERT(gather.IsArray(), "Config/gather.json is not a list of sheets");
    if (!gather.IsArray()) return;
    for (const rapidjson::Value& entry : gather.GetArray()) {
        // Every entry names its sheet; one that does not is skipped rather than loaded as "".
        if (entry.IsObject() && entry.HasMember("File") && entry["File"].IsString()) {
            sheetList.emplace_back(entry["File"].GetString());
        } else {
            KESH_ASSERT(false, "Config/gather.json has an entry without a \"File\" string");
        }
    }
}

LogoForm::~LogoForm() = default;

bool LogoForm::init()
{
    if (!Form::init()) return false;

    const engine::Size win = engine::Director::getInstance()->getVisibleSize();

    // The logo's own sheet is needed at once, before any tick.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBackgroundSheet);
    if (engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName(kLogoFrame)) {
        logo->setName("Image_logo");
        logo->setPosition(win.width / 2.f, win.height / 2.f);
        logo->setScale(SCALE_W, SCALE_H);
        addChild(logo, 0);
    } else {
        KESH_ASSERT(false, "the logo frame \"logo.jpg\" is missing from Picture/background.plist");
    }

    // The first sheets start reading and decoding now on the worker threads; each tick then only
    // waits for its own sheet if that is not ready yet, uploads it and starts the next one. The
    // treatment's sheets are only registered: their pixels wait for its loading cover.
    decodeAhead();

    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kLoadAnimationFile);
    if (engine::Armature* loading = engine::Armature::create(kLoadAnimation)) {
        loading->setName(kLoadAnimation);
        loading->setPosition(win.width * 0.5f, win.height * 0.28f);
        addChild(loading, 2);
        loading->getAnimation()->play(kLoadingMovement);
    } else {
        KESH_ASSERT(false, "the loading animation could not be created");
    }

    schedule([this](float dt) { updateLoading(dt); }, kLoadingInterval, kLoadingKey);
    return true;
}

void LogoForm::updateLoading(float)
{
    const size_t count = sheetList.size();
    if (loadedCount < count) {
        loadPlist(sheetList[loadedCount]);
        return;
    }
    if (loadedCount == count) {
        // One idle tick after the last sheet, so its frame is drawn before the player is built.
        ++loadedCount;
        return;
    }
    ++loadedCount;
    unschedule(kLoadingKey);
    schedule([this](float dt) { goHome(dt); }, kHomeDelay, kGoHomeKey);
    EntityMgr::getInstance()->createPlayer();
    // The home screen's animations are read meanwhile and registered half way through the wait, so
    // that its first frame only builds it.
    HomeForm::preloadAnimations();
    scheduleOnce([](float) { HomeForm::loadAnimations(); }, kHomeDelay / 2.f, kHomeAnimationsKey);
}

void LogoForm::loadPlist(std::string file)
{
    // A sheet the cache cannot read is reported by the cache; loading goes on all the same.
    if (TreatmentSheets::contains(file)) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileOnDemand(file);
    } else {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file);
    }
    // Uploaded now, so that no later screen pays for it on its first frame and the decoded copy goes.
    engine::TextureCache::getInstance()->uploadAll();
    ++loadedCount;
    decodeAhead();
}

void LogoForm::decodeAhead()
{
    uint32_t ahead = 0;
    for (uint32_t i = loadedCount; i < decodedUpTo; ++i) {
        if (!TreatmentSheets::contains(sheetList[i])) ++ahead;
    }
    decodedUpTo = std::max(decodedUpTo, loadedCount);
    while (ahead < kDecodedAhead && decodedUpTo < sheetList.size()) {
        const std::string& sheet = sheetList[decodedUpTo++];
        if (TreatmentSheets::contains(sheet)) continue;
        engine::SpriteFrameCache::getInstance()->preloadSpriteFramesWithFile(sheet);
        ++ahead;
    }
}

void LogoForm::goHome(float)
{
    unschedule(kGoHomeKey);
    Morvel::getInstance()->onStatusChanged(SCENE_ID_HOME);
}
