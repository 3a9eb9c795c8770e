/*
 * Builds the screen that presents a won tool and reports when the player leaves it. init loads the
 * layout, makes the whole panel touchable, looks up the item named by the player's
 * pendingUnlockItem and puts its picture on the icon, with an animation at the same position.
 * Letting go of a touch posts NOTIFY_ITEM_FINISH_UNLOCK and removes the form. The sound started at
 * the end of init is stopped by the destructor.
 */
#include "GUI/CongratsForm.h"

#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/ScreenParts.h"
#include "anim/Armature.h"
#include "base/Log.h"
#include "core/NotificationCenter.h"
#include "ui/ImageView.h"

namespace {
constexpr int kCongratsAnimation = 216;
}

CongratsForm::CongratsForm() : Form(WINDOW_ID_CONGRATS)
{
}

CongratsForm::~CongratsForm()
{
    SoundManage::getInstance()->stopSound();
}

bool CongratsForm::init()
{
    if (!Form::init()) return false;
    loadRootLayout("UI_Congrats.json", 1);
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();
    // The whole panel is the close button; without its layout a bare panel stands in, so the screen
    // can still be left.
    engine::Widget* panel = _rootLayout;
    if (!panel && (panel = engine::Widget::create())) {
        panel->setContentSize(ScreenParts::windowSize());
        addChild(panel, 1);
    }
    if (panel) {
        panel->setTouchEnabled(true);
        ScreenParts::attach(panel, this, &CongratsForm::onColseButtonClicked);
    }

    icon = seekWidget("Image_icon");
    if (icon) {
        // Comes before the armature is added, because that takes over the icon's position.
        ScreenParts::toScaledPosition(icon);
        Player* player = EntityMgr::getInstance()->createPlayer();
        // Without a player the id is -1, which then appears in the error line below.
        const int itemId = player ? player->pendingUnlockItem : -1;
        const Item* item = player && player->itemList ? player->itemList->getItemByID(itemId) : nullptr;
        if (item) {
            if (auto* picture = dynamic_cast<engine::ImageView*>(icon)) picture->loadTexture(item->image);
        } else {
            engine::Log::write(engine::LogLevel::Error, "CongratsForm: there is no tool %d to show", itemId);
        }
        icon->setScale(1.2f);
        if (_rootLayout) {
            congratsArmature =
                ScreenParts::addArmature(_rootLayout, kCongratsAnimation, icon->getPosition(), 0);
            ScreenParts::playAnimation(congratsArmature, kCongratsAnimation);
        }
    }

    SoundManage::getInstance()->playSound(RES_SOUND_BUYSUCCESS, true, true);
    return true;
}

void CongratsForm::onColseButtonClicked(engine::Ref*, engine::Widget::TouchEventType type)
{
    if (type != engine::Widget::TouchEventType::ENDED) return;
    engine::NotificationCenter::getInstance()->postNotification(NOTIFY_ITEM_FINISH_UNLOCK);
    // Removal comes last, since it can drop the last reference to the form.
    removeFromParent();
}
