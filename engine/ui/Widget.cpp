/*
 * Turns scene nodes into widgets that take touches, size themselves and draw private pictures. A
 * touch enters through the listener's lambdas, is offered to the nearest widget ancestor first,
 * and reaches the callback only if no ancestor took it over through handOverTouch. Size changes
 * all pass through setOwnContentSize, which lets the subclass adjust its pictures and then tells
 * the parent widget. Cloning makes a blank instance, copies its properties through the setters and
 * then clones the child widgets.
 */
#include "ui/Widget.h"

#include <algorithm>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"
#include "ui/Layout.h"

namespace engine {

Widget::Widget() = default;

Widget::~Widget()
{
    // The node's destructor drops the listener from every dispatcher; only our reference remains.
    if (_touchListener) _touchListener->release();
    // Balances the retain in addProtectedRenderer.
    for (Node* renderer : _renderers) renderer->release();
}

bool Widget::init()
{
    if (!Node::init()) return false;
    // Fading or tinting a panel fades or tints everything on it.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// ---- input state ----

void Widget::setTouchEnabled(bool enabled)
{
    // An unchanged value stops here, so the listener and the pressed look are left alone.
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        unregisterTouchListener();
        setHighlighted(false);
    }
}

void Widget::setEnabled(bool enabled)
{
    // The listener stays registered; canTakeTouchAt reads the flag when a touch begins, and
    // onTouchEnded reads it again, so a widget disabled during a press reports CANCELED on
    // release.
    _enabled = enabled;
    if (!enabled) setHighlighted(false);
}

void Widget::setBright(bool bright)
{
    if (_bright == bright) return;
    _bright = bright;
    onBrightChanged();
}

void Widget::setHighlighted(bool highlighted)
{
    // The hook runs only on a real change, so a finger moving about inside the widget does not
    // trigger it again and again.
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow)
{
    // Without a listener the flag is just stored; registerTouchListener applies it later.
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::registerTouchListener()
{
    // The listener is made once and retained, so it outlives its removal from the dispatcher and
    // can be added again. The lambdas hold a bare this pointer, which is why the destructor must
    // leave no registration behind.
    if (!_touchListener) {
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->retain();
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    _touchListener->setSwallowTouches(_swallowTouches);
    // Both setTouchEnabled and onEnter lead here, so a listener that is already registered must
    // not be added twice.
    if (!_touchListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener,
                                                                                              this);
}

void Widget::unregisterTouchListener()
{
    if (_touchListener && _touchListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
}

// ---- hit testing ----

bool Widget::hitTest(const Vec2& worldPoint) const
{
    // Testing in the widget's own space takes position, scale and rotation into account. The
    // rectangle starts at 0,0 whatever the anchor point is.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0.f, 0.f, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isClippedAway(const Vec2& worldPoint) const
{
    // Goes all the way to the root, because clipping layouts can be nested and a point must lie
    // inside every one of them. The walk starts at the parent, so the widget's own clipping does
    // not count.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* layout = dynamic_cast<const Layout*>(node);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return true;
    }
    return false;
}

bool Widget::isVisibleInTree() const
{
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool Widget::canTakeTouchAt(const Vec2& worldPoint) const
{
    return _touchEnabled && _enabled && isVisibleInTree() && hitTest(worldPoint) &&
           !isClippedAway(worldPoint);
}

// ---- touches ----

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    const Vec2& point = touch->getLocation();
    // Refusing here leaves the touch unclaimed and the state of the previous touch untouched.
    if (!canTakeTouchAt(point)) return false;
    _touchHandedOver = false;
    _touchBeganPosition = point;
    _touchMovePosition = point;
    // The callback may remove this widget from the tree (a close button): keep it alive meanwhile.
    retain();
    setHighlighted(true);
    // The ancestor sees the touch before the callback does. If it calls handOverTouch at this
    // point, the callback gets CANCELED and the BEGAN below is skipped.
    propagateToScroller(TouchEventType::BEGAN, touch);
    if (!_touchHandedOver) dispatchTouchEvent(TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    retain();
    _touchMovePosition = touch->getLocation();
    // The pressed look follows the finger: sliding off clears it and sliding back restores it,
    // until the touch is handed over.
    if (!_touchHandedOver) setHighlighted(hitTest(_touchMovePosition) && !isClippedAway(_touchMovePosition));
    // Still sent after a hand-over, since the list that took the touch needs the remaining moves
    // to scroll.
    propagateToScroller(TouchEventType::MOVED, touch);
    if (!_touchHandedOver) dispatchTouchEvent(TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    retain();
    _touchEndPosition = touch->getLocation();
    // Decided before the ancestor or the callback runs, as either may move, hide or remove the
    // widget.
    const bool inside =
        _enabled && isVisibleInTree() && hitTest(_touchEndPosition) && !isClippedAway(_touchEndPosition);
    propagateToScroller(TouchEventType::ENDED, touch);
    if (!_touchHandedOver) {
        // Cleared first, so the callback already finds the widget released.
        setHighlighted(false);
        dispatchTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    }
    _touchHandedOver = false;
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*)
{
    retain();
    _touchEndPosition = touch->getLocation();
    propagateToScroller(TouchEventType::CANCELED, touch);
    if (!_touchHandedOver) {
        setHighlighted(false);
        dispatchTouchEvent(TouchEventType::CANCELED);
    }
    _touchHandedOver = false;
    release();
}

void Widget::dispatchTouchEvent(TouchEventType type)
{
    // Copy first: the handler may replace itself.
    if (!_touchEventCallback) return;
    TouchEventCallback callback = _touchEventCallback;
    callback(this, type);
}

void Widget::propagateToScroller(TouchEventType type, Touch* touch)
{
    // Only the nearest widget ancestor is called, skipping plain nodes; its interceptTouchEvent
    // decides whether the touch travels further up. It is retained because handling the touch may
    // take it out of the tree.
    if (!_propagateTouchEvents) return;
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            widget->retain();
            widget->interceptTouchEvent(type, this, touch);
            widget->release();
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    // Plain widgets pass the touch further up, so a list above a panel of buttons still scrolls.
    if (!_propagateTouchEvents) return;
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            // Passes on the original sender, not this widget, so that whoever takes the touch over
            // can cancel the widget that owns it.
            widget->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

void Widget::handOverTouch()
{
    if (_touchHandedOver) return;
    // Set before the callback runs, so a second call during the same touch returns early and
    // CANCELED is sent once.
    _touchHandedOver = true;
    setHighlighted(false);
    retain();
    dispatchTouchEvent(TouchEventType::CANCELED);
    release();
}

// ---- size ----

void Widget::setContentSize(const Size& size)
{
    // Remembered even while the size follows the picture. With an 80x30 picture, setting 200x50
    // leaves the content size at 80x30, and ignoreContentAdaptWithSize(false) later brings up
    // 200x50.
    _customSize = size;
    setOwnContentSize(_ignoreSize ? getVirtualRendererSize() : size);
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    _ignoreSize = ignore;
    setOwnContentSize(ignore ? getVirtualRendererSize() : _customSize);
}

void Widget::updateContentSizeFromRenderer()
{
    // With a fixed size the current value is passed back in: the parent hears nothing, but
    // onSizeChanged still runs and fits the new picture.
    setOwnContentSize(_ignoreSize ? getVirtualRendererSize() : _contentSize);
}

void Widget::setOwnContentSize(const Size& size)
{
    // Compared before the base call overwrites the old size. onSizeChanged runs even for an equal
    // size, while the parent is told only of a real change.
    const bool changed = !(size == _contentSize);
    Node::setContentSize(size);
    onSizeChanged();
    if (changed)
        if (auto* parent = dynamic_cast<Widget*>(getParent())) parent->onChildSizeChanged(this);
}

// ---- pictures ----

void Widget::addProtectedRenderer(Node* renderer)
{
    if (!renderer) return;
    renderer->retain();
    _renderers.push_back(renderer);
    // Brings a picture added late in line with the current fade and tint; later changes arrive
    // through the updateDisplayed methods.
    renderer->updateDisplayedOpacity(_displayedOpacity);
    renderer->updateDisplayedColor(_displayedColor);
}

void Widget::removeProtectedRenderer(Node* renderer)
{
    auto it = std::find(_renderers.begin(), _renderers.end(), renderer);
    if (it == _renderers.end()) return;
    _renderers.erase(it);
    renderer->release();
}

void Widget::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    // Pictures are drawn in the order they were added, each with this widget's transform.
    for (Node* picture : _renderers) picture->visit(renderer, transform, flags);
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    // Pictures get this widget's own displayed value, not the parent's, so the base call has to
    // come first.
    for (Node* picture : _renderers) picture->updateDisplayedOpacity(_displayedOpacity);
}

void Widget::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    for (Node* picture : _renderers) picture->updateDisplayedColor(_displayedColor);
}

// ---- life cycle ----

void Widget::onEnter()
{
    // A widget taken out with cleanup (which drops its listener) and put back takes touches again.
    if (_touchEnabled) registerTouchListener();
    Node::onEnter();
}

void Widget::onExit()
{
    // A finger that was on the widget is gone with it.
    setHighlighted(false);
    Node::onExit();
}

// ---- cloning and lookup ----

Widget* Widget::clone() const
{
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    // Properties come before children, so the copy has its own size and settings when children are
    // added.
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() const
{
    return Widget::create();
}

void Widget::copyProperties(const Widget* model)
{
    setName(model->getName());
    setTag(model->getTag());
    setAnchorPoint(model->getAnchorPoint());
    setIgnoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    setPosition(model->getPosition());
    setScale(model->getScaleX(), model->getScaleY());
    setRotation(model->getRotation());
    setVisible(model->isVisible());
    setLocalZOrder(model->getLocalZOrder());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    setEnabled(model->isEnabled());
    setBright(model->isBright());
    setSwallowTouches(model->isSwallowTouches());
    setPropagateTouchEvents(model->isPropagateTouchEvents());
    // Runs the subclass's part, which may change pictures and thereby the measured size.
    copySpecialProperties(model);
    // Sizes last: the pictures copied above decide what "follow the picture" means.
    _customSize = model->_customSize;
    ignoreContentAdaptWithSize(model->_ignoreSize);
    setTouchEnabled(model->isTouchEnabled());
}

void Widget::copySpecialProperties(const Widget*)
{
}

void Widget::copyClonedWidgetChildren(const Widget* model)
{
    for (Node* child : model->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            // A child whose clone comes back null is skipped, and the rest are still copied.
            if (Widget* copy = widget->clone()) addChild(copy, widget->getLocalZOrder());
        }
    }
}

Widget* Widget::seekWidgetByName(Widget* root, const std::string& name)
{
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren()) {
        // A child that is not a widget casts to null and ends that branch, so widgets beneath it
        // are not found. With duplicate names the first in depth-first order wins.
        if (Widget* found = seekWidgetByName(dynamic_cast<Widget*>(child), name)) return found;
    }
    return nullptr;
}

Widget* Widget::seekWidgetByTag(Widget* root, int tag)
{
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren()) {
        if (Widget* found = seekWidgetByTag(dynamic_cast<Widget*>(child), tag)) return found;
    }
    return nullptr;
}

Widget* Widget::getChildWidgetByName(const std::string& name) const
{
    for (Node* child : getChildren()) {
        // A plain node with the same name does not end the search; a later widget can still match.
        if (child->getName() == name)
            if (auto* widget = dynamic_cast<Widget*>(child)) return widget;
    }
    return nullptr;
}

} // namespace engine
