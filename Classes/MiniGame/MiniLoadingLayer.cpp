/*
 * Shows a loading picture while a fixed wait runs, then replaces the scene with the game list. The
 * first entry builds the widgets and starts two separate timers: a one-shot action that ends the
 * wait and a repeating schedule that animates the dots. Both work on the dot pointers and tick
 * count gathered here, and the finish handler stops the dots before it changes the scene.
 */
#include "MiniGame/MiniLoadingLayer.h"

#include "App/KeshJni.h"
#include "GUI/ScreenSheets.h"
#include "MiniGame/MiniAreaLayout.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "core/Director.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

namespace {

const char* const kLayoutFile = "Minigames/Mini_UI_Loading.json";
constexpr float kLoadingTime = 3.f;
// The 3 s wait holds about fifteen of these steps, so the dots go through nearly four rounds of
// four.
constexpr float kDotStep = 0.2f;

} // namespace

engine::Scene* MiniLoadingLayer::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MiniLoadingLayer* layer = MiniLoadingLayer::create()) scene->addChild(layer);
    return scene;
}

void MiniLoadingLayer::onEnter()
{
    engine::Layer::onEnter();
    // A layer can be entered more than once; the flag keeps a later entry from adding a second set
    // of widgets and timers.
    if (_built) return;
    _built = true;
    build();
}

void MiniLoadingLayer::build()
{
    KeshJni::getInstance()->hideBannerAD();
    engine::Widget* root = MiniAreaLayout::load(kLayoutFile);
    if (root) addChild(root);
    MiniAreaLayout::addBannerBackdrop(this);
    MiniAreaLayout::fillWindow(MiniAreaLayout::seek(root, "Image_Bg", kLayoutFile));

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Widget* loading = MiniAreaLayout::seek(root, "Image_Loading", kLayoutFile))
        loading->setPosition(win.width / 2.f, win.height / 2.f);

    for (int i = 1; i <= 3; ++i) {
        engine::Widget* dot =
            MiniAreaLayout::seek(root, "Image_Loading_Dot" + std::to_string(i), kLayoutFile);
        if (dot) dot->setVisible(false);
        // A missing dot keeps its place in the count, so the others still show at their steps.
        _dots.push_back(dot);
    }

    runAction(
        engine::Sequence::create(engine::DelayTime::create(kLoadingTime),
                                 engine::CallFunc::create(this, &MiniLoadingLayer::onFinishLoadingCallbakc)));
    schedule([this](float dt) { tick(dt); }, kDotStep, "tick");
    // Its list's close button leads straight back to the treatment (after a lost play they are out).
    ScreenSheets::bringBackForTreatment(this);
}

void MiniLoadingLayer::tick(float)
{
    // Four steps make a round: a tick count of 6 gives step 2, which shows the first two dots and
    // hides the third.
    const int step = _tickCount % 4;
    const bool shown[3] = {step > 0, step > 1, step == 3};
    for (size_t i = 0; i < _dots.size() && i < 3; ++i) {
        if (_dots[i]) _dots[i]->setVisible(shown[i]);
    }
    ++_tickCount;
}

void MiniLoadingLayer::onFinishLoadingCallbakc()
{
    unschedule("tick");
    MiniGTools::getInstance()->hideNativeAd();
    // When no list scene comes back, the current scene stays up.
    if (engine::Scene* list = MiniGame::createScene()) engine::Director::getInstance()->replaceScene(list);
}

void MiniLoadingLayer::onExit()
{
    engine::Layer::onExit();
    // These are plain pointers to widgets in the node tree; once the list is empty, a tick touches
    // none.
    _dots.clear();
}
