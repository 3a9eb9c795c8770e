/*
 * Builds the patient selection screen and drives it by events. init reads the saved progress,
 * settles the suggestion and keeps it in the player, makes the glow effects before the buttons
 * that place them, and shows the suggestion at once unless a celebration or a newly opened patient
 * comes first; then the two notifications bring it later. A pick stores the patient as the current
 * role and plays an animation whose completion switches to the treatment scene, while the unlock
 * animation ends in showLevelTips. Both report to one listener, which tells them apart by movement
 * name.
 */
#include "GUI/SelectForm.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/GoodJobForm.h"
#include "GUI/ScreenParts.h"
#include "GUI/UIFactory.h"
#include "Util/KeshString.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Armature.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonNode.h"
#include "base/Log.h"
#include "core/NotificationCenter.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

using TouchType = engine::Widget::TouchEventType;

constexpr int kSelectAnimation = 94;
constexpr int kDoveAnimation = 203;
constexpr int kUnlockAnimation = 213;
// A full treatment uses all thirteen tool kinds.
constexpr int kFullTreatment = 13;
// "SEL_ROLE" once every patient is open and one has been finished since.
constexpr int kAnySuggestion = 6;

const char* const kLayoutFile = "UI_Select.json";
// AnimationMovementEventListener compares these two names with the finished movement, so they have
// to match the animation data; otherwise neither the scene switch nor the suggestion would follow.
const char* const kSelectMovement = "Ani_select";
const char* const kUnlockMovement = "Ani_jiesuorenwu";
// Bones whose display is chosen by patient index, so their displays have to follow the order of
// the buttons.
const char* const kPatientBone = "Layer_arrows";
const char* const kUnlockBone = "Layer4";
const char* const kOpenButton = "level_open.png";
const char* const kClosedButton = "level_close.png";
const char* const kGlowFiles[2] = {"Particles/effect_xuanzeyindao.plist",
                                   "Particles/effect_xuanzeyindao_add.plist"};

// Every animation the screen builds (the patients' backdrop included).
constexpr int kAnimations[] = {
    kSelectAnimation, kDoveAnimation, kUnlockAnimation, 200, 201, 202, 204, 205, 206};

constexpr float kDoveStartX = -200.f;
constexpr float kDoveFlight = 10.f;
constexpr float kIconDelay = 0.5f;

// The layout hands out plain widgets, so the cast checks for a real button; null or another kind
// of widget is left as it is.
void setButtonPicture(engine::Widget* button, const char* frame)
{
    if (auto* asButton = dynamic_cast<engine::Button*>(button)) asButton->loadTextureNormal(frame);
}

void setPortrait(engine::Widget* portrait, const std::string& frame)
{
    if (auto* image = dynamic_cast<engine::ImageView*>(portrait)) image->loadTexture(frame);
}

} // namespace

SelectForm::SelectForm() : Form(WINDOW_ID_SELECT)
{
    // Both callbacks capture this form, so the destructor has to remove them again.
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->addObserver(
        this, [this](engine::Ref* object) { onShowNewRoleClosed(object); }, NOTIFY_NEW_ROLE_UNLOCK);
    center->addObserver(
        this, [this](engine::Ref* object) { onShowSelRoleTips(object); }, NOTIFY_SEL_ROLE_TIPS);
}

SelectForm::~SelectForm()
{
    KeshJni::getInstance()->hideOptAD();
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->removeObserver(this, NOTIFY_NEW_ROLE_UNLOCK);
    center->removeObserver(this, NOTIFY_SEL_ROLE_TIPS);
}

void SelectForm::preloadAnimations()
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    if (!player) return;
    for (int aniId : kAnimations) player->preloadAnimation(aniId);
}

bool SelectForm::init()
{
    if (!Form::init()) return false;
    KeshJni::getInstance()->hideBannerAD();

    const engine::Size win = ScreenParts::windowSize();
    const float W = win.width;
    const float H = win.height;
    Player* player = EntityMgr::getInstance()->createPlayer();

    background = ScreenParts::addFramePicture(this, "select_bg.jpg", engine::Vec2(W / 2.f, H / 2.f), 0);
    if (background) background->setScale(SCALE_W, SCALE_H);

    // Without its layout the screen still comes up (and can be left with the back of the device).
    loadRootLayout(kLayoutFile, 1);
    addBannerStrip();

    // The suggestion compared here is the one of the previous visit.
    bool celebrating = false;
    // Has to run before suggestedRole is overwritten further down. If patient 2 was suggested,
    // then treated with all 13 tool kinds, the celebration comes; with 12 kinds, or with patient 3
    // suggested, it does not.
    if (player && player->suggestedRole == player->currentRole &&
        player->getCountItemUse() == kFullTreatment) {
        if (GoodJobForm* goodJob = UIFactory::getInstance()->showGoodJobForm()) addChild(goodJob, 10);
        celebrating = true;
    }

    SaveManage* saves = SaveManage::getInstance();
    const int unlockedLimit = saves->getIntSave(CURR_ROLE, 0);
    int suggestion = saves->getIntSave(SEL_ROLE, 0);
    // A stored 6 or more names no single patient, so one is drawn for this visit. The save keeps
    // its value, because showLevelTips reads it again to decide on the speech bubble.
    if (suggestion >= kAnySuggestion) {
        suggestion = ScreenParts::randomIndex(kRoleCount);
    } else if (suggestion < 0) {
        engine::Log::write(engine::LogLevel::Error, "SelectForm: the stored suggestion %d names no patient",
                           suggestion);
        suggestion = 0;
    }
    if (player) player->suggestedRole = suggestion;

    // Made before the buttons because buildRoleButton moves the glow to the suggested one. The
    // effects stay hidden until showLevelTips, and without a layout to hold them there are none.
    for (int i = 0; i < 2; ++i) {
        if (!_rootLayout) break;
        glowParticles[i] = ScreenParts::addParticles(_rootLayout, kGlowFiles[i], engine::Vec2(), 0);
        if (!glowParticles[i]) continue;
        // Held by this form, so it must not remove itself should the effect ever end.
        glowParticles[i]->setAutoRemoveOnFinish(false);
        glowParticles[i]->setVisible(false);
    }

    if (engine::Widget* back = seekWidget("Button_return")) {
        ScreenParts::attach(back, this, &SelectForm::onReturnButtonClicked);
        back->setPositionY(back->getPositionY() * SCALE_H);
    }

    for (int i = 0; i < kRoleCount; ++i) buildRoleButton(i, unlockedLimit, suggestion);

    // With a new patient or a celebration pending, the suggestion waits for NOTIFY_SEL_ROLE_TIPS
    // or for the end of the unlock animation.
    if (!(player && player->newRoleOpened) && !celebrating) showLevelTips();

    // One armature serves all the patients: it waits hidden until onRoleSelectBtnClick moves it to
    // the picked button and sets that patient's picture.
    selectArmature = ScreenParts::addArmature(this, kSelectAnimation, engine::Vec2(), 2);
    if (selectArmature) {
        selectArmature->setVisible(false);
        ScreenParts::listenToMovements(selectArmature, this, &SelectForm::AnimationMovementEventListener);
    }

    addBackgroundAnimation(205, 38.f, 435.f);
    addBackgroundAnimation(201, 580.f, 500.f);
    addBackgroundAnimation(202, 570.f, 610.f);
    doveArmature = ScreenParts::addArmature(this, kDoveAnimation, engine::Vec2(), 5);
    onDoveAni1();
    addBackgroundAnimation(204, 232.f, 650.f);
    addBackgroundAnimation(206, 480.f, 120.f);
    addBackgroundAnimation(200, 214.f, 794.f);

    devButton = seekWidget("Button_dev");
    if (devButton) devButton->setVisible(false);
    scheduleOnce([this](float dt) { updateicon(dt); }, kIconDelay, "updateicon");
    return true;
}

void SelectForm::buildRoleButton(int index, int unlockedLimit, int suggestion)
{
    // Widget names count from 1 and indices from 0, so index 0 is Button_1 and index 5 is
    // Button_6. A missing button leaves its slot null, which hasButton tests later.
    engine::Widget* button = seekWidget("Button_" + kesh::KeshString::int2String(index + 1));
    if (!button) return;
    roleButtons[index] = button;
    ScreenParts::attach(button, this, &SelectForm::onRoleSelectBtnClick);
    ScreenParts::toScaledPosition(button);
    button->setTag(index);

    // The portraits share one name, so the search starts from this button.
    engine::Widget* portrait = seekWidget("Image_arrows", button);
    portraits[index] = portrait;
    if (portrait) {
        ScreenParts::attach(portrait, this, &SelectForm::onRoleSelectBtnClick);
        portrait->setTag(index);
    }

    const Role* role = ScreenParts::role(index);
    // The limit is inclusive: with 2 stored, patients 0, 1 and 2 are open and 3 to 5 are closed
    // and disabled. The default of 0 leaves the first patient open.
    const bool open = index <= unlockedLimit;
    button->setEnabled(open);
    if (portrait) portrait->setEnabled(open);
    setButtonPicture(button, open ? kOpenButton : kClosedButton);
    if (portrait && role) setPortrait(portrait, open ? role->openImg : role->closeImg);
    if (open && index == suggestion) {
        for (engine::ParticleSystem* glow : glowParticles)
            if (glow) glow->setPosition(button->getPosition());
    }
}

void SelectForm::addBackgroundAnimation(int aniId, float x, float y)
{
    // In the background picture's own coordinates, so they stretch with it.
    engine::Node* parent = background ? static_cast<engine::Node*>(background) : this;
    ScreenParts::playAnimation(ScreenParts::addArmature(parent, aniId, engine::Vec2(x, y), 0), aniId);
}

// The range is tested before the array is read, so the -1 that stands for a missing player never
// reaches roleButtons.
bool SelectForm::hasButton(int index) const
{
    return index >= 0 && index < kRoleCount && roleButtons[index];
}

void SelectForm::showLevelTips()
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    const int s = player ? player->suggestedRole : -1;
    if (!hasButton(s)) {
        engine::Log::write(engine::LogLevel::Error, "SelectForm: no button for the suggested patient %d", s);
        return;
    }
    // Brings back a button that runOnLockAction hid, and opens one that buildRoleButton drew
    // closed.
    engine::Widget* button = roleButtons[s];
    button->setVisible(true);
    button->setEnabled(true);
    setButtonPicture(button, kOpenButton);

    if (engine::Widget* portrait = portraits[s]) {
        portrait->setScale(1.2f);
        portrait->setEnabled(true);
        if (const Role* role = ScreenParts::role(s)) setPortrait(portrait, role->openImg);
        // Drops the wobble of an earlier call so that two never run together. A cycle takes 3.5 s:
        // 0.5 s of rest, 1.5 s to 10 degrees and 1.5 s to -10. The angles are absolute, so
        // repeating adds no drift.
        portrait->stopAllActions();
        portrait->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::RotateTo::create(1.5f, 10.f),
                                     engine::RotateTo::create(1.5f, -10.f))));
    }
    for (engine::ParticleSystem* glow : glowParticles)
        if (glow) glow->setVisible(true);

    // Asks the save and not the player, who holds the patient already drawn: a stored 5 ends here,
    // a stored 6 goes on. A bubble made by an earlier call is kept.
    if (SaveManage::getInstance()->getIntSave(SEL_ROLE, 0) < kAnySuggestion || speechBubble) return;
    speechBubble =
        engine::SkeletonNode::createWithFile("spine/duihuakuang.json", "spine/duihuakuang.atlas", 1.f);
    if (!speechBubble) return; // the reader has logged why
    speechBubble->setAnimation(0, "animation", false);
    // Queued behind the first animation, which plays once; this one then loops.
    speechBubble->addAnimation(0, "animation2", true, 0.f);
    // The bubble is a child of the button and sits above it, so the button is raised or a
    // neighbour drawn later could cover the bubble.
    button->setLocalZOrder(10);
    const engine::Size& size = button->getContentSize();
    speechBubble->setPosition(0.9f * size.width, 2.2f * size.height);
    button->addChild(speechBubble);
}

void SelectForm::onRoleSelectBtnClick(engine::Ref* sender, TouchType type)
{
    if (type != TouchType::ENDED) return;
    // While a pick is playing another is refused, so currentRole stays as picked until the scene
    // switches. Without the armature a tap does nothing, since the switch waits for its completion
    // event.
    if (!selectArmature || selectArmature->getAnimation()->isPlaying()) return;
    const int g = static_cast<engine::Node*>(sender)->getTag();
    if (!hasButton(g)) return;

    SoundManage::getInstance()->playSound(RES_SOUND_SELECT_ROLE);
    roleButtons[g]->setVisible(false);
    selectArmature->setVisible(true);
    selectArmature->setPosition(roleButtons[g]->getPosition());
    ScreenParts::showBoneDisplay(selectArmature, kPatientBone, g);
    ScreenParts::playAnimation(selectArmature, kSelectAnimation);
    // Stored before the animation completes and the treatment scene is asked for; init compares it
    // with the suggestion on the next visit.
    if (Player* player = EntityMgr::getInstance()->createPlayer()) player->currentRole = g;
}

void SelectForm::onReturnButtonClicked(engine::Ref* sender, TouchType type)
{
    auto* button = static_cast<engine::Widget*>(sender);
    if (type == TouchType::BEGAN) {
        ButtonAction(button, nullptr);
    } else if (type == TouchType::ENDED) {
        button->setScale(1.f);
        // Keeps a second tap from asking for the scene switch again.
        button->setTouchEnabled(false);
        SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
        Morvel::getInstance()->onStatusChanged(SCENE_ID_HOME);
    }
}

// Hides the button of the player's suggestedRole and plays the animation in its place.
// newRoleOpened stays set until the listener sees the completion, which also brings the button
// back through showLevelTips.
void SelectForm::runOnLockAction()
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    const int s = player ? player->suggestedRole : -1;
    if (!hasButton(s)) {
        engine::Log::write(engine::LogLevel::Error, "SelectForm: no button for the unlocked patient %d", s);
        return;
    }
    roleButtons[s]->setVisible(false);
    unlockArmature = ScreenParts::addArmature(this, kUnlockAnimation, roleButtons[s]->getPosition(), 2);
    if (unlockArmature) {
        ScreenParts::listenToMovements(unlockArmature, this, &SelectForm::AnimationMovementEventListener);
        ScreenParts::showBoneDisplay(unlockArmature, kPatientBone, s);
        ScreenParts::showBoneDisplay(unlockArmature, kUnlockBone, s);
        ScreenParts::playAnimation(unlockArmature, kUnlockAnimation);
    } else {
        // Without the animation the suggestion comes at once, so the button is not lost.
        if (player) player->newRoleOpened = false;
        showLevelTips();
    }
    SoundManage::getInstance()->playSound(RES_SOUND_EFFECT_PATIENTPASS);
}

void SelectForm::AnimationMovementEventListener(engine::Armature* armature, engine::MovementEventType type,
                                                const std::string& movementName)
{
    if (type != engine::MovementEventType::COMPLETE) return;
    if (movementName == kSelectMovement) {
        Morvel::getInstance()->onStatusChanged(SCENE_ID_GAME);
    } else if (movementName == kUnlockMovement) {
        // Cleared once the animation has played, so that the next visit does not hold the
        // suggestion back for it.
        if (Player* player = EntityMgr::getInstance()->createPlayer()) player->newRoleOpened = false;
        if (armature) armature->setVisible(false);
        showLevelTips();
    }
}

// The flights alternate between 0.5 and 0.7 of the window height, each one starting the other when
// it ends.
void SelectForm::onDoveAni1()
{
    flyDove(0.5f, &SelectForm::onDoveAni2);
}

void SelectForm::onDoveAni2()
{
    flyDove(0.7f, &SelectForm::onDoveAni1);
}

void SelectForm::flyDove(float heightFactor, void (SelectForm::*next)())
{
    if (!doveArmature) return;
    const engine::Size win = ScreenParts::windowSize();
    doveArmature->setPosition(kDoveStartX, heightFactor * win.height);
    ScreenParts::playAnimation(doveArmature, kDoveAnimation);
    // The distance is twice the window width so that the dove is well out of sight before it jumps
    // back. In a window 640 wide it goes from -200 to 1080 at 128 units a second, passing the
    // right edge after about 6.6 of the 10 seconds.
    doveArmature->runAction(
        engine::Sequence::create(engine::MoveBy::create(kDoveFlight, engine::Vec2(2.f * win.width, 0.f)),
                                 engine::CallFunc::create(this, next)));
}

void SelectForm::updateicon(float)
{
    ScreenParts::placeIconAd(devButton);
}

// The notification's object is not used; the patient is the suggestedRole that init stored in the
// player.
void SelectForm::onShowNewRoleClosed(engine::Ref*)
{
    runOnLockAction();
}

void SelectForm::onShowSelRoleTips(engine::Ref*)
{
    showLevelTips();
}
