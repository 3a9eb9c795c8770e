#pragma once

#include "action/IntervalActions.h"

// Look-alikes of the plain moves, jumps, scales, turns, fades, tints and delay. A motion built from them must
// run exactly as one built from the plain classes: nothing in the engine may step the exact classes another
// way (a shortcut for them would drift from the rule every other action follows).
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

class FullStepScaleTo : public engine::ScaleTo {
public:
    static FullStepScaleTo* create(float duration, float scale)
    {
        return engine::autoreleaseAction(new FullStepScaleTo(duration, scale, scale));
    }

protected:
    using ScaleTo::ScaleTo;
};

class FullStepScaleBy : public engine::ScaleBy {
public:
    static FullStepScaleBy* create(float duration, float scale)
    {
        return engine::autoreleaseAction(new FullStepScaleBy(duration, scale, scale));
    }

protected:
    using ScaleBy::ScaleBy;
};

class FullStepFadeTo : public engine::FadeTo {
public:
    static FullStepFadeTo* create(float duration, uint8_t opacity)
    {
        return engine::autoreleaseAction(new FullStepFadeTo(duration, opacity));
    }

protected:
    using FadeTo::FadeTo;
};

class FullStepRotateTo : public engine::RotateTo {
public:
    static FullStepRotateTo* create(float duration, float degrees)
    {
        return engine::autoreleaseAction(new FullStepRotateTo(duration, degrees));
    }

protected:
    using RotateTo::RotateTo;
};

class FullStepRotateBy : public engine::RotateBy {
public:
    static FullStepRotateBy* create(float duration, float degrees)
    {
        return engine::autoreleaseAction(new FullStepRotateBy(duration, degrees));
    }

protected:
    using RotateBy::RotateBy;
};

class FullStepTintTo : public engine::TintTo {
public:
    static FullStepTintTo* create(float duration, const engine::Color3B& color)
    {
        return engine::autoreleaseAction(new FullStepTintTo(duration, color));
    }

protected:
    using TintTo::TintTo;
};

class FullStepJumpBy : public engine::JumpBy {
public:
    static FullStepJumpBy* create(float duration, const engine::Vec2& delta, float height, int jumps)
    {
        return engine::autoreleaseAction(new FullStepJumpBy(duration, delta, height, jumps));
    }

protected:
    using JumpBy::JumpBy;
};

class FullStepJumpTo : public engine::JumpTo {
public:
    static FullStepJumpTo* create(float duration, const engine::Vec2& position, float height, int jumps)
    {
        return engine::autoreleaseAction(new FullStepJumpTo(duration, position, height, jumps));
    }

protected:
    using JumpTo::JumpTo;
};
