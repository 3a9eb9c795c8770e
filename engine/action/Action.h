#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

// Base of every action. The action manager retains running actions and steps them each frame.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // Called by the manager with the frame's delta.
    virtual void step(float dt) = 0;
    // Progress 0..1 for interval actions.
    virtual void update(float time);
    virtual Action* clone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTarget(Node* target) { _target = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

} // namespace engine
