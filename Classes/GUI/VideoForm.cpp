/*
 * Builds the pop-up that offers a video and reacts to its two buttons. init loads the layout,
 * hides the host's banner, shows the video panel instead of the rating one and connects the
 * buttons. Both buttons click on press and act on release, and both handlers end by removing the
 * form, so no member may be used after that call.
 */
#include "GUI/VideoForm.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/MessageBox.h"
#include "GUI/ScreenParts.h"
#include "GUI/WidgetFinder.h"
#include "ui/Button.h"

bool VideoForm::init()
{
    if (!Form::init()) return false;
    // Everything below looks widgets up under the root, so a failed load ends init here.
    if (!loadRootLayout("UI_Video.json", 0)) return false;
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();
    KeshJni::getInstance()->hideBannerAD();

    _bg = seekWidget("Image_bg");
    if (_bg) {
        _bg->setPositionY(_bg->getPositionY() * SCALE_H);
        // Only direct children of _bg are searched: a close button nested deeper in the layout
        // would be logged as missing and get no listener.
        if (engine::Widget* close = WidgetFinder::findChild(_bg, "Button_close", "UI_Video.json")) {
            close->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                onCloseButtonClicked(sender, type);
            });
        }
        if (engine::Widget* video = seekWidget("Panel_video", _bg)) video->setVisible(true);
        if (engine::Widget* rate = seekWidget("Panel_rate", _bg)) rate->setVisible(false);
    }

    if (auto* video = seekWidget<engine::Button>("Button_video")) {
        // A loose picture, not a sheet frame.
        video->loadTextureNormal("btn_free_1.png", engine::Widget::TextureSource::FILE);
        video->loadTexturePressed("btn_free_1.png", engine::Widget::TextureSource::FILE);
        video->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
            onVidoeButtonClicked(sender, type);
        });
        Form::PulseNode(video, 1.1f, 0.9f, 1.5f, true, true);
    }
    Form::BulgeNode(_bg, 0.f, 1.f);
    return true;
}

void VideoForm::onCloseButtonClicked(engine::Ref*, engine::Widget::TouchEventType type)
{
    if (type == engine::Widget::TouchEventType::BEGAN) {
        SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    } else if (type == engine::Widget::TouchEventType::ENDED) {
        removeFromParentAndCleanup(true);
    }
}

void VideoForm::onVidoeButtonClicked(engine::Ref*, engine::Widget::TouchEventType type)
{
    if (type == engine::Widget::TouchEventType::BEGAN) {
        SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
        return;
    }
    if (type != engine::Widget::TouchEventType::ENDED) return;
    KeshJni* jni = KeshJni::getInstance();
    // Availability is asked at the moment of release, not when the form opens, so the answer is
    // current.
    if (jni->canPlayVideo()) {
        jni->playVideo();
    } else {
        // The flag goes down before the message box is requested, so code run by that request
        // already sees it false.
        if (Player* player = EntityMgr::getInstance()->getPlayer()) player->dialogPopAdEnabled = false;
        showMessageBoxID("Item4");
    }
    removeFromParentAndCleanup(true);
}
