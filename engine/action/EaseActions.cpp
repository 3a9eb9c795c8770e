#include "action/EaseActions.h"

#include "action/Easing.h"
#include "base/Log.h"

namespace engine {

namespace {

bool hasInner(const ActionInterval* action)
{
    ENGINE_ASSERT(action != nullptr, "ease: action is null");
    return action != nullptr;
}

} // namespace

ActionEase::ActionEase(ActionInterval* action) : ActionInterval(action->getDuration()), _inner(action)
{
    _inner->retain();
    _record->ease.inner = _inner->record();
}

ActionEase::~ActionEase()
{
    _inner->release();
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _record->rule = RecordRule::Ease;
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    updateRecord(*_record, t);
}

void ActionEase::updateRecord(ActionRecord& record, float t)
{
    const auto* self = static_cast<const ActionEase*>(record.owner);
    ActionInterval::updateRecord(*record.ease.inner, self->ease(t));
}

// ---- rate curves ----

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    return hasInner(action) ? autoreleaseAction(new (std::nothrow) EaseIn(action, rate)) : nullptr;
}

EaseIn* EaseIn::clone() const
{
    return create(_inner->clone(), _rate);
}

EaseIn* EaseIn::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back, 1.f / _rate) : nullptr;
}

float EaseIn::ease(float t) const
{
    return easing::rateIn(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    return hasInner(action) ? autoreleaseAction(new (std::nothrow) EaseOut(action, rate)) : nullptr;
}

EaseOut* EaseOut::clone() const
{
    return create(_inner->clone(), _rate);
}

EaseOut* EaseOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back, 1.f / _rate) : nullptr;
}

float EaseOut::ease(float t) const
{
    return easing::rateOut(t, _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    return hasInner(action) ? autoreleaseAction(new (std::nothrow) EaseInOut(action, rate)) : nullptr;
}

EaseInOut* EaseInOut::clone() const
{
    return create(_inner->clone(), _rate);
}

EaseInOut* EaseInOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back, _rate) : nullptr;
}

float EaseInOut::ease(float t) const
{
    return easing::rateInOut(t, _rate);
}

// ---- fixed curves ----

#define ENGINE_DEFINE_EASE(Name, Mirror, curve)                                                              \
    Name* Name::create(ActionInterval* action)                                                               \
    {                                                                                                        \
        return hasInner(action) ? autoreleaseAction(new (std::nothrow) Name(action)) : nullptr;              \
    }                                                                                                        \
    Name* Name::clone() const                                                                                \
    {                                                                                                        \
        return create(_inner->clone());                                                                      \
    }                                                                                                        \
    ActionEase* Name::reverse() const                                                                        \
    {                                                                                                        \
        ActionInterval* back = _inner->reverse();                                                            \
        return back ? Mirror::create(back) : nullptr;                                                        \
    }                                                                                                        \
    float Name::ease(float t) const                                                                          \
    {                                                                                                        \
        return curve(t);                                                                                     \
    }

ENGINE_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, easing::exponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, easing::exponentialOut)
ENGINE_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, easing::exponentialInOut)
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, easing::sineIn)
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, easing::sineOut)
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, easing::backIn)
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, easing::backOut)
ENGINE_DEFINE_EASE(EaseBounceIn, EaseBounceOut, easing::bounceIn)
ENGINE_DEFINE_EASE(EaseBounceOut, EaseBounceIn, easing::bounceOut)

#undef ENGINE_DEFINE_EASE

// ---- elastic ----

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    return hasInner(action) ? autoreleaseAction(new (std::nothrow) EaseElasticOut(action, period)) : nullptr;
}

EaseElasticOut* EaseElasticOut::clone() const
{
    return create(_inner->clone(), _period);
}

ActionEase* EaseElasticOut::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? EaseElasticIn::create(back, _period) : nullptr;
}

float EaseElasticOut::ease(float t) const
{
    return easing::elasticOut(t, _period);
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period)
{
    return hasInner(action) ? autoreleaseAction(new (std::nothrow) EaseElasticIn(action, period)) : nullptr;
}

EaseElasticIn* EaseElasticIn::clone() const
{
    return create(_inner->clone(), _period);
}

ActionEase* EaseElasticIn::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? EaseElasticOut::create(back, _period) : nullptr;
}

float EaseElasticIn::ease(float t) const
{
    return easing::elasticIn(t, _period);
}

} // namespace engine
