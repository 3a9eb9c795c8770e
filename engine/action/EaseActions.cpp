/*
 * Bends an interval action's progress by a curve before the inner action sees it. The wrapper
 * keeps the clock, starts and stops the inner action with itself, and hands it eased progress.
 * Curve, parameter and inner record sit in the wrapper's record, so easing needs no access to the
 * object. Clones and reverses are new wrappers around a cloned or reversed inner action.
 */
#include "action/EaseActions.h"

#include "action/Easing.h"
#include "base/Log.h"

namespace engine {

namespace {

// Tested before construction, because the ActionEase constructor reads the action's duration at
// once. The result lets create return null if execution goes on past the assert.
bool hasInner(const ActionInterval* action)
{
    ENGINE_ASSERT(action != nullptr, "ease: action is null");
    return action != nullptr;
}

} // namespace

ActionEase::ActionEase(ActionInterval* action, Curve curve, float parameter)
    : ActionInterval(action->getDuration()), _inner(action)
{
    _inner->retain();
    // A plain pointer, valid because a record lives as long as its action and the retain above
    // holds that action until the destructor.
    _record->ease.inner = _inner->record();
    _record->ease.curve = curve;
    _record->ease.parameter = parameter;
}

ActionEase::~ActionEase()
{
    _inner->release();
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Set after the base start, so Ease stands whatever rule the base start leaves.
    _record->rule = RecordRule::Ease;
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    // Undoes the start in reverse order: the inner action first, then the wrapper.
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    updateRecord(*_record, t);
}

void ActionEase::updateRecord(ActionRecord& record, float t)
{
    const auto& ease = record.ease;
    // The eased value is passed on unclamped and may leave 0..1: backIn at t = 0.5 gives 0.25 *
    // (1.35079 - 1.70158), about -0.088, a point before the inner action's start.
    ActionInterval::updateRecord(*ease.inner, ease.curve(t, ease.parameter));
}

// ---- rate curves ----

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    return hasInner(action) ? autoreleaseAction(new (std::nothrow) EaseIn(action, rate)) : nullptr;
}

EaseIn* EaseIn::clone() const
{
    // The inner action is cloned too, since its record holds running state that two wrappers must
    // not share.
    return create(_inner->clone(), _rate);
}

EaseIn* EaseIn::reverse() const
{
    ActionInterval* back = _inner->reverse();
    // Inverts the rate within the same class: 2 becomes 0.5, so t^2 turns into t^0.5. An inner
    // action that gives no reverse yields null here, before create could assert on it.
    return back ? create(back, 1.f / _rate) : nullptr;
}

EaseIn::EaseIn(ActionInterval* action, float rate) : EaseRateAction(action, rate, easing::rateIn)
{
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

EaseOut::EaseOut(ActionInterval* action, float rate) : EaseRateAction(action, rate, easing::rateOut)
{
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
    // The rate stays because the curve is symmetric about its middle: at rate 2, 0.25 maps to
    // 0.125 and 0.75 to 0.875.
    return back ? create(back, _rate) : nullptr;
}

EaseInOut::EaseInOut(ActionInterval* action, float rate) : EaseRateAction(action, rate, easing::rateInOut)
{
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
    Name::Name(ActionInterval* action) : ActionEase(action, [](float t, float) { return curve(t); })         \
    {                                                                                                        \
    }

// Arguments are the class, the class its reverse builds, and the curve. Mirrors satisfy Out(t) = 1
// - In(1 - t): at 0.5 sineIn gives about 0.293 and sineOut 0.707. The lambda captures nothing, so
// it converts to the plain function pointer kept in the record.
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
    // The period carries over, since elasticIn with the same period is the exact mirror of
    // elasticOut.
    return back ? EaseElasticIn::create(back, _period) : nullptr;
}

EaseElasticOut::EaseElasticOut(ActionInterval* action, float period)
    : ActionEase(action, easing::elasticOut, period), _period(period)
{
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

EaseElasticIn::EaseElasticIn(ActionInterval* action, float period)
    : ActionEase(action, easing::elasticIn, period), _period(period)
{
}

} // namespace engine
