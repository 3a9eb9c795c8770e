#pragma once

#include "action/IntervalActions.h"

// Look-alikes of the plain moves and delay. A motion built from them must run exactly as one built
// from the plain classes: nothing in the engine may step the exact classes another way (a shortcut
// for them would drift from the rule every other action follows).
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
