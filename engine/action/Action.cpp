#include "action/Action.h"

#include "action/MotionTracks.h"
#include "base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    if (onTrack()) leaveTrack();
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    if (onTrack()) leaveTrack();
    _target = nullptr;
}

void Action::syncFromTrack() const
{
    _tracks->sync(_trackIndex);
}

void Action::leaveTrack()
{
    _tracks->leave(_trackIndex);
}

bool Action::isDone() const
{
    return true;
}

void Action::update(float)
{
}

Action* Action::reverse() const
{
    ENGINE_LOG_ERROR("Action: this action has no reverse");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    ENGINE_LOG_ERROR("Action: this action has no reverse");
    return nullptr;
}

} // namespace engine
