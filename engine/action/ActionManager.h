#pragma once

#include <cstddef>

namespace engine {

class Action;
class Node;

// Runs actions on their targets. Removing actions (or whole targets) while actions update is safe.
// An action starts when it is added and takes its first step (with a delta of 0) in the next update
// pass; actions added during a pass wait for the following one. A node is retained while it has
// actions. Removing an action stops it.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    void setTargetPaused(Node* target, bool paused);

    struct Impl;
    Impl* _impl;
};

} // namespace engine
