/*
 * Builds the picture card and takes it away again. init loads the layout, puts the current role's
 * picture on it, places the background above the window and has Form::MoveTo bring it to the
 * centre. A press and release of the close button removes the whole form. The pieces inside the
 * layout are optional: without Image_bg nothing is filled in or moved, yet init still succeeds.
 */
#include "GUI/Game/SceneForm.h"

#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/ScreenParts.h"
#include "GUI/WidgetFinder.h"
#include "Util/KeshAssert.h"
#include "core/Director.h"
#include "ui/ImageView.h"

namespace {

const char* const kLayoutFile = "UI_Scene.json";

} // namespace

bool SceneForm::init()
{
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile, 1)) return false;
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Widget* bg = seekWidget("Image_bg");
    if (bg) {
        // On a window 960 high the background starts at y = 1440 and ends at 480, so it enters
        // from above. The position has to be set before MoveTo at the end of this block.
        bg->setPosition(win.width * 0.5f, win.height * 1.5f);
        if (auto* picture =
                dynamic_cast<engine::ImageView*>(WidgetFinder::findChild(bg, "Image_scene", kLayoutFile))) {
            Player* player = EntityMgr::getInstance()->getPlayer();
            Role* role = player ? player->getCurrRole() : nullptr;
            KESH_ASSERT(role != nullptr, "no current patient for the scene card");
            if (role) picture->loadTexture(role->sceneImg);
        }
        if (engine::Widget* close = WidgetFinder::findChild(bg, "Button_close", kLayoutFile)) {
            close->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                onCloseButtonClicked(sender, type);
            });
        }
        Form::MoveTo(bg, engine::Vec2(win.width * 0.5f, win.height * 0.5f), 0.f);
    }
    SoundManage::getInstance()->playSound(RES_SOUND_QINGJINGTU);
    return true;
}

void SceneForm::onCloseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (type == engine::Widget::TouchEventType::BEGAN) {
        Form::ButtonAction(button);
        return;
    }
    if (type != engine::Widget::TouchEventType::ENDED) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    if (button) button->setScale(1.f);
    // Kept last: leaving the parent may destroy the form, so no member may be used after this.
    removeFromParentAndCleanup(true);
}
