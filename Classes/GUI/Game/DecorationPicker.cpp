/*
 * Runs the pickers of nine choices, each configured by a PickerTraits row that names its layout,
 * its buttons, its flags and the Player members it reads and writes. init finds the panel and
 * wires the close button and the choices, giving each choice a lock icon. Tapping a free choice
 * stores it, posts the picker's notification and closes; tapping a locked one stores it and opens
 * the video offer over the picker. When the watched-video notification arrives, choiceToUnlock
 * says which choice loses its lock.
 */
#include "GUI/Game/DecorationPicker.h"

#include <string>

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "GUI/Game/GameParticles.h"
#include "GUI/ScreenParts.h"
#include "GUI/UIFactory.h"
#include "GUI/VideoForm.h"
#include "GUI/WidgetFinder.h"
#include "Util/KeshAssert.h"
#include "Util/KeshString.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "scene/Sprite.h"

namespace {

using TouchType = engine::Widget::TouchEventType;

// Above the root layout at 1 and the banner strip at 10.
constexpr int kVideoOfferZ = 100;
constexpr int kLockIconZ = 10;
// Leaves the lock in view for half a second under the unlock particles.
constexpr float kLockHideDelay = 0.5f;

} // namespace

namespace PickerTable {

// clang-format off
//                   window             layout              panel             choices     layout  corner choice close  move
//                                                                                        tags    lock   click  click  up
const PickerTraits BAND_AID = {WINDOW_ID_BANDAID, "UI_Band_Aid.json", "Image_Band_Aid", "Button_0", true,  true,  true,  true,  true,
                               "SetBandAidImg", &Player::getIsVideoBand,    &Player::setIsVideoBand,    &Player::bandAidIndex};
// The lock sits near the button's middle rather than at its corner, and closing posts no
// "ItemMoveUP".
const PickerTraits ADORN    = {WINDOW_ID_ADORN,   "UI_Adorn.json",    "Image_Adorn",    "Button_0", true,  false, true,  true,  false,
                               "SetAdornImg",   &Player::getIsVideoAdorn,   &Player::setIsVideoAdorn,   &Player::adornIndex};
// All five flags are off: tags are assigned in code and neither a choice nor the close button
// clicks.
const PickerTraits BRUSH    = {WINDOW_ID_BRUSH,   "UI_Brush.json",    "Image_bg",       "Button_",  false, false, false, false, false,
                               "SetBrushColor", &Player::getIsVideoBrush,   &Player::setIsVideoBrush,   &Player::brushIndex};
const PickerTraits PICTURE  = {WINDOW_ID_PICTURE, "UI_Picture.json",  "Image_bg",       "Button_",  false, false, true,  true,  false,
                               "SetPictureImg", &Player::getIsVideoPicture, &Player::setIsVideoPicture, &Player::pictureIndex};
// clang-format on

} // namespace PickerTable

// Subscribed for the form's whole life. The callback holds a bare pointer to it, so the destructor
// has to unsubscribe.
DecorationPicker::DecorationPicker(const PickerTraits& traits) : Form(traits.windowId), _traits(traits)
{
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* sender) { onLockVideoNot(sender); }, KeshJni::NOTIFY_FINISH_WATCH_VIDEO);
}

DecorationPicker::~DecorationPicker()
{
    engine::NotificationCenter::getInstance()->removeObserver(this, KeshJni::NOTIFY_FINISH_WATCH_VIDEO);
}

Player* DecorationPicker::player()
{
    return EntityMgr::getInstance()->getPlayer();
}

bool DecorationPicker::init()
{
    if (!Form::init()) return false;
    if (!loadRootLayout(_traits.layout, 1)) return false;
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();

    engine::Widget* panel = seekWidget(_traits.panel);
    if (!panel) return true;
    panel->setPositionX(panel->getPositionX() * SCALE_W);
    if (engine::Widget* close = WidgetFinder::findChild(panel, "Button_close", _traits.layout)) {
        close->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onCloseButtonClicked(sender, type); });
    }
    for (int n = 1; n <= CHOICE_COUNT; ++n) addChoice(panel, n);
    return true;
}

void DecorationPicker::addChoice(engine::Widget* panel, int n)
{
    // The prefix carries any leading zero: for n = 3, "Button_0" gives "Button_03" and "Button_"
    // gives "Button_3".
    const std::string name = _traits.buttonPrefix + kesh::KeshString::int2String(n);
    engine::Widget* button = WidgetFinder::findChild(panel, name, _traits.layout);
    if (!button) return;
    // Tags are the zero-based index used for _choices and the player's record, so button 3 gets
    // tag 2.
    if (!_traits.tagsFromLayout) button->setTag(n - 1);
    const int index = button->getTag();
    if (index < 0 || index >= CHOICE_COUNT) {
        // A broken layout: the tag would index past the nine choices, so the button stays inert.
        engine::Log::write(engine::LogLevel::Error,
                           "%s: %s has tag %d, not 0 to 8; the choice is left inactive", _traits.layout,
                           name.c_str(), index);
        button->setTouchEnabled(false);
        return;
    }
    _choices[index] = button;
    button->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { onChoiceClicked(sender, type); });

    if (!engine::FileUtils::getInstance()->isFileExist(LOCK_ICON_FILE)) {
        KESH_ASSERT(false, "lock icon skipped: video_icon.png is not in the pack");
        // The button is already wired here and stays usable; isChoiceLocked then falls back on the
        // player's record.
        return;
    }
    engine::Sprite* icon = engine::Sprite::create(LOCK_ICON_FILE);
    if (!icon) return;
    icon->setTag(LOCK_ICON_TAG);
    const engine::Size size = button->getContentSize();
    // On a 200 x 100 button the corner lock goes to (200, 60), tilted, and the other kind to (140,
    // 0).
    if (_traits.cornerLock) {
        icon->setPosition(size.width, size.height * 0.6f);
        icon->setRotation(-45.f);
    } else {
        icon->setPosition(size.width / 2.f + 40.f, size.height / 2.f - 50.f);
    }
    Player* record = player();
    // An unlocked choice gets its icon too, only hidden, because isChoiceLocked reads the lock
    // from the icon's visibility.
    icon->setVisible(record && (record->*_traits.isLocked)(index));
    button->addChild(icon, kLockIconZ);
}

engine::Widget* DecorationPicker::getChoiceButton(int index) const
{
    if (index < 0 || index >= CHOICE_COUNT) return nullptr;
    return _choices[index];
}

engine::Sprite* DecorationPicker::getLockIcon(int index) const
{
    engine::Widget* button = getChoiceButton(index);
    if (!button) return nullptr;
    return dynamic_cast<engine::Sprite*>(button->getChildByTag(LOCK_ICON_TAG));
}

bool DecorationPicker::isChoiceLocked(int index) const
{
    if (engine::Sprite* icon = getLockIcon(index)) return icon->isVisible();
    // Without its picture a lock still holds: the record decides.
    Player* record = player();
    return record && (record->*_traits.isLocked)(index);
}

// The lock flag is ignored here: a locked choice is stored as well, which is how choiceToUnlock
// finds it after the video. An override that keeps locked choices elsewhere must override
// choiceToUnlock to match.
void DecorationPicker::rememberChoice(int index, bool)
{
    if (Player* record = player()) record->*_traits.chosenIndex = index;
}

int DecorationPicker::choiceToUnlock()
{
    Player* record = player();
    // The -1 for a missing player fails the range check in onLockVideoNot, so nothing is unlocked.
    return record ? record->*_traits.chosenIndex : -1;
}

void DecorationPicker::onChoiceClicked(engine::Ref* sender, TouchType type)
{
    if (type != TouchType::ENDED) return;
    auto* button = dynamic_cast<engine::Widget*>(sender);
    if (!button) return;
    const int index = button->getTag();
    if (_traits.clickOnChoice) SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    const bool locked = isChoiceLocked(index);
    // Must precede both branches: the video's end unlocks the remembered choice, and listeners to
    // the choice notification can then read the new index from the player.
    rememberChoice(index, locked);
    if (locked) {
        if (VideoForm* offer = UIFactory::getInstance()->showVideoForm()) addChild(offer, kVideoOfferZ);
        // The picker stays open, so the choice can be tapped again once its lock is gone.
        return;
    }
    engine::NotificationCenter::getInstance()->postNotification(_traits.choiceNotification);
    closePicker();
}

void DecorationPicker::onLockVideoNot(engine::Ref*)
{
    const int index = choiceToUnlock();
    if (index < 0 || index >= CHOICE_COUNT) {
        engine::Log::write(engine::LogLevel::Error, "%s: no choice %d to unlock", _traits.layout, index);
        return;
    }
    // The record is changed before the icon is looked up, so the unlock holds even for a choice
    // without an icon.
    if (Player* record = player()) (record->*_traits.setLocked)(index, false);
    engine::Sprite* icon = getLockIcon(index);
    if (!icon) return;
    const engine::Size size = icon->getContentSize();
    GameParticles::add(icon, UNLOCK_PARTICLES, engine::Vec2(size.width / 2.f, size.height / 2.f), 0, 0);
    // Hiding the icon is what makes isChoiceLocked report the choice as free.
    icon->runAction(
        engine::Sequence::create(engine::DelayTime::create(kLockHideDelay), engine::Hide::create()));
}

void DecorationPicker::onCloseButtonClicked(engine::Ref* sender, TouchType type)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The press only starts the squash; sound, notification and closing wait for the release.
    if (type == TouchType::BEGAN) {
        Form::ButtonAction(button);
        return;
    }
    if (type != TouchType::ENDED) return;
    if (_traits.clickOnClose) SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    if (button) button->setScale(1.f);
    if (_traits.moveUpOnClose) engine::NotificationCenter::getInstance()->postNotification("ItemMoveUP");
    // Comes last, as removal can destroy the picker.
    closePicker();
}

void DecorationPicker::closePicker()
{
    // Whoever opened the picker put it on the controller's scene.
    removeFromParentAndCleanup(true);
}
