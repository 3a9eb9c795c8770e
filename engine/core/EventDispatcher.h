#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/Vec2.h"
#include "core/EventAcceleration.h"
#include "core/EventKeyboard.h"
#include "core/EventListener.h"
#include "core/EventTouch.h"

namespace engine {

class Node;

// Delivers touch, keyboard and acceleration events to listeners, in priority order:
// fixed priorities below zero (lowest first), then scene-graph listeners front-most first (the
// reverse of the drawing order of the running scene), then fixed priorities above zero.
// A scene-graph listener receives nothing while its node is off stage or paused; a node that is only
// invisible still receives events (widgets make that check themselves).
// Listeners may be added and removed from inside a callback: an event in flight goes only to the
// listeners that were registered when it started and are still registered when their turn comes.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `fixedPriority` must not be 0 (that band belongs to the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();

    // Scene-graph listeners follow their node: paused while it is off stage, removed on cleanup.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    bool hasEventListenersForTarget(const Node* target) const;
    size_t getListenerCount() const { return _listeners.size(); }

    // A disabled dispatcher drops every event; touches in progress are cancelled when it is disabled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // Input entry points for the GL views and the tests; locations are in design points. Each
    // finger has its own id; a began for an id still down first cancels the old touch.
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id, const Vec2& location);
    // Cancels every touch still down (the app went to the background).
    void cancelAllTouches();
    size_t getActiveTouchCount() const { return _touches.size(); }

    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    // Dropped while the device accelerometer is off.
    void dispatchAcceleration(const Acceleration& acc);

    // Drops every listener of `node` in every dispatcher; nodes call it when they are destroyed so a
    // node freed without cleanup leaves no dangling listener behind.
    static void forgetNode(Node* node);

private:
    // The members that walk the scene graph (isActive, collectSceneGraph, appendSceneGraph,
    // inRunningScene, setPausedForTarget, removeEventListenersForTarget) are defined in
    // stage/SceneGraphDispatch.cpp, above the scene graph.
    bool isActive(const EventListener* listener) const;
    // The listeners of `type` in delivery order, each retained (release with releaseAll).
    std::vector<EventListener*> collect(EventListener::Type type);
    void collectSceneGraph(Node* node, EventListener::Type type, std::vector<EventListener*>& out);
    // Appends the running scene's listeners of `type`, front-most first.
    void appendSceneGraph(EventListener::Type type, std::vector<EventListener*>& ordered);
    static bool inRunningScene(Node* node);
    static void releaseAll(std::vector<EventListener*>& listeners);
    void detach(EventListener* listener);
    void setPausedForTarget(Node* target, bool paused, bool recursive);
    void dispatchTouchBegan(Touch* touch);
    void dispatchClaimedTouch(Touch* touch, EventTouch::EventCode code);

    std::vector<EventListener*> _listeners;
    std::unordered_map<const Node*, std::vector<EventListener*>> _nodeListeners;
    std::map<int, Touch*> _touches;
    bool _enabled = true;
};

} // namespace engine
