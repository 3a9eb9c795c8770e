#include "action/Action.h"

#include "base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    _target = nullptr;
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
