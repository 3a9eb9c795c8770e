#pragma once

#include "action/IntervalActions.h"

namespace engine {

// Runs an interval action through an easing curve (see action/Easing.h). Each class gives its curve
// and parameter once, when made; the record holds them, so a frame eases without reading the object.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    // Final: the curves differ only in their function, so a frame can run any of them from the record.
    void update(float t) final;
    ActionInterval* getInnerAction() const { return _inner; }
    static void updateRecord(ActionRecord& record, float t);

    ActionEase* clone() const override = 0;

protected:
    using Curve = float (*)(float t, float parameter);
    ActionEase(ActionInterval* action, Curve curve, float parameter = 0.f);
    ~ActionEase() override;

    ActionInterval* _inner;
};

// Curves with a rate: t^rate, t^(1/rate), and the two halves of t^rate joined.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    EaseRateAction(ActionInterval* action, float rate, Curve curve)
        : ActionEase(action, curve, rate), _rate(rate)
    {
    }
    float _rate;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    EaseIn* reverse() const override;

protected:
    EaseIn(ActionInterval* action, float rate);
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;

protected:
    EaseOut(ActionInterval* action, float rate);
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;

protected:
    EaseInOut(ActionInterval* action, float rate);
};

// The fixed curves. Each reverses to its mirror curve around the reversed action.
#define ENGINE_DECLARE_EASE(Name)                                                                            \
    class Name : public ActionEase {                                                                         \
    public:                                                                                                  \
        static Name* create(ActionInterval* action);                                                         \
        Name* clone() const override;                                                                        \
        ActionEase* reverse() const override;                                                                \
                                                                                                             \
    protected:                                                                                               \
        explicit Name(ActionInterval* action);                                                               \
    };

ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)

#undef ENGINE_DECLARE_EASE

// Springs past the end and settles; `period` is the length of one wobble in progress units.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return _period; }

protected:
    EaseElasticOut(ActionInterval* action, float period);
    float _period;
};

class EaseElasticIn : public ActionEase {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return _period; }

protected:
    EaseElasticIn(ActionInterval* action, float period);
    float _period;
};

} // namespace engine
