#pragma once

#include <new>

#include "base/Ref.h"

namespace engine {

class Node;
struct ActionRecord;

// Base of every action. The action manager retains running actions and steps them each frame.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // Called by the manager with the frame's delta. The manager's first step of a new action has a
    // delta of 0: the action's clock starts in that frame.
    virtual void step(float dt) = 0;
    // Progress 0..1 for interval actions.
    virtual void update(float time);
    // Both return new autoreleased actions; reverse gives null when the action has no reverse.
    virtual Action* clone() const = 0;
    virtual Action* reverse() const;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTarget(Node* target);
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // The action's running state when it keeps one apart from the object (see ActionRecord.h);
    // null for actions that keep it themselves.
    ActionRecord* record() const { return _record; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    // Set by the classes that keep a record, which also give it back.
    ActionRecord* _record = nullptr;
};

// An action with a known duration in seconds (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    // True for actions that take effect at once (they need no time of their own in a sequence).
    virtual bool isInstant() const { return false; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.f;
};

// Hands a freshly constructed action to the autorelease pool (null stays null).
template <class T> T* autoreleaseAction(T* action)
{
    if (action) action->autorelease();
    return action;
}

} // namespace engine
