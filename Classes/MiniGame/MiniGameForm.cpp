/*
 * Shows the prompt that offers a mini-game, in one of two looks fixed by _chest when the form is
 * made. init sets the picture and the tip to match, and for a tool showPendingTool looks up the
 * item the player is waiting for. Play puts the mini-games' loading scene on top of the current
 * scene and leaves pendingUnlockItem as it is, while close resets it. Both buttons sound on the
 * press, act on the release and end by removing the form.
 */
#include "MiniGame/MiniGameForm.h"

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/ScreenParts.h"
#include "MiniGame/MiniGame.h"
#include "base/Log.h"
#include "core/Director.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

namespace {

using TouchType = engine::Widget::TouchEventType;

const char* const kLayoutFile = "UI_MiniGame.json";
const char* const kChestTip = "xiaoyouxi_pta.png";
const char* const kToolTip = "xiaoyouxi_world_wtt.png";

// The name is that of a sprite frame, not of a file. A null widget or one that is not an image
// fails the cast and is left alone.
void showFrame(engine::Widget* widget, const std::string& frame)
{
    if (auto* image = dynamic_cast<engine::ImageView*>(widget))
        image->loadTexture(frame, engine::Widget::TextureSource::FRAME);
}

} // namespace

bool MiniGameForm::init()
{
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile, 1)) return false;
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();

    engine::Widget* bg = seekWidget("Image_bg");
    if (bg) bg->setPositionX(bg->getPositionX() * SCALE_W);

    engine::Widget* plate = seekWidget("Image_panzi");
    engine::Widget* chest = seekWidget("Image_baoxiang");
    engine::Widget* tip = seekWidget("Image_tip");
    // Chest and plate share the prompt and exactly one of them is shown.
    if (chest) chest->setVisible(_chest);
    if (plate) plate->setVisible(!_chest);
    showFrame(tip, _chest ? kChestTip : kToolTip);
    if (!_chest) showPendingTool(plate);

    if (engine::Widget* play = seekWidget("Button_minigame"))
        play->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onMiniGameBtnClicked(sender, type); });
    if (engine::Widget* close = seekWidget("Button_close"))
        close->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onCloseButtonClicked(sender, type); });

    Form::BulgeNode(bg, 0.f, 1.f);
    return true;
}

// Without a player, an item list or a record for the pending id, the plate keeps the picture the
// layout gave it and the prompt still opens.
void MiniGameForm::showPendingTool(engine::Widget* plate)
{
    Player* player = EntityMgr::getInstance()->getPlayer();
    const Item* item =
        player && player->itemList ? player->itemList->getItemByID(player->pendingUnlockItem) : nullptr;
    if (!item) {
        // A logged -1 has two readings: there is no player, or the player's id is -1, the value
        // that close stores.
        engine::Log::write(engine::LogLevel::Error, "MiniGameForm: no tool record for the pending unlock %d",
                           player ? player->pendingUnlockItem : -1);
        return;
    }
    showFrame(seekWidget("Image_prop", plate), item->image);
}

void MiniGameForm::onMiniGameBtnClicked(engine::Ref*, engine::Widget::TouchEventType type)
{
    if (type == TouchType::BEGAN) {
        SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
        return;
    }
    if (type != TouchType::ENDED) return;
    // Passing true starts a new visit, so closing the list without starting a game reports 2. The
    // scene is pushed rather than replaced because leaving the mini-games pops back to the one
    // underneath.
    if (engine::Scene* loading = MiniGame::loadMiniGame(true))
        engine::Director::getInstance()->pushScene(loading);
    Morvel::getInstance()->SetResultCallback();
    // Last: the form may go with it.
    removeFromParent();
}

void MiniGameForm::onCloseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (type == TouchType::BEGAN) {
        SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
        Form::ButtonAction(button);
        return;
    }
    if (type != TouchType::ENDED) return;
    if (button) button->setScale(1.f);
    if (Player* player = EntityMgr::getInstance()->getPlayer()) player->pendingUnlockItem = -1;
    removeFromParent();
}
