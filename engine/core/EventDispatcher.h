#pragma once

namespace engine {

class Node;

// Delivers touch, keyboard and acceleration events to listeners.
// (Listener registration and the input entry points are declared here as they are built.)
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Scene-graph listeners follow their node: paused while it is off stage, removed on cleanup.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

private:
    struct Impl;
    Impl* _impl;
};

} // namespace engine
