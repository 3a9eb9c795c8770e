/*
 * Runs the two-button message box and, when allowed, a native advertisement with it. init wires
 * both buttons, pops the panel up and schedules the advertisement. Both answers pass through
 * beginClose, so the first press decides; no calls the handler before the shrink, yes after it.
 */
#include "GUI/Dialog_YesNo.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "base/Rect.h"
#include "core/Director.h"

Dialog_YesNo::~Dialog_YesNo()
{
    KeshJni::getInstance()->HideNativeAd();
}

bool Dialog_YesNo::init()
{
    if (!DialogBase::init()) return false;
    KeshJni* jni = KeshJni::getInstance();
    jni->HideNativeAd();
    _panel = seekWidget("Image_1");
    if (_panel) _panel->setPosition(_panel->getPositionX() * SCALE_W, _panel->getPositionY() * SCALE_H);
    if (engine::Widget* yes = seekWidget("Button_yes")) {
        yes->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
            onYesButtonClicked(sender, type);
        });
    }
    if (engine::Widget* no = seekWidget("Button_no")) {
        no->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
            onNoButtonClicked(sender, type);
        });
    }
    Form::BulgeNode(_panel, 0.f, 1.f);

    const Player* player = EntityMgr::getInstance()->getPlayer();
    const bool adAllowed = player ? player->dialogPopAdEnabled : true;
    // When getPopAdShowStatus is true, the advertisement also needs IsNativeWithPop.
    if (adAllowed && jni->HaveNativeAd() && (!jni->getPopAdShowStatus() || jni->IsNativeWithPop())) {
        if (_panel) _panel->setPositionY(700.f * SCALE_H);
        const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
        // The 0.6 s wait outlasts the 0.3 s pop-up. It runs on the form, so stopping the panel's
        // actions does not cancel it.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.6f), engine::CallFunc::create([visibleWidth] {
                // Centred: a visible width of 960 gives x = 180 for the 600 wide rectangle.
                KeshJni::getInstance()->showNativeWithRect(
                    engine::Rect(visibleWidth / 2.f - 300.f, 100.f, 600.f, 400.f));
            })));
    }
    return true;
}

void Dialog_YesNo::onYesButtonClicked(engine::Ref*, engine::Widget::TouchEventType type)
{
    if (type != engine::Widget::TouchEventType::ENDED) return;
    if (beginClose()) shrink(_panel, [this] { yesButtonCallback(); });
}

void Dialog_YesNo::onNoButtonClicked(engine::Ref*, engine::Widget::TouchEventType type)
{
    if (type != engine::Widget::TouchEventType::ENDED) return;
    if (!beginClose()) return;
    retain();
    _handler.call(MBCLICK_NO);
    shrink(_panel, [this] { noButtonCallback(); });
    release();
}

void Dialog_YesNo::yesButtonCallback()
{
    // The handler may itself remove the box; the extra reference keeps it alive until removeBox
    // has returned.
    retain();
    _handler.call(MBCLICK_YES);
    removeBox();
    release();
}

void Dialog_YesNo::noButtonCallback()
{
    removeBox();
}
