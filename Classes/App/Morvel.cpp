#include "App/Morvel.h"

#include "App/KeshJni.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "GUI/ChooseBoxForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/HomeScene.h"
#include "GUI/LogoScene.h"
#include "GUI/ScreenSheets.h"
#include "GUI/SelectScene.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGameForm.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/AnimationCache.h"
#include "anim/ArmatureDataManager.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "core/WorkerPool.h"
#include "render/ProgramState.h"
#include "render/ShaderProgram.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"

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
    // The host bridge's pop-up pacing ticks on the director's scheduler, which is gone now: a launch
    // in the same process builds a fresh bridge on the new one.
    KeshJni::destroyInstance();
    // The forms went with their scenes, so the window registry is empty; a window still registered
    // here outlived its scene and would refuse to open in the next launch, which gets a new registry.
    for (int id = 0; UIManager::hasInstance() && id < UIManager::kSlotCount; ++id) {
        if (UIManager::getInstance()->findForm(static_cast<WINDOW_ID>(id)))
            engine::Log::write(engine::LogLevel::Error, "Morvel: window %d is still registered at teardown",
                               id);
    }
    UIManager::destroyInstance();
    UIFactory::destroyInstance();
    // The toolkit's hooks and result callback belong to this launch (a callback left from a mini-game
    // that was running would otherwise answer in the next one); the next launch installs its own.
    MiniGTools::destroyInstance();
    // Emptied by the configuration store above; read afresh by the next launch.
    JsonReader::destroyInstance();
    // With the scenes gone nothing holds a frame or a texture any more. The library stays loaded when
    // the game is launched again in the same process, and cached textures of a context that is gone
    // would then be read from their files once more on top of the new launch's own loading.
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    // The shared states hold the built-in programs, so they go before the program cache.
    engine::ProgramState::purgeDefaults();
    engine::ShaderProgram::purgeCache();
    // Effects draw their randomness from a sequence of seeds; the next launch's effects start it over,
    // as a fresh process would.
    engine::ParticleSystem::restartSeedSequence();
    // Decoding threads may read the search paths until they are joined.
    engine::WorkerPool::destroyInstance();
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

    installMiniGameServices();
    startLogoScene();
}

void Morvel::installMiniGameServices()
{
    MiniGTools* tools = MiniGTools::getInstance();
    tools->soundEnabledHook = [] { return SoundManage::getInstance()->isSoundOn(); };
    tools->showNativeAdHook = [](const engine::Rect& area) {
        KeshJni::getInstance()->showNativeWithRect(area);
    };
    tools->loadingNativeAdHook = [] { KeshJni::getInstance()->ShowNativeAdForLoading(); };
    tools->hideNativeAdHook = [] { KeshJni::getInstance()->HideNativeAd(); };
    tools->nativeAdLoadedHook = [] { return KeshJni::getInstance()->HaveNativeAd(); };
    tools->rejectPopAndNativeHook = [] { return !KeshJni::getInstance()->IsNativeWithPop(); };
    // The two pop steps are set but do nothing: the pacing check and its confirmation are the real work.
    tools->popStep1Hook = [] {};
    tools->popStep2Hook = [] {};
    tools->randomPopAvailableHook = [] { return KeshJni::getInstance()->CheckPopAdShow(); };
    tools->popConfirmHook = [] {
        KeshJni* jni = KeshJni::getInstance();
        if (jni->getPopAdShowStatus()) jni->ResetPopAdLimit();
    };
    tools->hidePopAdHook = [] { KeshJni::getInstance()->ExitAD(); };
    tools->normalPopAdHook = [] {};
    // The pop-up-loaded test and the banner hooks stay empty.
}

void Morvel::SetResultCallback_None()
{
    setMiniGameReturn(false);
}

void Morvel::SetResultCallback()
{
    setMiniGameReturn(true);
}

void Morvel::setMiniGameReturn(bool showReward)
{
    KeshJni* jni = KeshJni::getInstance();
    jni->HideNativeAd();
    jni->hideBannerAD();
    jni->hideOptAD();
    MiniGTools::getInstance()->SetResultCallback([showReward](int result) {
        KeshJni::getInstance()->HideNativeAd();
        KeshJni::getInstance()->hideBannerAD();
        engine::Scene* scene = Morvel::getInstance()->currentScene;
        if (!scene) return;
        // The rest waits for the next frame, when the toolkit has popped the mini-game scene.
        scene->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.f), engine::CallFunc::create([showReward, result] {
                if (showReward) showMiniGameReward(result);
                SoundManage::getInstance()->stopMusic();
                SoundManage::getInstance()->playMusic(RES_SOUND_MUSIC_PLAY);
            })));
    });
}

void Morvel::showMiniGameReward(int result)
{
    engine::Scene* scene = Morvel::getInstance()->currentScene;
    if (!scene) return;
    // A won game opens the chest lottery; leaving from the menu offers the list again.
    UIFactory* factory = UIFactory::getInstance();
    Form* form =
        result == 1 ? static_cast<Form*>(factory->showChooseBoxForm()) : factory->showMiniGameForm(false);
    if (form) scene->addChild(form, 10);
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
    // The old scene draws no more frames: what the next one does not show goes before it is built.
    if (id >= SCENE_ID_LOGO && id <= SCENE_ID_GAME) ScreenSheets::enter(id);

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
