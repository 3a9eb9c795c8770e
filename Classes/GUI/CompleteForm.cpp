/*
 * Shows the cured patient's picture with a cheer and confetti, then passes on to the drawing
 * screen. init builds the picture and starts two scheduled jobs: the timer for updateComplete and
 * the stepwise making of the board layers. The layers either come in through the constructor or
 * are created in init. updateComplete stops both jobs, gives the layers to the drawing form and
 * removes this one.
 */
#include "GUI/CompleteForm.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/Game/BoardLayers.h"
#include "GUI/Game/DrawForm.h"
#include "GUI/ScreenParts.h"
#include "GUI/UIFactory.h"
#include "anim/Armature.h"
#include "core/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"

namespace {
constexpr int kCheerAnimation = 210;
constexpr float kShowTime = 5.f;
const char* const kScheduleKey = "updateComplete";
const char* const kLayersKey = "makeBoardLayers";
} // namespace

CompleteForm::CompleteForm() : CompleteForm(nullptr)
{
}

CompleteForm::CompleteForm(BoardLayers* ahead) : Form(WINDOW_ID_COMPLETE)
{
    // Takes this form's own reference, which is given back either in updateComplete or in the
    // destructor.
    engine::safeAssign(_boardLayers, ahead);
}

CompleteForm::~CompleteForm()
{
    // Layers never handed over (the player left another way) go with the celebration.
    engine::safeRelease(_boardLayers);
}

void CompleteForm::preloadAnimations()
{
    if (Player* player = EntityMgr::getInstance()->createPlayer()) player->preloadAnimation(kCheerAnimation);
}

bool CompleteForm::init()
{
    if (!Form::init()) return false;
    KeshJni::getInstance()->hideBannerAD();
    loadRootLayout("UI_Complete.json", 1);
    addBannerStrip();

    const engine::Size win = ScreenParts::windowSize();
    const float W = win.width;
    const float H = win.height;
    engine::Node* content = _rootLayout ? static_cast<engine::Node*>(_rootLayout) : this;

    if (engine::Sprite* background =
            ScreenParts::addFramePicture(content, "complete_bg.png", engine::Vec2(W / 2.f, H / 2.f), -1))
        background->setScale(SCALE_W, SCALE_H);

    Player* player = EntityMgr::getInstance()->createPlayer();
    if (auto* person = dynamic_cast<engine::ImageView*>(seekWidget("Image_person"))) {
        // Without a player the id is -1; when no record is found the picture from the layout
        // stays.
        if (const Role* role = ScreenParts::role(player ? player->currentRole : -1))
            person->loadTexture(role->completeImg);
    }

    cheerArmature = ScreenParts::addArmature(this, kCheerAnimation, engine::Vec2(320.f, 480.f), 2);
    ScreenParts::playAnimation(cheerArmature, kCheerAnimation);

    const struct {
        int tag;
        const char* file;
        float x;
    } confetti[] = {
        {kLeftConfettiTag, "Particles/paizhao.plist", 0.4f},
        {kRightConfettiTag, "Particles/paizhao1.plist", 0.6f},
    };
    // Clearing the tag first leaves one emitter on each side. On a window 640 wide they stand at x
    // 256 and 384, both at half height.
    for (const auto& c : confetti) {
        while (engine::Node* old = content->getChildByTag(c.tag)) content->removeChild(old);
        ScreenParts::addParticles(content, c.file, engine::Vec2(c.x * W, 0.5f * H), 10, c.tag);
    }

    schedule([this](float dt) { updateComplete(dt); }, kShowTime, kScheduleKey);
    // Layers begun earlier are kept with their progress; a new set is made only when none came in,
    // in the board's size cut to whole numbers.
    if (!_boardLayers) {
        const engine::Rect board = DrawForm::boardRect();
        engine::safeAssign(_boardLayers, BoardLayers::create(static_cast<int>(board.size.width),
                                                             static_cast<int>(board.size.height)));
    }
    // Apart, and clear of the celebration's own first frames.
    if (_boardLayers) _boardLayers->stepOn(this, kLayersKey);
    SoundManage::getInstance()->playSound(RES_SOUND_HUANHU);
    return true;
}

void CompleteForm::updateComplete(float)
{
    // The schedule would otherwise fire again after another 5 s, so the handover stops it first.
    unschedule(kScheduleKey);
    KeshJni::getInstance()->HideNativeAd();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // No further step may work on the layers once the drawing form has them. The job may already
    // be gone if the layers were finished early.
    if (isScheduled(kLayersKey)) unschedule(kLayersKey);
    Form* draw = UIFactory::getInstance()->showDrawForm(_boardLayers);
    // Only after showDrawForm has received the layers, since this could be the last reference to
    // them.
    engine::safeRelease(_boardLayers);
    if (draw && running) running->addChild(draw, 0);
    // The treatment screen put it on the current scene; this destroys it.
    removeFromParent();
}
