/*
 * Runs the fold-out button menu: it loads the layout, converts its positions to the design size
 * and answers the buttons' touches. The open button is the anchor, since its position and size,
 * taken in init, give the places the other buttons slide to. MenuOpen and MenuClose start the
 * slides and fades, and _idle blocks a new fold or unfold until the home button's fade has ended.
 * The remaining handlers change the sound switch, take a photo, ask for another scene or pass the
 * touch on to the treatment form. Widgets missing from the layout stay null, and the helpers skip
 * them.
 */
#include "GUI/MenuControl.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/PhotoForm.h"
#include "GUI/MessageBox.h"
#include "GUI/ScreenSheets.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GUI/WidgetFinder.h"
#include "action/EaseActions.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "base/Log.h"
#include "core/Director.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "ui/Button.h"

#include <functional>

using engine::Node;
using engine::Vec2;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr const char* kLayout = "UI_Menu.json";
constexpr int kFlashTag = 100;

// Expects a node still at its layout position; a second pass would scale it twice. With SCALE_W
// 1.2 and SCALE_H 1.5, (100, 200) becomes (120, 300).
Vec2 scaled(const Node* node)
{
    return Vec2(node->getPositionX() * SCALE_W, node->getPositionY() * SCALE_H);
}

// The next arrows wave at the player with the animation of id 217, centred on the button.
void addArrowAnimation(engine::Button* button)
{
    if (!button) return;
    Player* player = EntityMgr::getInstance()->getPlayer();
    engine::Armature* arrow = player ? player->getAnimationArmature(217) : nullptr;
    if (!arrow) {
        engine::Log::write(engine::LogLevel::Error, "MenuControl: no arrow animation (id 217) for %s",
                           button->getName().c_str());
        return;
    }
    const engine::Size size = button->getContentSize();
    // The arrow is the button's child, so the place is in the button's own coordinates: (50, 40)
    // for a button of 100 x 80.
    arrow->setPosition(size.width / 2.f, size.height / 2.f);
    button->addChild(arrow, 2);
    // An arrow is only obtained through a player, so player cannot be null here.
    arrow->getAnimation()->play(player->getAnimationName(217));
}

// For a null node nothing runs, `then` included. A caller that relies on `then` must handle the
// missing node itself, as MenuOpen does for the home button.
void fadeIn(Node* node, std::function<void()> then = nullptr)
{
    if (!node) return;
    if (then) {
        node->runAction(
            engine::Sequence::create(engine::FadeIn::create(0.6f), engine::CallFunc::create(then)));
    } else {
        node->runAction(engine::FadeIn::create(0.6f));
    }
}

// Mirrors fadeIn, with the same 0.6 s and the same rule for a null node.
void fadeOut(Node* node, std::function<void()> then = nullptr)
{
    if (!node) return;
    if (then) {
        node->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.6f), engine::CallFunc::create(then)));
    } else {
        node->runAction(engine::FadeOut::create(0.6f));
    }
}

void showIf(Node* node, bool visible)
{
    if (node) node->setVisible(visible);
}

bool isEnded(TouchType type)
{
    return type == TouchType::ENDED;
}

} // namespace

bool MenuControl::init()
{
    if (!BaseControl::init()) return false;
    _layout = WidgetFinder::load(kLayout, "MenuControl");
    if (_layout) addChild(_layout, 1);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    KeshJni* jni = KeshJni::getInstance();
    // A white strip as wide as the window and as high as the banner, at z 10 and so above the
    // layout at z 1.
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width,
                                        static_cast<float>(jni->GetBannerHeight())),
             10);
    jni->showBannerAD();

    _open = button("Button_open", &MenuControl::onOpenButtonClicked);
    _close = button("Button_close", &MenuControl::onCloseButtonClicked);
    _home = button("Button_home", &MenuControl::onHomeButtonClicked);
    _soundOff = button("Button_sound_off", &MenuControl::onMusicOffButtonClicked);
    _soundOn = button("Button_sound_on", &MenuControl::onMusicOnButtonClicked);
    _more = button("Button_more", &MenuControl::onRateButtonClicked);
    _camera = button("Button_camera", &MenuControl::onCameraButtonClicked);
    _next = button("Button_next", &MenuControl::onNextButtonClicked);
    _right = button("Button_right", &MenuControl::onRightButtonClicked);
    _left = button("Button_left", &MenuControl::onLeftButtonClicked);
    _dev = button("Button_dev", &MenuControl::onDevButtonClicked);

    // This block must run before the placing of the arrows, the left button and the dev button,
    // which all compute from _openPos or _w.
    if (_open) {
        _openPos = scaled(_open);
        _open->setPosition(_openPos);
        _w = _open->getContentSize().width;
        _h = _open->getContentSize().height;
    }
    // Folded, the menu's buttons lie under the open and close buttons, which must take the touch.
    for (engine::Button* front : {_open, _close}) {
        if (front && front->getParent()) front->getParent()->reorderChild(front, 1);
    }
    if (_close) {
        _close->setPosition(scaled(_close));
        _close->setVisible(false);
    }
    // Opacity 0 hides these buttons while they are folded, yet they stay visible nodes; MenuOpen
    // only has to fade them in.
    for (engine::Button* b : {_home, _soundOff, _soundOn, _more, _camera}) {
        if (!b) continue;
        b->setPosition(scaled(b));
        b->setOpacity(0);
    }
    showSoundButtons(SoundManage::getInstance()->isSoundOn());
    for (engine::Button* arrow : {_next, _right}) {
        if (!arrow) continue;
        // Directly below the open button by the arrow's own height: with the open button at y 900
        // and an arrow 80 high, y is 820. The x comes from the layout.
        arrow->setPosition(arrow->getPositionX() * SCALE_W, _openPos.y - arrow->getContentSize().height);
        arrow->setVisible(false);
        addArrowAnimation(arrow);
    }
    if (_left) {
        _left->setPosition(_openPos.x - _left->getContentSize().width, _left->getPositionY() * SCALE_H);
        _left->setVisible(false);
    }
    if (_dev) {
        _dev->setPosition(_openPos.x - _w - 10.f, _dev->getPositionY() * SCALE_H);
        _dev->setVisible(false);
    }
    return true;
}

// Gives null when the widget is missing or is not a Button, and then no listener is attached. The
// handler receives every touch phase and has to pick out the ones it wants.
engine::Button* MenuControl::button(const char* name, Handler handler)
{
    auto* found = dynamic_cast<engine::Button*>(WidgetFinder::find(_layout, name, kLayout));
    if (found) {
        found->addTouchEventListener(
            [this, handler](engine::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    }
    return found;
}

// Each button shows the current state, so pressing the visible one switches to the other. Both are
// moved and faded together by the folding, so the hidden one is already in place when it appears.
void MenuControl::showSoundButtons(bool soundOn)
{
    showIf(_soundOff, !soundOn);
    showIf(_soundOn, soundOn);
}

// ---- Folding ------------------------------------------------------------------------------------

void MenuControl::MenuOpen(float)
{
    const Vec2 o = _openPos;
    // Example with the open button at (580, 900) and 80 x 80 in size: home goes to (500, 900), dev
    // to (400, 900), sound to (580, 820), camera to (580, 740), more to (580, 660) and the arrows
    // to (580, 580). In the column, the farther a button travels, the shorter its delay, so the
    // lowest ones leave first.
    MoveTo3(_home, Vec2(o.x - _w, o.y), 0.3f);
    MoveTo3(_dev, Vec2(o.x - 2.f * (_w + 10.f), o.y), 0.25f);
    MoveTo3(_soundOff, Vec2(o.x, o.y - _h), 0.3f);
    MoveTo3(_soundOn, Vec2(o.x, o.y - _h), 0.3f);
    MoveTo3(_camera, Vec2(o.x, o.y - 2.f * _h), 0.25f);
    MoveTo3(_more, Vec2(o.x, o.y - 3.f * _h), 0.2f);
    MoveTo3(_next, Vec2(o.x, o.y - 4.f * _h), 0.15f);
    MoveTo3(_right, Vec2(o.x, o.y - 4.f * _h), 0.15f);

    // The more button is never faded in: it stays an invisible touch area at its place.
    if (_home) {
        // The end of this fade, 0.6 s from now, releases _idle. Without a home button there is no
        // fade to wait for, so the callback is called at once; otherwise the menu would stay
        // locked.
        fadeIn(_home, [this] { MenuOpenCallback(); });
    } else {
        MenuOpenCallback();
    }
    for (Node* node : {_soundOff, _soundOn, _camera, _next}) fadeIn(node);
    for (Node* node : {_home, _soundOff, _soundOn, _camera, _next}) PulseNode(node);

    // Open and close swap at once, not at the end of the slides; _idle is what keeps the new
    // button from acting too early.
    showIf(_open, false);
    showIf(_close, true);
}

// `duration` sets only the slides. The fades keep their 0.6 s, and the lock ends with the home
// button's fade.
void MenuControl::MenuClose(float duration)
{
    const Vec2 o = _openPos;
    for (Node* node : {_home, _soundOff, _soundOn, _camera, _more}) MoveTo(node, o, duration);
    MoveTo(_dev, Vec2(o.x - (_w + 10.f), o.y), duration);
    // The arrows return to one button height below the anchor instead of behind it, and they are
    // not faded, so an arrow switched on by its setter remains in view when the menu is folded.
    MoveTo(_next, Vec2(o.x, o.y - _h), duration);
    MoveTo(_right, Vec2(o.x, o.y - _h), duration);

    if (_home) {
        fadeOut(_home, [this] { MenuCloseCallback(); });
    } else {
        MenuCloseCallback();
    }
    for (Node* node : {_soundOff, _soundOn, _camera}) fadeOut(node);

    showIf(_open, true);
    showIf(_close, false);
}

void MenuControl::MenuOpenCallback()
{
    _idle = true;
}

void MenuControl::MenuCloseCallback()
{
    _idle = true;
}

// Folding changes an arrow's place but not its visibility: after init hides it, this setter
// decides whether it shows.
void MenuControl::setNextBtnVisible(bool visible)
{
    showIf(_next, visible);
}

void MenuControl::setRightBtnVisible(bool visible)
{
    showIf(_right, visible);
}

void MenuControl::setLeftBtnVisible(bool visible)
{
    showIf(_left, visible);
}

// ---- Buttons ------------------------------------------------------------------------------------

void MenuControl::onOpenButtonClicked(engine::Ref*, TouchType type)
{
    // A release during a running fold or unfold is dropped, not queued.
    if (!isEnded(type) || !_idle) return;
    _idle = false;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    MenuOpen(0.f);
}

void MenuControl::onCloseButtonClicked(engine::Ref*, TouchType type)
{
    if (!isEnded(type) || !_idle) return;
    _idle = false;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    MenuClose(0.5f);
}

void MenuControl::onHomeButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(_home);
        return;
    }
    if (!isEnded(type)) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    // Set before the message box is created, so the flag is already in force when the box comes
    // up.
    if (Player* player = EntityMgr::getInstance()->getPlayer()) player->dialogPopAdEnabled = true;
    showMessageBoxID("Item3", AlertHandler(this, &MenuControl::onHomeBtnCallBack), MT_YESNO);
}

// Bound to the button shown while the sound is off, so its release turns the sound on.
// onMusicOnButtonClicked is the reverse.
void MenuControl::onMusicOffButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(_soundOff);
        return;
    }
    if (!isEnded(type)) return;
    if (_soundOff) _soundOff->setScale(1.f);
    showSoundButtons(true);
    SoundManage::getInstance()->setSoundOn(true);
}

void MenuControl::onMusicOnButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(_soundOn);
        return;
    }
    if (!isEnded(type)) return;
    if (_soundOn) _soundOn->setScale(1.f);
    showSoundButtons(false);
    SoundManage::getInstance()->setSoundOn(false);
}

// Bound to Button_more, and its release calls the host's More.
void MenuControl::onRateButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(_more);
        return;
    }
    if (!isEnded(type)) return;
    if (_more) _more->setScale(1.f);
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON, true, false);
    KeshJni::getInstance()->More();
}

void MenuControl::onCameraButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(_camera);
        return;
    }
    if (!isEnded(type) || !_camera) return;
    _camera->setScale(1.f);
    // Disabled until onCameraCallback, so a second tap during the flash cannot start another
    // photo. The early return below has to enable it again itself, because no callback follows
    // there.
    _camera->setEnabled(false);
    if (UIManager::getInstance()->findForm(WINDOW_ID_PHOTO)) {
        _camera->setEnabled(true);
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_CAMERA);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::ColorLayer* flash =
        engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width, win.height);
    flash->setPosition(0.f, 0.f);
    // At z 100 the flash covers the layout and the banner strip; the tag lets onCameraCallback
    // find it again.
    addChild(flash, 100, kFlashTag);
    // The photo form follows 0.4 s after the release: 0.3 s of fading and 0.1 s of rest.
    flash->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::DelayTime::create(0.1f),
                                              engine::CallFunc::create([this] { onCameraCallback(); })));
}

void MenuControl::onCameraCallback()
{
    removeChildByTag(kFlashTag);
    // The screen that holds the menu is the picture's source.
    Form* source = nullptr;
    // Walks up from the parent and stops at the nearest Form; source stays null when no ancestor
    // is one.
    for (Node* node = getParent(); node && !source; node = node->getParent())
        source = dynamic_cast<Form*>(node);
    if (Form* photo = UIFactory::getInstance()->showPhotoForm(source)) {
        // The photo form is added to the running scene, not to this menu, so it does not depend on
        // the menu's place in the tree.
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
            running->addChild(photo, 0);
    }
    // Reached whether or not a photo form was made, so the camera can be tried again.
    if (_camera) _camera->setEnabled(true);
}

void MenuControl::onNextButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(_next);
        // The selection's sheet went with it; it is read back while the finger is down.
        ScreenSheets::prepare(SCENE_ID_SELECT);
        return;
    }
    if (!isEnded(type)) return;
    if (_next) _next->setScale(1.f);
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    Morvel::getInstance()->onStatusChanged(SCENE_ID_SELECT);
}

// The arrows are the treatment screen's own page buttons.
void MenuControl::onRightButtonClicked(engine::Ref* sender, TouchType type)
{
    // All touch phases are passed on unfiltered, since the treatment form handles press and
    // release itself. Without an open treatment form the touch has no effect.
    if (auto* game = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME)))
        game->onNextButtonClicked(sender, type);
}

void MenuControl::onLeftButtonClicked(engine::Ref* sender, TouchType type)
{
    if (auto* game = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME)))
        game->onReturnButtonClicked(sender, type);
}

void MenuControl::onDevButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
        return;
    }
    if (!isEnded(type)) return;
    KeshJni* jni = KeshJni::getInstance();
    // Asked at the moment of release, so a click is only reported while there is an advertisement.
    if (jni->HaveDevAd()) jni->ClickDevAd();
}

void MenuControl::onHomeBtnCallBack(MBCLICK_TYPE result, void*)
{
    // Any answer other than yes leaves the player on the current screen.
    if (result == MBCLICK_YES) Morvel::getInstance()->onStatusChanged(SCENE_ID_HOME);
}

// ---- Effects ------------------------------------------------------------------------------------

void MenuControl::MoveTo(Node* node, const Vec2& position, float duration)
{
    if (node) node->runAction(engine::EaseBackIn::create(engine::MoveTo::create(duration, position)));
}

void MenuControl::MoveTo2(Node* node, const Vec2& position, float delay)
{
    if (!node) return;
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay),
                                 engine::EaseExponentialOut::create(engine::MoveTo::create(0.5f, position))));
}

void MenuControl::MoveTo3(Node* node, const Vec2& position, float delay)
{
    if (!node) return;
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay),
                                 engine::EaseBackOut::create(engine::MoveTo::create(0.5f, position))));
}

// Swells to 1.1 and returns to 1 in 1.2 s, so the node ends at its normal size.
void MenuControl::PulseNode(Node* node)
{
    if (!node) return;
    node->runAction(
        engine::Sequence::create(engine::EaseExponentialIn::create(engine::ScaleTo::create(0.6f, 1.1f)),
                                 engine::EaseExponentialOut::create(engine::ScaleTo::create(0.6f, 1.f))));
}

// Squashes wide, then tall, then back to 1, in three steps of 0.1 s. The sizes are absolute, so a
// node with another scale also ends at 1.
void MenuControl::ButtonAction(Node* node)
{
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f, 0.8f),
                                             engine::ScaleTo::create(0.1f, 0.8f, 1.2f),
                                             engine::ScaleTo::create(0.1f, 1.f, 1.f)));
}
