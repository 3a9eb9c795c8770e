/*
 * Covers the change to the treatment screen for four seconds. init hides the banner, builds the
 * picture and the animation, and schedules updateComplete, which does the whole hand-over: native
 * advertisement away, cover removed, sheets resident, game form attached, notification posted. The
 * picture and the animation are optional, so the schedule is set even when both are missing.
 */
#include "GUI/NativeAdForm.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/TreatmentSheets.h"
#include "GUI/UIFactory.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/NotificationCenter.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Widget.h"

bool NativeAdForm::init()
{
    if (!Form::init()) return false;
    KeshJni::getInstance()->hideBannerAD();
    // Without its layout the cover still counts down and hands over, so the game goes on.
    loadRootLayout("UI_NativeAd.json", 1);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName("ui_loading_bg.png")) {
        bg->setPosition(win.width / 2.f, win.height / 2.f);
        bg->setScale(SCALE_W, SCALE_H);
        addChild(bg, 0);
    } else {
        engine::Log::write(engine::LogLevel::Error, "NativeAdForm: no sprite frame \"ui_loading_bg.png\"");
    }

    if (engine::Widget* image = seekWidget("Image_1")) {
        image->setPositionY(image->getPositionY() * SCALE_H);
        const char* file = "Ani/LoadAnimation/LoadAnimation.ExportJson";
        // The armature is created by name below, so the file that defines it has to be registered
        // first.
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
        if (engine::Armature* loading = engine::Armature::create("LoadAnimation")) {
            loading->setPosition(100.f, -45.f);
            image->addChild(loading, 2);
            loading->getAnimation()->play("Ani_loading1");
        } else {
            engine::Log::write(engine::LogLevel::Error, "NativeAdForm: no armature \"LoadAnimation\" in %s",
                               file);
        }
    }

    // No repeat count is given; the cover's removal in updateComplete is what keeps this to a
    // single run.
    schedule([this](float dt) { updateComplete(dt); }, 4.f, "updateComplete");
    return true;
}

void NativeAdForm::updateComplete(float)
{
    KeshJni::getInstance()->HideNativeAd();
    // Removing the cover ends its schedule; the hand-over below needs no part of it.
    retain();
    removeFromParentAndCleanup(true);
    // This may destroy the form, so from here on only locals, singletons and static members may be
    // used.
    release();

    // Whatever of the treatment's sheets the cover's frames did not upload yet (none, normally).
    TreatmentSheets::makeAllResident();
    Form* game = UIFactory::getInstance()->showGameForm();
    // Without a game form nothing is attached and the notification is not posted.
    if (!game) return;
    // The scene recorded by Morvel is preferred; the director's running scene stands in when none
    // is recorded.
    engine::Scene* scene = Morvel::getInstance()->currentScene;
    if (!scene) scene = engine::Director::getInstance()->getRunningScene();
    if (scene) scene->addChild(game, 0);
    engine::NotificationCenter::getInstance()->postNotification(NOT_POPAD_SHOW);
}
