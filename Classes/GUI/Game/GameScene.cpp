#include "GUI/Game/GameScene.h"

#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/TreatmentPreload.h"
#include "GUI/Game/TreatmentSheets.h"
#include "GUI/Game/TreatmentWarmUp.h"
#include "GUI/NativeAdForm.h"
#include "GUI/UIFactory.h"
#include "base/Log.h"

namespace {

const char* const kSheetsKey = "treatmentSheets";
// Half way through the cover's four seconds, past its uploads: the screen's drawing states are met
// then, one a frame.
constexpr float kWarmUpDelay = 2.f;

} // namespace

GameScene::GameScene()
{
    SoundManage* sound = SoundManage::getInstance();
    sound->stopMusic();
    sound->playMusic(RES_SOUND_MUSIC_PLAY);
}

GameScene::~GameScene()
{
    if (EntityMgr::hasInstance()) {
        Player* player = EntityMgr::getInstance()->getPlayer();
        if (player && player->monsterList) player->monsterList->releaseMonsterList();
    }
    // The controller's teardown may already have taken the sound manager away.
    if (SoundManage::hasInstance()) {
        SoundManage* sound = SoundManage::getInstance();
        sound->stopMusic();
        sound->playMusic(RES_SOUND_MUSIC_MIAN);
    }
}

bool GameScene::init()
{
    if (!engine::Scene::init()) return false;
    Player* player = EntityMgr::getInstance()->getPlayer();
    if (player) {
        if (player->monsterList) player->monsterList->initMonsterList();
        player->initUseArr(ITEM_USE_NONE);
    } else {
        engine::Log::write(engine::LogLevel::Error,
                           "GameScene: no player record; the treatment has no ailments");
    }
    if (NativeAdForm* cover = UIFactory::getInstance()->showNativeAdForm()) addChild(cover, 100);
    // The treatment screen's animations are read meanwhile and registered one a frame under the cover.
    TreatmentPreload::start(this);
    // The treatment's sheets are decoded on the workers and uploaded one a frame under the cover.
    TreatmentSheets::prefetch();
    schedule(
        [this](float) {
            if (!TreatmentSheets::makeNextResident()) unschedule(kSheetsKey);
        },
        0.f, kSheetsKey);
    TreatmentWarmUp::queue(player, kWarmUpDelay);
    return true;
}
