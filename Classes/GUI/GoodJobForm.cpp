/*
 * Shows the praise screen and decides what follows it. init places the skeleton and the button,
 * moving them apart if the host has a native ad to show. Named events from the skeleton start
 * particles through onSkeletonEvent. Releasing the button leads to updateComplete, which opens the
 * unlock panel or posts a notification and then removes the form.
 */
#include "GUI/GoodJobForm.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/ScreenParts.h"
#include "GUI/SelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UnlockRole.h"
#include "anim/SkeletonNode.h"
#include "core/Director.h"
#include "core/NotificationCenter.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

const char* const GoodJobForm::kEffectEvents[4] = {"effect_caidai01", "effect_caidai02", "effect_caidai03",
                                                   "effect_star2"};

namespace {
constexpr float kNativeAdDelay = 0.6f;
}

GoodJobForm::GoodJobForm() : Form(WINDOW_ID_GOODJOB)
{
}

GoodJobForm::~GoodJobForm()
{
    // The ad is shown through KeshJni and is no child node, so removing the form would not take it
    // down; the destructor does, whichever way the form goes.
    KeshJni::getInstance()->HideNativeAd();
}

engine::Node* GoodJobForm::contentParent()
{
    // init goes on when the layout fails to load, so the skeleton, button and particles then hang
    // on the form itself.
    return _rootLayout ? static_cast<engine::Node*>(_rootLayout) : this;
}

bool GoodJobForm::init()
{
    if (!Form::init()) return false;
    KeshJni* host = KeshJni::getInstance();
    host->HideNativeAd();
    loadRootLayout("UI_GoodJob.json", 1);
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();

    const engine::Size win = ScreenParts::windowSize();
    const float W = win.width;

    skeleton = engine::SkeletonNode::createWithFile("spine/goodjob.json", "spine/goodjob.atlas", 1.f);
    if (skeleton) {
        skeleton->setAnimation(0, "animation", false);
        skeleton->setPosition(W / 2.f, 600.f * SCALE_H);
        contentParent()->addChild(skeleton);
    }

    okButton = engine::ImageView::create("button_ok.png");
    if (okButton) {
        okButton->setName("button_ok.png");
        okButton->setPosition(W / 2.f, 250.f * SCALE_H);
        okButton->setTouchEnabled(true);
        okButton->setVisible(true);
        ScreenParts::attach(okButton, this, &GoodJobForm::onCloseBtnTouched);
        contentParent()->addChild(okButton, 10);
    }

    if (host->HaveNativeAd() && host->IsNativeWithPop()) {
        host->hideBannerAD();
        // The skeleton rises from 600 to 720 and the button drops from 250 to 130, 120 each way
        // before scaling, which opens a gap between them for the ad.
        if (skeleton) skeleton->setPositionY(720.f * SCALE_H);
        if (okButton) okButton->setPositionY(130.f * SCALE_H);
        // The rectangle is centred across the window: 640 wide gives x from 20 to 620. W is copied
        // into the callback because the local is gone when it runs.
        scheduleOnce(
            [W](float) {
                KeshJni::getInstance()->showNativeWithRect(
                    engine::Rect(W / 2.f - 300.f, 220.f, 600.f, 350.f));
            },
            kNativeAdDelay, "showNativeAd");
    }

    if (skeleton) {
        skeleton->setEventListener(
            [this](int, const engine::SkeletonEvent& event) { onSkeletonEvent(event.name); });
    }

    SoundManage::getInstance()->playSound(RES_SOUND_EFFECT_GOODJOB);
    return true;
}

void GoodJobForm::onSkeletonEvent(const std::string& name)
{
    // An event name doubles as a file name, so only those listed are let through: effect_star2
    // loads Particles/effect_star2.plist, and other events are ignored.
    for (const char* effect : kEffectEvents) {
        if (name != effect) continue;
        const engine::Size win = ScreenParts::windowSize();
        ScreenParts::addParticles(contentParent(), "Particles/" + name + ".plist",
                                  engine::Vec2(win.width / 2.f, 0.7f * win.height), 1);
        return;
    }
}

void GoodJobForm::onCloseBtnTouched(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    auto* button = static_cast<engine::Node*>(sender);
    if (type == engine::Widget::TouchEventType::BEGAN) {
        ButtonAction(button, nullptr);
    } else if (type == engine::Widget::TouchEventType::ENDED) {
        button->setScale(1.f);
        // Comes last because updateComplete removes the form, which may destroy it and the button.
        updateComplete(0.f);
    }
}

void GoodJobForm::updateComplete(float)
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    if (player && player->newRoleOpened) {
        // Cleared before the panel is shown, so that one unlocking is announced once.
        player->newRoleOpened = false;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        UnlockRole* panel = UIFactory::getInstance()->showUnlockRoleForm(player->suggestedRole);
        // The panel is added to the scene, not to this form, so it stays when the form is removed
        // below.
        if (panel && running) running->addChild(panel, 0);
    } else {
        engine::NotificationCenter::getInstance()->postNotification(SelectForm::NOTIFY_SEL_ROLE_TIPS);
    }
    removeFromParent();
}
