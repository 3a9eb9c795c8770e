/*
 * Builds the title screen and turns touches and animation events into sounds, host calls and the
 * move to patient selection. init places the pictures, the layout's widgets and the armatures and
 * wires them to the handlers; whatever cannot be found or made is skipped, so the pointers kept as
 * fields may be null. The way out runs through an animation: the start button plays the start
 * armature, and the end of that movement requests the selection scene. Share and rate reach the
 * host through a short delayed call, while the other side buttons act within the touch call
 * itself.
 */
#include "GUI/HomeForm.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/ScreenParts.h"
#include "GUI/SelectForm.h"
#include "Util/KeshAssert.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/Director.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

namespace {

using TouchType = engine::Widget::TouchEventType;

const char* const kLayoutFile = "UI_Home.json";

// The first three ids are read ahead by the static methods and get an armature in init.
// kCarIdleAnimation has no armature of its own: it is played on the car's once the drive-in is
// over.
constexpr int kCarAnimation = 90;
constexpr int kStartAnimation = 91;
constexpr int kDecorationAnimation = 93;
constexpr int kCarIdleAnimation = 209;

// These must match the names in the animation data. A name that differs raises no error; its step
// just does not happen, so the car would not go idle or the start would not lead on.
const char* const kCarMovement = "Ani_car";
const char* const kStartMovement = "Ani_start";
const char* const kBrakeEvent = "shache";

// kTitleY is a share of the visible height, kTitleOffScreen a distance past the right edge. init
// and textActionCallback both use them, so each pass starts from the same place.
constexpr float kTitleY = 0.665f;
constexpr float kTitleOffScreen = 100.f;
constexpr float kPressDelay = 0.3f;
constexpr float kIconDelay = 0.5f;

// The frame name also becomes the node's name and the assertion's text. Callers must test the
// result, because a missing frame gives null.
engine::Sprite* addPicture(engine::Node* parent, const char* frame, int zOrder)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    KESH_ASSERT(sprite != nullptr, frame);
    if (!sprite) return nullptr;
    sprite->setName(frame);
    sprite->setScale(SCALE_W, SCALE_H);
    parent->addChild(sprite, zOrder);
    return sprite;
}

} // namespace

HomeForm::HomeForm() : Form(WINDOW_ID_HOME)
{
}

HomeForm::~HomeForm()
{
    // Counterpart of updateicon, which puts the icon advertisement up while this form is shown.
    KeshJni::getInstance()->hideOptAD();
}

void HomeForm::preloadAnimations()
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    // Keep this list equal to the one in loadAnimations: an id present only here would be read but
    // not registered, and one present only there would get no head start.
    for (int aniId : {kCarAnimation, kDecorationAnimation, kStartAnimation}) {
        if (player) player->preloadAnimation(aniId);
    }
}

void HomeForm::loadAnimations()
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    for (int aniId : {kCarAnimation, kDecorationAnimation, kStartAnimation}) {
        if (player) player->loadAnimation(aniId);
    }
    // Comes after the loop so that one call covers the sheets of all three ids.
    engine::TextureCache::getInstance()->uploadAll();
}

bool HomeForm::init()
{
    if (!Form::init()) return false;

    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    const float W = win.width;
    const float H = win.height;

    if (engine::Sprite* background = addPicture(this, "home_bg.png", 0))
        background->setPosition(W / 2.f, H / 2.f);

    titlePicture = addPicture(this, "home_text.png", 0);
    if (titlePicture) {
        // With a visible size of 640 x 960 the title starts at (740, 638.4) and the move ends at x
        // = 326.4. Two seconds of sliding and three of rest make up the five.
        titlePicture->setPosition(W + kTitleOffScreen, kTitleY * H);
        // Slides in from the right every 5 s.
        titlePicture->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(2.f, engine::Vec2(0.51f * W, kTitleY * H)), engine::DelayTime::create(3.f),
            engine::CallFunc::create(this, &HomeForm::textActionCallback))));
    }

    if (engine::Sprite* mask = addPicture(this, "home_mask.png", 0)) {
        mask->setPosition(W / 2.f, H / 2.f);
        mask->setScaleY(SCALE_H);
    }

    // A layout that cannot be read is logged; the screen still comes up with its pictures.
    loadRootLayout(kLayoutFile, 1);

    addBannerStrip();
    KeshJni::getInstance()->showBannerAD();

    engine::Widget* start = seekWidget("Button_start");
    if (start) {
        attach(start, &HomeForm::onStartButtonClicked);
        // Has to happen before the start armature is placed further down, which copies this
        // converted position.
        toScaledPosition(start);
        // An endless pulse between full size and 0.9, two seconds a round.
        start->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(1.f, 0.9f), engine::ScaleTo::create(1.f, 1.f))));
    }

    if (engine::Widget* share = seekWidget("Button_share")) attach(share, &HomeForm::onShareButtonClicked);

    if (engine::Widget* parents = seekWidget("Button_parents")) {
        toScaledPosition(parents);
        attach(parents, &HomeForm::onParentsButtonClicked);
    }

    // Read once for both buttons, so exactly one of the pair is visible when both exist.
    const bool soundOn = SoundManage::getInstance()->isSoundOn();
    musicOnButton = seekWidget("Button_music_on");
    if (musicOnButton) {
        toScaledPosition(musicOnButton);
        attach(musicOnButton, &HomeForm::onMusicOnButtonClicked);
        musicOnButton->setVisible(soundOn);
    }
    musicOffButton = seekWidget("Button_music_off");
    if (musicOffButton) {
        toScaledPosition(musicOffButton);
        attach(musicOffButton, &HomeForm::onMusicOffButtonClicked);
        musicOffButton->setVisible(!soundOn);
    }

    if (engine::Widget* grass = seekWidget("Image_grass")) {
        grass->setPositionX(W / 2.f);
        grass->setScaleX(SCALE_W);
    }

    if (engine::Widget* more = seekWidget("Button_more")) {
        toScaledPosition(more);
        attach(more, &HomeForm::onMoreButtonClicked);
    }

    if (engine::Widget* rate = seekWidget("Button_rate")) attach(rate, &HomeForm::onRateButtonClicked);

    carArmature = addArmature(kCarAnimation, W, 0.25f * H, 0);
    if (carArmature) {
        engine::ArmatureAnimation* animation = carArmature->getAnimation();
        // Both listeners are set before the animation is played, so that no event of the drive-in
        // is missed.
        animation->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
                AnimationMovementEventListener(armature, type, name);
            });
        animation->setFrameEventCallFunc(
            [this](engine::Bone* bone, const std::string& name, int origin, int current) {
                onFrameEventListener(bone, name, origin, current);
            });
        playAnimation(carArmature, kCarAnimation);
    }

    if (engine::Armature* decoration = addArmature(kDecorationAnimation, 0.5f * W, 0.8f * H, 2))
        playAnimation(decoration, kDecorationAnimation);

    // Without a start button in the layout the armature falls back to the middle of the screen.
    const engine::Vec2 startPosition = start ? start->getPosition() : engine::Vec2(W / 2.f, H / 2.f);
    startArmature = addArmature(kStartAnimation, startPosition.x, startPosition.y, 0);
    if (startArmature) {
        startArmature->setVisible(false);
        // No frame listener here: the one frame event this form handles is the brake, and that is
        // wired to the car.
        startArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
                AnimationMovementEventListener(armature, type, name);
            });
    }

    SoundManage::getInstance()->playMusic(RES_SOUND_MUSIC_MIAN);

    devButton = seekWidget("Button_dev");
    if (devButton) devButton->setVisible(false);

    scheduleOnce([this](float dt) { updateicon(dt); }, kIconDelay, "updateicon");

    KeshJni::getInstance()->showOnLoadAd();
    return true;
}

void HomeForm::toScaledPosition(engine::Widget* widget)
{
    ScreenParts::toScaledPosition(widget);
}

engine::Armature* HomeForm::addArmature(int aniId, float x, float y, int zOrder)
{
    return ScreenParts::addArmature(this, aniId, engine::Vec2(x, y), zOrder);
}

void HomeForm::playAnimation(engine::Armature* armature, int aniId)
{
    ScreenParts::playAnimation(armature, aniId);
}

void HomeForm::attach(engine::Widget* widget,
                      void (HomeForm::*handler)(engine::Ref*, engine::Widget::TouchEventType))
{
    ScreenParts::attach(widget, this, handler);
}

// The key tells pending calls apart, so each callback needs its own; with a shared key a pending
// share would swallow a press on rate.
void HomeForm::scheduleOnceFromPress(void (HomeForm::*callback)(float), float delay, const std::string& key)
{
    // A second press inside the delay keeps the pending call as it is, so the host is asked once.
    if (isScheduled(key)) return;
    scheduleOnce([this, callback](float dt) { (this->*callback)(dt); }, delay, key);
}

void HomeForm::onStartButtonClicked(engine::Ref* sender, TouchType type)
{
    if (type != TouchType::ENDED) return;
    // Hidden, so it cannot be released a second time.
    static_cast<engine::Node*>(sender)->setVisible(false);
    if (startArmature) {
        startArmature->setVisible(true);
        playAnimation(startArmature, kStartAnimation);
    }
    // The selection follows when the drive-off ends; its animations are read meanwhile.
    SelectForm::preloadAnimations();
    // Silence first, then the click; in the other order the click would be stopped as well.
    SoundManage::getInstance()->stopSound();
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
}

void HomeForm::onShareButtonClicked(engine::Ref* sender, TouchType type)
{
    if (!releasedAfterSquash(sender, type)) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    scheduleOnceFromPress(&HomeForm::onShareButtonCallback, kPressDelay, "onShareButtonCallback");
}

void HomeForm::onShareButtonCallback(float)
{
    KeshJni::getInstance()->share();
}

// Acts directly on release, with neither squash nor click sound.
void HomeForm::onParentsButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::ENDED) KeshJni::getInstance()->showParentsMail();
}

void HomeForm::onMusicOnButtonClicked(engine::Ref* sender, TouchType type)
{
    if (releasedAfterSquash(sender, type)) switchSound(false);
}

void HomeForm::onMusicOffButtonClicked(engine::Ref* sender, TouchType type)
{
    if (releasedAfterSquash(sender, type)) switchSound(true);
}

// The two music buttons stand in one place; the visible one tells the sound switch's state.
void HomeForm::switchSound(bool on)
{
    // `on` is the new state: a press on the music-on button calls switchSound(false), which hides
    // that button and shows the music-off one.
    if (musicOffButton) musicOffButton->setVisible(!on);
    if (musicOnButton) musicOnButton->setVisible(on);
    SoundManage::getInstance()->setSoundOn(on);
}

void HomeForm::onMoreButtonClicked(engine::Ref* sender, TouchType type)
{
    if (!releasedAfterSquash(sender, type)) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    KeshJni::getInstance()->More();
}

// Handles press and release apart: the squash starts on the press, and the release plays the click
// and schedules the host call.
void HomeForm::onRateButtonClicked(engine::Ref* sender, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(static_cast<engine::Node*>(sender), nullptr);
    } else if (type == TouchType::ENDED) {
        SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
        scheduleOnceFromPress(&HomeForm::onRateButtonCallback, kPressDelay, "onRateButtonCallback");
    }
}

void HomeForm::onRateButtonCallback(float)
{
    KeshJni::getInstance()->comment();
}

void HomeForm::textActionCallback()
{
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    // The jump back is what makes the next pass visible: the repeated MoveTo starts from wherever
    // the title stands, so without it the title would stay at 0.51 of the width.
    if (titlePicture) titlePicture->setPosition(win.width + kTitleOffScreen, kTitleY * win.height);
}

void HomeForm::updateicon(float)
{
    ScreenParts::placeIconAd(devButton);
}

// Serves both the car's and the start armature; the movement name, not the armature, decides what
// follows.
void HomeForm::AnimationMovementEventListener(engine::Armature*, engine::MovementEventType type,
                                              const std::string& movementName)
{
    if (type != engine::MovementEventType::COMPLETE) return;
    if (movementName == kCarMovement) {
        playAnimation(carArmature, kCarIdleAnimation);
        // Remembered, so the engine noise comes back when music is switched on again.
        SoundManage::getInstance()->playSound(RES_SOUND_FADONGJI, true, true);
    } else if (movementName == kStartMovement) {
        // The switch happens next frame, so this form is still whole for the rest of the call.
        Morvel::getInstance()->onStatusChanged(SCENE_ID_SELECT);
        // Keeps sounds started on this screen from running on into the selection.
        SoundManage::getInstance()->stopSound();
    }
}

// The brake sound hangs on a frame of the car animation rather than on a timer, so it stays in
// step with the picture.
void HomeForm::onFrameEventListener(engine::Bone*, const std::string& eventName, int, int)
{
    if (eventName == kBrakeEvent) SoundManage::getInstance()->playSound(RES_SOUND_SHACHE);
}
