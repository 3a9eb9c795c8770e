/*
 * Registers listeners and turns touches, key presses and accelerometer samples into calls on them.
 * A registration holds one reference to its listener, which detach gives back. Each dispatch works
 * on a snapshot of retained listeners, because callbacks may add or remove listeners while it
 * runs, and checks every entry again before calling it. A touch stays in _touches from its
 * beginning until it ends or is cancelled, and after the beginning only listeners that claimed it
 * hear of it.
 */
#include "core/EventDispatcher.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Device.h"
#include "core/EventListenerAcceleration.h"
#include "core/EventListenerKeyboard.h"
#include "core/EventListenerTouchOneByOne.h"

namespace engine {
namespace {

// Every live dispatcher, so a dying node can be forgotten without reaching for the director
// (which may itself be tearing down).
std::vector<EventDispatcher*>& liveDispatchers()
{
    // Built on first use, so it exists however early the first dispatcher is constructed.
    static std::vector<EventDispatcher*> dispatchers;
    return dispatchers;
}

} // namespace

EventDispatcher::EventDispatcher()
{
    liveDispatchers().push_back(this);
}

EventDispatcher::~EventDispatcher()
{
    auto& live = liveDispatchers();
    // Leaves the list before anything is released, so a node that dies during the rest of the
    // teardown cannot reach this dispatcher through forgetNode.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    removeAllEventListeners();
    // No cancel callbacks run here: the listeners are already detached, and only the map's
    // references are left to give back.
    for (auto& entry : _touches) entry.second->release();
    _touches.clear();
}

// ---- registry ----

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    ENGINE_ASSERT(listener != nullptr && node != nullptr,
                  "addEventListenerWithSceneGraphPriority: null argument");
    if (!listener || !node) return;
    ENGINE_ASSERT(!listener->_registered, "addEventListener: listener is already registered");
    ENGINE_ASSERT(listener->checkAvailable(), "addEventListener: listener has no callback to call");
    // A listener can have one registration at a time, because its node, priority and pause state
    // are stored in the listener itself.
    if (listener->_registered || !listener->checkAvailable()) return;
    listener->retain();
    listener->_registered = true;
    listener->_node = node;
    // Zero is reserved for node-bound listeners, which is why the fixed-priority call refuses it;
    // collect tells the two kinds apart by _node.
    listener->_fixedPriority = 0;
    listener->_paused = false;
    _listeners.push_back(listener);
    // A second index by node, so that looking up a node's listeners needs no scan of _listeners.
    // It adds no reference of its own.
    _nodeListeners[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    ENGINE_ASSERT(listener != nullptr, "addEventListenerWithFixedPriority: listener is null");
    if (!listener) return;
    ENGINE_ASSERT(fixedPriority != 0, "addEventListenerWithFixedPriority: priority 0 is the scene graph's");
    ENGINE_ASSERT(!listener->_registered, "addEventListener: listener is already registered");
    ENGINE_ASSERT(listener->checkAvailable(), "addEventListener: listener has no callback to call");
    if (fixedPriority == 0 || listener->_registered || !listener->checkAvailable()) return;
    listener->retain();
    listener->_registered = true;
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    _listeners.push_back(listener);
}

void EventDispatcher::detach(EventListener* listener)
{
    // Events in flight hold their own reference to the listener and skip it from now on.
    listener->_registered = false;
    // Without this, a listener registered again later would still hold claims from its earlier
    // registration.
    if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    if (listener->_node) {
        auto it = _nodeListeners.find(listener->_node);
        if (it != _nodeListeners.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            // An empty entry must go, since hasEventListenersForTarget takes the mere presence of
            // the key as a yes.
            if (list.empty()) _nodeListeners.erase(it);
        }
        listener->_node = nullptr;
    }
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    // Has to come last: this may be the final reference, and the listener is then deleted.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->_registered) return;
    // _registered does not say with which dispatcher, so one that belongs to another dispatcher is
    // left alone here.
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) return;
    detach(listener);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    // Gathered first because detach erases from _listeners, which would invalidate a loop running
    // over it.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : _listeners) {
        if (listener->_type == type) doomed.push_back(listener);
    }
    for (EventListener* listener : doomed) detach(listener);
}

void EventDispatcher::removeAllEventListeners()
{
    const std::vector<EventListener*> doomed = _listeners;
    for (EventListener* listener : doomed) detach(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, false, recursive);
}

bool EventDispatcher::hasEventListenersForTarget(const Node* target) const
{
    return _nodeListeners.find(target) != _nodeListeners.end();
}

void EventDispatcher::forgetNode(Node* node)
{
    for (EventDispatcher* dispatcher : liveDispatchers()) {
        // The index is keyed by node address, so an entry left behind could later match a new node
        // allocated at the same place.
        if (dispatcher->hasEventListenersForTarget(node)) dispatcher->removeEventListenersForTarget(node);
    }
}

void EventDispatcher::setEnabled(bool enabled)
{
    if (_enabled == enabled) return;
    // Fingers still down are cancelled first, so pressed buttons let go.
    if (!enabled) cancelAllTouches();
    // Set only after the cancelling, because handleTouchCancelled returns at once while the
    // dispatcher is disabled.
    _enabled = enabled;
}

// ---- ordering (the scene-graph part is in stage/SceneGraphDispatch.cpp) ----

std::vector<EventListener*> EventDispatcher::collect(EventListener::Type type)
{
    // The calling order is negative priorities, then node-bound listeners, then positive
    // priorities: with -1, 3, -5 and one node listener it is -5, -1, the node's, 3. The caller
    // must hand the result to releaseAll.
    std::vector<EventListener*> below;
    std::vector<EventListener*> above;
    bool anySceneGraph = false;
    for (EventListener* listener : _listeners) {
        if (listener->_type != type) continue;
        if (listener->_node)
            anySceneGraph = true;
        else if (listener->_fixedPriority < 0)
            below.push_back(listener);
        else
            above.push_back(listener);
    }
    const auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    // Stable, so listeners of equal priority keep the order in which they were registered.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    std::vector<EventListener*> ordered = std::move(below);
    // Skipped when no listener of this type is bound to a node, which saves the scene-graph work.
    if (anySceneGraph) appendSceneGraph(type, ordered);
    ordered.insert(ordered.end(), above.begin(), above.end());
    // Keeps each pointer in the snapshot valid even if a callback removes that listener and drops
    // its registration.
    for (EventListener* listener : ordered) listener->retain();
    return ordered;
}

void EventDispatcher::releaseAll(std::vector<EventListener*>& listeners)
{
    for (EventListener* listener : listeners) listener->release();
    listeners.clear();
}

// ---- touches ----

void EventDispatcher::handleTouchBegan(int id, const Vec2& location)
{
    if (!_enabled) return;
    auto existing = _touches.find(id);
    // The lift of this finger was lost: finish the old touch before starting the new one.
    if (existing != _touches.end()) handleTouchCancelled(id, existing->second->getLocation());
    // The count of one that the new touch starts with belongs to _touches until the touch ends, is
    // cancelled or the dispatcher goes.
    auto* touch = new Touch(id, location);
    _touches[id] = touch;
    dispatchTouchBegan(touch);
}

void EventDispatcher::handleTouchMoved(int id, const Vec2& location)
{
    if (!_enabled) return;
    auto it = _touches.find(id);
    // An unknown id is normal: after cancelAllTouches the finger may still be down, and its later
    // moves and lift are dropped here.
    if (it == _touches.end()) return;
    Touch* touch = it->second;
    touch->moveTo(location);
    dispatchClaimedTouch(touch, EventTouch::EventCode::MOVED);
}

void EventDispatcher::handleTouchEnded(int id, const Vec2& location)
{
    if (!_enabled) return;
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    Touch* touch = it->second;
    // Taken out of the map before the callbacks run, so one that cancels all touches does not
    // finish this one twice. The map's reference passes to this function, which releases it after
    // the dispatch.
    _touches.erase(it);
    touch->moveTo(location);
    dispatchClaimedTouch(touch, EventTouch::EventCode::ENDED);
    touch->release();
}

void EventDispatcher::handleTouchCancelled(int id, const Vec2& location)
{
    if (!_enabled) return;
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    Touch* touch = it->second;
    _touches.erase(it);
    touch->moveTo(location);
    dispatchClaimedTouch(touch, EventTouch::EventCode::CANCELLED);
    touch->release();
}

void EventDispatcher::cancelAllTouches()
{
    // Ids and positions are copied because every cancel erases from _touches. A touch that a
    // callback has finished in the meantime is no longer found and is skipped.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& entry : _touches) down.emplace_back(entry.first, entry.second->getLocation());
    for (auto& d : down) handleTouchCancelled(d.first, d.second);
}

void EventDispatcher::dispatchTouchBegan(Touch* touch)
{
    std::vector<EventListener*> ordered = collect(EventListener::Type::TOUCH_ONE_BY_ONE);
    auto* event = new EventTouch(EventTouch::EventCode::BEGAN, {touch});
    for (EventListener* base : ordered) {
        // Asked right before each call, since an earlier callback in this walk may have removed
        // the listener.
        if (!isActive(base)) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        event->setCurrentTarget(listener->_node);
        const bool claimed = listener->onTouchBegan(touch, event);
        // A listener removed by its own callback cannot hold the touch.
        if (claimed && listener->_registered) {
            listener->_claimedTouches.push_back(touch);
            // Only a claim swallows. A listener that claims without swallowing lets those after it
            // claim the same touch, so one touch can have several holders.
            if (listener->_swallowTouches) break;
        }
        // Stopping ends the walk whether or not the touch was claimed; a claim recorded just above
        // stays.
        if (event->isStopped()) break;
    }
    event->release();
    releaseAll(ordered);
}

void EventDispatcher::dispatchClaimedTouch(Touch* touch, EventTouch::EventCode code)
{
    const bool finishing = code != EventTouch::EventCode::MOVED;
    // Usually one listener holds the touch: then no ordering walk is needed.
    std::vector<EventListener*> ordered;
    // This pass finds holders in registration order, which is good enough only if there is one.
    for (EventListener* listener : _listeners) {
        if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE &&
            static_cast<EventListenerTouchOneByOne*>(listener)->hasClaimed(touch))
            ordered.push_back(listener);
    }
    if (ordered.size() > 1) {
        // Several holders must be called in priority order, so the list is rebuilt. collect
        // returns touch listeners that hold no claim as well, hence the hasClaimed test in the
        // loop below.
        ordered = collect(EventListener::Type::TOUCH_ONE_BY_ONE);
    } else if (!ordered.empty()) {
        // As in the ordered walk, only the running scene's nodes hear anything.
        Node* node = ordered.front()->_node;
        if (node && !inRunningScene(node)) ordered.clear();
        // collect retains its result; this path does the same by hand so that releaseAll balances
        // both.
        for (EventListener* listener : ordered) listener->retain();
    }
    auto* event = new EventTouch(code, {touch});
    for (EventListener* base : ordered) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        if (!listener->hasClaimed(touch)) continue;
        // Dropped before the activity check and the callback, so a listener that is not called
        // loses its claim too.
        if (finishing) listener->forget(touch);
        if (!isActive(listener)) continue;
        event->setCurrentTarget(listener->_node);
        switch (code) {
        case EventTouch::EventCode::MOVED:
            if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
            break;
        case EventTouch::EventCode::ENDED:
            if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
            break;
        case EventTouch::EventCode::CANCELLED:
            if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
            break;
        case EventTouch::EventCode::BEGAN:
            break;
        }
        // Holders not reached on an end or cancel still have their claim, which the sweep below
        // removes.
        if (event->isStopped()) break;
    }
    if (finishing) {
        // Claims held by listeners outside the running scene must not outlive the touch either.
        for (EventListener* listener : _listeners) {
            if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
                static_cast<EventListenerTouchOneByOne*>(listener)->forget(touch);
        }
    }
    event->release();
    releaseAll(ordered);
}

// ---- keys and sensors ----

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed)
{
    if (!_enabled) return;
    // Keys have no claims: a release is offered to all active listeners in order, whether or not
    // they heard the press.
    std::vector<EventListener*> ordered = collect(EventListener::Type::KEYBOARD);
    auto* event = new EventKeyboard(code, pressed);
    for (EventListener* base : ordered) {
        if (!isActive(base)) continue;
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        event->setCurrentTarget(listener->_node);
        const auto& callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        // A listener may set just one of the two callbacks; the other direction is then passed
        // over.
        if (callback) callback(code, event);
        if (event->isStopped()) break;
    }
    event->release();
    releaseAll(ordered);
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acc)
{
    // Samples are dropped, not queued, while either switch is off.
    if (!_enabled || !Device::isAccelerometerEnabled()) return;
    std::vector<EventListener*> ordered = collect(EventListener::Type::ACCELERATION);
    auto* event = new EventAcceleration(acc);
    // Callbacks get a pointer to this local, good only during the call, so a listener that needs
    // the sample later must copy it. The event carries a copy of its own.
    Acceleration sample = acc;
    for (EventListener* base : ordered) {
        if (!isActive(base)) continue;
        auto* listener = static_cast<EventListenerAcceleration*>(base);
        event->setCurrentTarget(listener->_node);
        listener->onAccelerationEvent(&sample, event);
        if (event->isStopped()) break;
    }
    event->release();
    releaseAll(ordered);
}

} // namespace engine
