/*
 * Ties each form to its window id and to the key events, loads its layout, and supplies the node
 * effects as static helpers. The constructor registers the form and its key listener, and the
 * destructor undoes both. A derived init calls Form::init first, then loadRootLayout, which sets
 * the root that seekWidget searches by default. The effects share one pattern: check the node,
 * usually stop its running actions, set a starting state, then run a fresh sequence with the
 * callback appended.
 */
#include "GUI/Form.h"

#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "GUI/WidgetFinder.h"
#include "action/EaseActions.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerKeyboard.h"
#include "scene/ColorLayer.h"
#include "ui/Widget.h"

using engine::Node;
using engine::Vec2;

// The slot is taken here, before init runs, and given back in the destructor, so a form whose init
// fails still frees it when destroyed.
Form::Form(WINDOW_ID id) : _windowId(id)
{
    UIManager::getInstance()->createForm(id, this);

    // Every live form hears the keys on its own, as long as it is on stage.
    _keyListener = engine::EventListenerKeyboard::create();
    // Both handlers capture the bare form pointer, so the listener must be gone before the form
    // is; the destructor sees to that.
    _keyListener->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    _keyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _keyListener, this);
}

Form::~Form()
{
    UIManager::getInstance()->releaseForm(_windowId);
    // Key input off before the layer goes (the key listener is the only one on the form itself).
    engine::EventDispatcher::forgetNode(this);
    _keyListener = nullptr;
}

void Form::onEnter()
{
    engine::Layer::onEnter();
}

void Form::onExit()
{
    engine::Layer::onExit();
}

bool Form::init()
{
    return engine::Layer::init();
}

void Form::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*)
{
}

void Form::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    // Acts on release, not on press, and ignores all keys but back.
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (Morvel::getInstance()->currentSceneId == SCENE_ID_HOME) KeshJni::getInstance()->ExitAD();
}

engine::RenderTexture* Form::getPictureRender()
{
    return nullptr;
}

void Form::onHomeBtnCallBack(MBCLICK_TYPE result, void*)
{
    if (result == MBCLICK_YES) Morvel::getInstance()->onStatusChanged(SCENE_ID_HOME);
}

bool Form::loadRootLayout(const std::string& file, int zOrder)
{
    // Stored before loading, so later log lines can name the file even if the load fails.
    _layoutFile = file;
    _rootLayout = WidgetFinder::load(file, file.c_str());
    if (!_rootLayout) return false;
    addChild(_rootLayout, zOrder);
    return true;
}

engine::Widget* Form::seekWidget(const std::string& name, engine::Widget* root) const
{
    // Until a layout name is set, the log names the window by number, such as "window 5" for id 5.
    const std::string owner = _layoutFile.empty() ? "window " + std::to_string(_windowId) : _layoutFile;
    return WidgetFinder::find(root ? root : _rootLayout, name, owner.c_str());
}

void Form::addBannerStrip()
{
    const float width = engine::Director::getInstance()->getWinSize().width;
    const float height = static_cast<float>(KeshJni::getInstance()->GetBannerHeight());
    // Z-order 10 draws the strip over a root layout added at 0 or 1.
    addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), width, height), 10);
}

// ---- Node effects -------------------------------------------------------------------------------

namespace {

// `steps`, then the callback when there is one, as one sequence.
engine::Sequence* withCallback(std::vector<engine::FiniteTimeAction*> steps, const Form::Callback& callback)
{
    // An empty callback adds no step; a set one goes last and so runs after all the timed steps.
    if (callback) steps.push_back(engine::CallFunc::create(callback));
    return engine::Sequence::create(steps);
}

// A repeated sequence has no end of its own; it runs until the node's actions are stopped.
engine::Action* repeatedIf(bool repeat, engine::Sequence* sequence)
{
    if (repeat) return engine::RepeatForever::create(sequence);
    return sequence;
}

// Shared body of the three MoveTo variants, which differ only in the ease passed in. The delay
// comes on top of the 0.5 s move: a delay of 0.2 means arrival after 0.7 s.
void moveAfter(Node* node, const Vec2& position, float delay,
               engine::ActionInterval* (*ease)(engine::ActionInterval*))
{
    if (!node) return;
    node->stopAllActions();
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             ease(engine::MoveTo::create(0.5f, position))));
}

// These three wrappers give the ease factories the one signature that moveAfter's function pointer
// accepts.
engine::ActionInterval* backIn(engine::ActionInterval* a)
{
    return engine::EaseBackIn::create(a);
}
engine::ActionInterval* backOut(engine::ActionInterval* a)
{
    return engine::EaseBackOut::create(a);
}
engine::ActionInterval* exponentialOut(engine::ActionInterval* a)
{
    return engine::EaseExponentialOut::create(a);
}

} // namespace

void Form::BulgeNode(Node* node, const Vec2& from, const Vec2& to, const Callback& callback)
{
    if (!node) return;
    node->stopAllActions();
    // The starting scale is set at once, after the old actions are stopped, so the first frame
    // already shows it and no earlier action overwrites it.
    node->setScaleX(from.x);
    node->setScaleY(from.y);
    node->runAction(
        withCallback({engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, to.x, to.y))}, callback));
}

void Form::BulgeNode(Node* node, float from, float to, const Callback& callback)
{
    BulgeNode(node, Vec2(from, from), Vec2(to, to), callback);
}

// The end scale comes before the start scale, the reverse of BulgeNode: arguments 0 and 1 shrink
// the node from full size to nothing.
void Form::BulgeNodeReverse(Node* node, float endScale, float startScale, const Callback& callback)
{
    if (!node) return;
    node->stopAllActions();
    node->setScale(startScale);
    node->runAction(
        withCallback({engine::EaseBackIn::create(engine::ScaleTo::create(0.4f, endScale))}, callback));
}

void Form::JeteNode3(Node* node, float height, float duration, bool repeat, float delay)
{
    if (!node) return;
    node->stopAllActions();
    // The moves are relative and cancel out: with height 30, a node at y = 100 rises to 130 and
    // lands on 100 again. The delay is part of the sequence, so a repeated hop waits before each
    // jump; delay 1 and duration 0.3 give a 1.6 s cycle.
    engine::Sequence* hop = engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseExponentialIn::create(engine::MoveBy::create(duration, Vec2(0.f, height))),
        engine::EaseBounceOut::create(engine::MoveBy::create(duration, Vec2(0.f, -height))));
    node->runAction(repeatedIf(repeat, hop));
}

void Form::JeteNode3Scale(Node* node, float baseScale, float peakScale, float duration, bool repeat,
                          float delay)
{
    if (!node) return;
    node->stopAllActions();
    node->setScale(baseScale);
    // The scales are absolute, so each round ends exactly on baseScale whatever the scale was
    // before.
    engine::Sequence* hop = engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseExponentialIn::create(engine::ScaleTo::create(duration, peakScale)),
        engine::EaseBounceOut::create(engine::ScaleTo::create(duration, baseScale)));
    node->runAction(repeatedIf(repeat, hop));
}

void Form::FadeInNode(Node* node, bool fromTransparent, float duration)
{
    if (!node) return;
    node->stopAllActions();
    node->setVisible(true);
    // Without this the fade starts from the opacity the node has now.
    if (fromTransparent) node->setOpacity(0);
    node->runAction(engine::FadeIn::create(duration));
}

void Form::FadeOutNode(Node* node, float duration, const Callback& callback)
{
    if (!node) return;
    node->stopAllActions();
    node->runAction(withCallback({engine::FadeOut::create(duration)}, callback));
}

void Form::MoveTo(Node* node, const Vec2& position, float delay)
{
    moveAfter(node, position, delay, backIn);
}

void Form::MoveTo2(Node* node, const Vec2& position, float delay)
{
    moveAfter(node, position, delay, exponentialOut);
}

void Form::MoveTo3(Node* node, const Vec2& position, float delay)
{
    moveAfter(node, position, delay, backOut);
}

void Form::NodeIn(Node* node, const Vec2& from, const Vec2& to, float delay)
{
    if (!node) return;
    // The zero-length move is the jump to `from`, made only once the delay is over; until then the
    // node stays where it was. With a delay of 0.3 it jumps at 0.3 s and arrives at 0.8 s.
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::MoveTo::create(0.f, from),
                                 engine::EaseExponentialOut::create(engine::MoveTo::create(0.5f, to))));
}

void Form::NodeOut(Node* node, const Vec2& to)
{
    if (!node) return;
    node->stopAllActions();
    node->runAction(engine::EaseExponentialIn::create(engine::MoveTo::create(0.5f, to)));
}

void Form::ButtonAction(Node* node, const Callback& callback)
{
    if (!node) return;
    node->stopAllActions();
    // Three steps of 0.1 s: wide and flat, narrow and tall, then normal. The last step is
    // absolute, so a button drawn at another scale ends at 1.
    node->runAction(
        withCallback({engine::ScaleTo::create(0.1f, 1.3f, 0.7f), engine::ScaleTo::create(0.1f, 0.7f, 1.3f),
                      engine::ScaleTo::create(0.1f, 1.f, 1.f)},
                     callback));
}

void Form::RotateScaleIn(Node* node, const Callback& callback)
{
    if (!node) return;
    node->stopAllActions();
    // Starting from 0 lets the full turn end upright.
    node->setRotation(0.f);
    node->setScale(0.f);
    node->runAction(withCallback(
        {engine::Spawn::create(engine::RotateBy::create(0.5f, -360.f), engine::ScaleTo::create(0.5f, 1.f))},
        callback));
}

void Form::PulseNode(Node* node, float scaleA, float scaleB, float duration, bool repeat, bool stopFirst)
{
    if (!node) return;
    if (stopFirst) node->stopAllActions();
    // One cycle lasts twice `duration`. The first starts from the node's current scale, later ones
    // from scaleB.
    engine::Sequence* pulse = engine::Sequence::create(
        engine::EaseExponentialIn::create(engine::ScaleTo::create(duration, scaleA)),
        engine::EaseExponentialOut::create(engine::ScaleTo::create(duration, scaleB)));
    node->runAction(repeatedIf(repeat, pulse));
}

namespace {

// Common part of the elastic effects; the callers have already ruled out a null node. The start
// scale applies at once, so during a delay an appearing node is already at 0 and a disappearing
// one still at 1.
void elastic(Node* node, float startScale, engine::Sequence* bounce, const Form::Callback& callback,
             float delay)
{
    node->stopAllActions();
    node->setVisible(true);
    node->setScale(startScale);
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0.f) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(bounce);
    node->runAction(withCallback(steps, callback));
}

} // namespace

void Form::NodeElasticAppear(Node* node, const Callback& callback, float delay)
{
    if (!node) return;
    elastic(node, 0.f, genBounceShowAction(), callback, delay);
}

void Form::NodeElasticDisAppear(Node* node, const Callback& callback, float delay)
{
    if (!node) return;
    elastic(node, 1.f, genBounceDisappearAction(), callback, delay);
}

engine::Sequence* Form::genBounceShowAction()
{
    // The first step resets the scale, so the sequence also works when run on its own, without
    // elastic.
    return engine::Sequence::create(
        engine::CallFuncN::create([](Node* target) { target->setScale(0.f); }),
        engine::EaseInOut::create(engine::ScaleTo::create(0.08f, 0.3f, 1.1f), 1.2f),
        engine::EaseIn::create(engine::ScaleTo::create(0.08f, 0.8f, 1.1f), 1.3f),
        engine::EaseInOut::create(engine::ScaleTo::create(0.14f, 1.1f, 0.6f), 1.3f),
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.4f, 1.f), 0.3f));
}

engine::Sequence* Form::genBounceDisappearAction()
{
    // Starts from 1 in the same way, and the last step takes the node to 0 without touching its
    // visibility.
    return engine::Sequence::create(
        engine::CallFuncN::create([](Node* target) { target->setScale(1.f); }),
        engine::ScaleTo::create(0.1f, 1.1f, 0.65f), engine::ScaleTo::create(0.1f, 0.75f, 1.1f),
        engine::ScaleTo::create(0.1f, 0.3f, 1.1f), engine::ScaleTo::create(0.08f, 0.f));
}

// Only ENDED answers true, so a cancelled touch triggers nothing. If the finger lifts before the
// 0.3 s squash is over, the squash plays on and ends at scale 1 by itself.
bool Form::releasedAfterSquash(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (type == engine::Widget::TouchEventType::BEGAN) ButtonAction(button);
    if (type != engine::Widget::TouchEventType::ENDED) return false;
    if (button) button->setScale(1.f);
    return true;
}
