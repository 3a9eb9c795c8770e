/*
 * Actions that act once per start. Both step and a direct update end in the guarded update below,
 * which calls the subclass's execute; the time passed in is ignored.
 */
#include "action/InstantActions.h"

#include "scene/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    // Rearms the action, so a repeated start takes effect again.
    _executed = false;
}

void ActionInstant::step(float)
{
    update(1.f);
}

void ActionInstant::update(float)
{
    if (_executed || !_target) return;
    // Set before execute, so a callback that leads back into update can't run the action twice.
    _executed = true;
    execute();
}

Show* Show::create()
{
    return autoreleaseAction(new (std::nothrow) Show());
}

Show* Show::clone() const
{
    return create();
}

ActionInstant* Show::reverse() const
{
    // The node's earlier visibility isn't remembered: the reverse hides it even if it was visible
    // before Show ran.
    return Hide::create();
}

void Show::execute()
{
    _target->setVisible(true);
}

Hide* Hide::create()
{
    return autoreleaseAction(new (std::nothrow) Hide());
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::execute()
{
    _target->setVisible(false);
}

Place* Place::create(const Vec2& position)
{
    return autoreleaseAction(new (std::nothrow) Place(position));
}

Place* Place::clone() const
{
    return create(_position);
}

void Place::execute()
{
    _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return autoreleaseAction(new (std::nothrow) RemoveSelf(cleanup));
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(_cleanup);
}

void RemoveSelf::execute()
{
    _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    return autoreleaseAction(new (std::nothrow) CallFunc(std::move(function)));
}

CallFunc* CallFunc::clone() const
{
    return create(_function);
}

CallFunc* CallFunc::reverse() const
{
    // A call has no opposite, so the reverse calls the same function again.
    return clone();
}

void CallFunc::execute()
{
    // An empty std::function would throw when called, so it is skipped.
    if (_function) _function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    return autoreleaseAction(new (std::nothrow) CallFuncN(std::move(function)));
}

CallFuncN* CallFuncN::clone() const
{
    return create(_function);
}

CallFuncN* CallFuncN::reverse() const
{
    return clone();
}

void CallFuncN::execute()
{
    if (_function) _function(_target);
}

} // namespace engine
