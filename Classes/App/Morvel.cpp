#include "App/Morvel.h"

#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "GUI/Game/GameScene.h"
#include "GUI/HomeScene.h"
#include "GUI/LogoScene.h"
#include "GUI/SelectScene.h"
#include "anim/ArmatureDataManager.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

Morvel::Morvel() = default;

Morvel::~Morvel()
{
    // The game's managers first (the player's lists before the documents they were read from),
    // then the engine's shared services.
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    SoundManage::destroyInstance();
    SaveManage::destroyInstance();

    engine::ArmatureDataManager::destroyInstance();
    // Frames hold their textures, so they go first.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Director::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::NotificationCenter::destroyInstance();
}

void Morvel::onGameInit()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* path : {"UI", "Config", "Picture"}) files->addSearchPath(path);

    // Only the first run turns sound on, so a player's later choice survives restarts.
    SaveManage* saves = SaveManage::getInstance();
    if (!saves->getBoolSave(IS_GAME_INIT, false)) {
        saves->setBoolSave(IS_SOUND_ON, true);
        saves->setBoolSave(IS_GAME_INIT, true);
    }

    startLogoScene();
}

void Morvel::onStartGame()
{
    startLogoScene();
}

void Morvel::startLogoScene()
{
    if (currentSceneId == SCENE_ID_LOGO) return;
    currentSceneId = SCENE_ID_LOGO;
    show(LogoScene::create());
}

void Morvel::show(engine::Scene* scene)
{
    if (!scene) return;
    engine::Director* director = engine::Director::getInstance();
    // The first scene is run; every later one replaces the running one at once (no transition).
    if (director->getSceneStackSize() > 0) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    currentScene = scene;
}

void Morvel::onStatusChanged(ESceneID id)
{
    if (id == currentSceneId) return;
    currentSceneId = id;

    engine::Scene* scene = nullptr;
    switch (id) {
    case SCENE_ID_LOGO:
        scene = LogoScene::create();
        break;
    case SCENE_ID_HOME:
        scene = HomeScene::create();
        break;
    case SCENE_ID_SELECT:
        scene = SelectScene::create();
        break;
    case SCENE_ID_GAME:
        scene = GameScene::create();
        break;
    default:
        return;
    }
    show(scene);
}
