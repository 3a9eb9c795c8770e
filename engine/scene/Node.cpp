/*
 * Keeps a tree of retained nodes through which transforms, opacity, colour and life-cycle calls
 * travel from parent to child. The geometry setters record a value and mark the transform dirty;
 * the matrix is built when next asked for, and visit combines it with the parent's while drawing
 * in z-order. Adding a child to a running node enters it at once; detaching it exits it and
 * optionally cleans it up before its reference is dropped. Actions, timers and listeners are held
 * by the director's managers under the node's address, and actions and timers begin paused if the
 * node is not running.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>

#include "action/Action.h"
#include "action/ActionManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/Scheduler.h"
#include "scene/Scene.h"

namespace engine {
namespace {

unsigned nextOrderOfArrival()
{
    // One counter serves all nodes. The first value handed out is 1, so 0 marks a node that has
    // never been given an order.
    static unsigned counter = 0;
    return ++counter;
}

Scheduler* scheduler()
{
    return Director::getInstance()->getScheduler();
}

ActionManager* actionManager()
{
    return Director::getInstance()->getActionManager();
}

EventDispatcher* eventDispatcher()
{
    return Director::getInstance()->getEventDispatcher();
}

} // namespace

Node::Node() = default;

Node::~Node()
{
    // A node freed without cleanup (removed with cleanup=false, then released) must not leave
    // listeners pointing at it.
    EventDispatcher::forgetNode(this);
    // Nor timers whose callbacks point at it.
    Scheduler::forgetTarget(this);
    // Clear the back pointer before releasing: a child that someone else still retains would
    // otherwise point at a destroyed parent.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
}

bool Node::init()
{
    return true;
}

void Node::setPosition(const Vec2& position)
{
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    // _anchorPointInPoints must equal content size times anchor. It is cached, so this setter and
    // setContentSize both refresh it.
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (_contentSize == size) return;
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy)
{
    // Goes through the virtual per-axis setters, so a subclass that overrides one of them also
    // sees uniform scaling.
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx)
{
    if (_scaleX == sx) return;
    _scaleX = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy)
{
    if (_scaleY == sy) return;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    if (_rotation == degrees) return;
    _rotation = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    _visible = visible;
}

// ---- opacity and colour ----

void Node::setOpacity(uint8_t opacity)
{
    _realOpacity = opacity;
    // 255 is the neutral factor: without a cascading parent the displayed opacity equals the
    // node's own.
    uint8_t parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The product is computed as int and the division truncates: own 128 under a parent showing
    // 128 gives 16384 / 255 = 64.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Switching off passes 255 down, which returns the children to their own opacity; this node's
    // displayed value does not depend on the flag.
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setColor(const Color3B& color)
{
    _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel is scaled like opacity, with white as the neutral parent: 200 under 128 gives
    // 25600 / 255 = 100.
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    for (Node* child : _children) child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

// ---- tree ----

void Node::addChild(Node* child)
{
    // Keeps the z-order the child already carries. A null child is passed along so that the
    // overload taking a tag reports it.
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    ENGINE_ASSERT(child != nullptr, "addChild: child is null");
    if (!child) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    ENGINE_ASSERT(child != nullptr, "addChild: child is null");
    if (!child) return;
    // The tag is left as it was; this overload goes straight to insertChild and does not pass
    // through the tag one.
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z)
{
    ENGINE_ASSERT(child->_parent == nullptr, "addChild: child already has a parent");
    // Repeats the assertion's condition so that execution continuing past it still leaves both
    // trees unchanged. A node is also refused as its own child.
    if (child->_parent != nullptr || child == this) return;
    // This reference belongs to _children; detachChild or the destructor gives it back.
    child->retain();
    _children.push_back(child);
    child->_localZOrder = z;
    child->_orderOfArrival = nextOrderOfArrival();
    child->_parent = this;
    child->markTransformDirty();
    _reorderChildDirty = true;

    // Bring the child's whole cascading subtree up to date now, since displayed values are pushed
    // down on change and not looked up while drawing.
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);

    // A parent that is not running leaves this to its own onEnter, which walks the children it has
    // by then.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup)
{
    // The child may free itself when released: finish every use of it first.
    if (_running) child->onExit();
    // Cleanup follows onExit, so the subtree's exit handlers run while its actions and timers
    // still exist.
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    // Erasing keeps the remaining children in order, so no new sort is needed.
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    ENGINE_ASSERT(tag != INVALID_TAG, "removeChildByTag: invalid tag");
    // Removes just the first match in child order; others with the same tag stay.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Detach one at a time from the back so callbacks that inspect the tree see a consistent list.
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    // Unnamed nodes have an empty name, so an empty search would otherwise match the first of
    // them.
    if (name.empty()) return nullptr;
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const
{
    if (name.empty()) return nullptr;
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    // Each subtree is searched completely before the next, so a deep match under the first child
    // wins over a shallower one under the second.
    for (Node* child : _children) {
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

Scene* Node::getScene() const
{
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    // The topmost ancestor counts only if it is a Scene; a detached branch yields null. A scene
    // asked about itself returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setLocalZOrder(int z)
{
    if (_localZOrder == z) return;
    _localZOrder = z;
    if (_parent) {
        // A fresh arrival number puts the node after the siblings already at its new z. Without a
        // parent only z is stored, and addChild(child) uses it later.
        _orderOfArrival = nextOrderOfArrival();
        _parent->_reorderChildDirty = true;
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    ENGINE_ASSERT(child != nullptr && child->_parent == this, "reorderChild: not a child");
    if (!child || child->_parent != this) return;
    // Unlike setLocalZOrder, this renews the arrival number even when z is unchanged, which moves
    // the child in front of its equals.
    child->_orderOfArrival = nextOrderOfArrival();
    child->_localZOrder = localZOrder;
    _reorderChildDirty = true;
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty) return;
    // std::sort does not preserve the order of equal elements; comparing arrival numbers is what
    // makes siblings with the same z keep a fixed order.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// ---- life cycle ----

void Node::onEnter()
{
    // Set before the snapshot is taken: a child added during the loop is not in the snapshot, and
    // insertChild enters it because this node already counts as running.
    _running = true;
    // Children may be added or removed by an onEnter: iterate over a snapshot.
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->retain();
        if (child->_parent == this) child->onEnter();
    }
    // The node's own timers, actions and listeners wake only after its children have entered. This
    // also ends an earlier explicit pause().
    resume();
    for (Node* child : children) child->release();
}

void Node::onEnterTransitionDidFinish()
{
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->retain();
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
    for (Node* child : children) child->release();
}

void Node::onExit()
{
    // The reverse of onEnter: this node falls silent before its children exit.
    pause();
    _running = false;
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->retain();
        if (child->_parent == this) child->onExit();
    }
    for (Node* child : children) child->release();
}

void Node::cleanup()
{
    // Works on the whole subtree but leaves the tree itself intact: children stay attached and
    // retained.
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher()->removeEventListenersForTarget(this);
    const std::vector<Node*> children = _children;
    for (Node* child : children) {
        child->retain();
        child->cleanup();
    }
    for (Node* child : children) child->release();
}

// ---- transforms ----

const AffineTransform& Node::getNodeToParentTransform() const
{
    if (_transformDirty) {
        Vec2 position = _position;
        // Shifting by the unscaled anchor offset cancels the one subtracted below, so at scale 1
        // without rotation the bottom-left corner lands on the position. Scaling and rotation
        // still turn about the anchor.
        if (_ignoreAnchorPointForPosition) position += _anchorPointInPoints;
        float a = _scaleX, b = 0.f, c = 0.f, d = _scaleY;
        if (_rotation != 0.f) {
            // Degrees run clockwise while the matrix formula turns anticlockwise, hence the minus.
            // At 90 with scale 1, b is -1 and c is 1, so the x axis points down.
            const float radians = -_rotation * 3.14159265358979323846f / 180.f;
            const float cs = std::cos(radians);
            const float sn = std::sin(radians);
            a = cs * _scaleX;
            b = sn * _scaleX;
            c = -sn * _scaleY;
            d = cs * _scaleY;
        }
        // translate(position) * rotate * scale * translate(-anchor)
        _transform.a = a;
        _transform.b = b;
        _transform.c = c;
        _transform.d = d;
        // Places the anchor exactly on the position. With position (200, 100), anchor offset (50,
        // 25) and scale 2 the translation is (100, 50), and the anchor maps to (100 + 2 * 50, 50 +
        // 2 * 25) = (200, 100).
        _transform.tx = position.x - (a * _anchorPointInPoints.x + c * _anchorPointInPoints.y);
        _transform.ty = position.y - (b * _anchorPointInPoints.x + d * _anchorPointInPoints.y);
        // Only the cached matrix is now current. _transformUpdated stays set so that the next
        // visit still learns of the change.
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is applied after what has been gathered so far, from the parent up to the
    // root. This does not rely on a visit having happened, unlike getModelViewTransform.
    for (const Node* p = _parent; p != nullptr; p = p->_parent) t = p->getNodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // With an anchor offset of (50, 25), the node-space point (60, 25) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Rect Node::getBoundingBox() const
{
    // Covers this node's own content size; children reaching outside it are not counted.
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

// ---- rendering ----

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    uint32_t flags = parentFlags;
    // Both flags are needed: a getter called between frames may have rebuilt the local matrix and
    // cleared _transformDirty, yet the world transform is still old. The flag goes down to the
    // children, whose world transforms depend on this one.
    if (_transformUpdated || _transformDirty) flags |= VISIT_TRANSFORM_DIRTY;
    if (flags & VISIT_TRANSFORM_DIRTY)
        _modelViewTransform = parentTransform.after(getNodeToParentTransform());
    _transformUpdated = false;

    // Sorting must come first, because the split below expects the children with negative z at the
    // front. With z values -1, 0 and 2 the order is -1, this node, 0, 2.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, _modelViewTransform, flags);
    draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
}

void Node::draw(Renderer*, const AffineTransform&, uint32_t)
{
}

// ---- actions ----

Action* Node::runAction(Action* action)
{
    ENGINE_ASSERT(action != nullptr, "runAction: action is null");
    if (!action) return nullptr;
    // An action given to a node that is not running is added paused; the resume() in onEnter
    // starts it.
    actionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    actionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- timers ----

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // The callback holds a plain pointer without retaining the node, so the timer must be dropped
    // before the node dies; cleanup and the destructor see to that. The call is virtual and
    // reaches a subclass's update.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate()
{
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float)
{
}

void Node::schedule(std::function<void(float)> callback, const std::string& key)
{
    schedule(std::move(callback), 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    // A repeat count of 0 means a single call, made once the delay has passed.
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pause()
{
    // Affects this node alone; a whole branch is paused through onExit, which visits the children.
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    eventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    eventDispatcher()->resumeEventListenersForTarget(this);
}

} // namespace engine
