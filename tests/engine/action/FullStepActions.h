#pragma once

#include "action/IntervalActions.h"

// Look-alikes of the plain moves and delay. Being subclasses, they never take the action manager's
// fast lane: a motion built from them always takes the objects' full step, which makes it the
// reference the fast lane is compared with.
class FullStepMoveBy : public engine::MoveBy {
public:
    static FullStepMoveBy* create(float duration, const engine::Vec2& delta)
    {
        return engine::autoreleaseAction(new FullStepMoveBy(duration, delta));
    }

protected:
    using MoveBy::MoveBy;
};

class FullStepMoveTo : public engine::MoveTo {
public:
    static FullStepMoveTo* create(float duration, const engine::Vec2& position)
    {
        return engine::autoreleaseAction(new FullStepMoveTo(duration, position));
    }

protected:
    using MoveTo::MoveTo;
};

class FullStepDelay : public engine::DelayTime {
public:
    static FullStepDelay* create(float duration)
    {
        return engine::autoreleaseAction(new FullStepDelay(duration));
    }

protected:
    using DelayTime::DelayTime;
};
