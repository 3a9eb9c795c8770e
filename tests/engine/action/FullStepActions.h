#pragma once

#include <utility>

#include "action/IntervalActions.h"

// Look-alikes of the plain moves, jumps, scales, turns, fades, tints and delay. A motion built from them must
// run exactly as one built from the plain classes: nothing in the engine may step the exact classes another
// way (a shortcut for them would drift from the rule every other action follows).
template <class Plain> class FullStep : public Plain {
public:
    // Takes the plain class's constructor arguments.
    template <class... Args> static FullStep* create(Args&&... args)
    {
        return engine::autoreleaseAction(new FullStep(std::forward<Args>(args)...));
    }

protected:
    using Plain::Plain;
};

using FullStepMoveBy = FullStep<engine::MoveBy>;
using FullStepMoveTo = FullStep<engine::MoveTo>;
using FullStepDelay = FullStep<engine::DelayTime>;
using FullStepScaleTo = FullStep<engine::ScaleTo>;
using FullStepScaleBy = FullStep<engine::ScaleBy>;
using FullStepFadeTo = FullStep<engine::FadeTo>;
using FullStepRotateTo = FullStep<engine::RotateTo>;
using FullStepRotateBy = FullStep<engine::RotateBy>;
using FullStepTintTo = FullStep<engine::TintTo>;
using FullStepJumpBy = FullStep<engine::JumpBy>;
using FullStepJumpTo = FullStep<engine::JumpTo>;
