#include "action/Action.h"

#include "action/ActionRecord.h"
#include "base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    setTarget(target);
}

void Action::stop()
{
    setTarget(nullptr);
}

// The record's copy of the target lets a frame run without reading the object.
void Action::setTarget(Node* target)
{
    _target = target;
    if (_record) _record->target = target;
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
