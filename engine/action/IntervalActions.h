#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "action/Action.h"
#include "action/ActionRecord.h"
#include "base/Color.h"
#include "base/Vec2.h"

namespace engine {

// An action that runs over a duration. Its clock starts on its first step; it is done once the clock
// has been advanced and has reached the duration (so even a zero-length interval, such as a delay of
// 0, ends no earlier than the frame after it started).
//
// Stepping and the done test are the same for every interval action (subclasses only say what a
// progress value does), so both are final: wrappers that own an interval action call them directly.
// The clock and the state of the classes below live in the action's record (ActionRecord.h); the
// static functions are the frame rules over a record, which the object's methods and the action
// manager's frame loop both run.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) final;
    bool isDone() const final { return recordDone(*_record); }
    float getElapsed() const { return _record->elapsed; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    // Advances the record's clock by dt and updates its action with the progress.
    static void stepRecord(ActionRecord& record, float dt);
    // Updates the record's action with a progress value (what the object's update does).
    static void updateRecord(ActionRecord& record, float t);
    static bool recordDone(const ActionRecord& record) { return record.partsDone || clockReachedEnd(record); }

protected:
    explicit ActionInterval(float duration);
    ~ActionInterval() override;
    // Sums of fixed steps are not exact in float: 30 steps of 1/60 may land a hair under 0.5.
    static constexpr float kTimeEpsilon = 1e-5f;
    static bool clockReachedEnd(const ActionRecord& record)
    {
        return record.advanced && record.elapsed + kTimeEpsilon >= record.duration;
    }
    bool clockReachedEnd() const { return clockReachedEnd(*_record); }
};

// Moves by an offset. Several moves on one node add up: each applies its own share of the motion
// to wherever the node is.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    static void updateRecord(ActionRecord& record, float t);

protected:
    MoveBy(float duration, const Vec2& delta);
    Vec2 _delta;
};

// Moves in a straight line from wherever the node is to a position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    static void updateRecord(ActionRecord& record, float t);

protected:
    MoveTo(float duration, const Vec2& position);
    Vec2 _end;
};

// Hops by an offset in `jumps` parabolic arcs of the given height; adds up with other moves.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    static void updateRecord(ActionRecord& record, float t);

protected:
    JumpBy(float duration, const Vec2& delta, float height, int jumps);
    void startJump(Node* target, const Vec2& delta);
    Vec2 _delta;
    float _height;
    int _jumps;
};

// Hops to a position.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override;

protected:
    JumpTo(float duration, const Vec2& position, float height, int jumps);
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    static void updateRecord(ActionRecord& record, float t);

protected:
    ScaleTo(float duration, float scaleX, float scaleY);
    float _endX, _endY;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    ScaleBy(float duration, float scaleX, float scaleY);
    float _factorX, _factorY;
};

// Turns to an angle in degrees (clockwise) the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    // Both rotations turn by the record's delta from where they started.
    static void updateRecord(ActionRecord& record, float t);

protected:
    RotateTo(float duration, float degrees);
    float _end;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy(float duration, float degrees);
    float _delta;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    static void updateRecord(ActionRecord& record, float t);

protected:
    FadeTo(float duration, uint8_t opacity);
    uint8_t _end;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    explicit FadeIn(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    explicit FadeOut(float duration);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    static void updateRecord(ActionRecord& record, float t);

protected:
    TintTo(float duration, const Color3B& color);
    Color3B _end;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    explicit DelayTime(float duration);
};

// Runs actions one after the other. Instant actions take no time: consecutive ones run in the
// same frame, and time left over when an action ends goes to the next one.
class Sequence : public ActionInterval {
public:
    template <class... More> static Sequence* create(FiniteTimeAction* first, More*... more)
    {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    // Done as soon as every part is, so instant contents take a single frame.
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;
    size_t getActionCount() const { return _parts.size(); }
    static void updateRecord(ActionRecord& record, float t);

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    std::vector<FiniteTimeAction*> actions() const;

    // Everything the frame step needs about a part, in one array.
    struct Part {
        FiniteTimeAction* action;
        float start, end;    // from the start of the sequence
        float inverseLength; // 0 for empty parts
        bool instant;
    };
    static bool partEnds(const ActionRecord& record, bool instant, float end, float t, float now);
    // Starts, runs and ends parts from the current one on, until one goes on past `now`. The record
    // keeps which part runs and a copy of its timing, so the common frame reads nothing of the
    // sequence but its record.
    void runParts(float t, float now);
    std::vector<Part> _parts;
};

// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... More> static Spawn* create(FiniteTimeAction* first, More*... more)
    {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    // Done as soon as every part is, so instant contents take a single frame.
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    std::vector<FiniteTimeAction*> _actions;
    std::vector<uint8_t> _finished;
    size_t _unfinished = 0;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    // Done as soon as every part is, so instant contents take a single frame.
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    FiniteTimeAction* _inner;
    unsigned _times;
    unsigned _completed = 0;
};

// Restarts an interval action each time it ends, carrying the time left over, until stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner; }
    // A RepeatForever keeps no state of its own: a frame steps its inner action's record with the
    // rule below. This gives that record when the action is a plain RepeatForever (null otherwise).
    static ActionRecord* repeatedRecord(Action* action);
    static void stepRecord(ActionRecord& inner, Node* target, float dt);

protected:
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;

    ActionInterval* _inner;
};

// Plays an interval action faster or slower.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Speed* clone() const override;
    Speed* reverse() const override;
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    Speed(ActionInterval* action, float speed);
    ~Speed() override;

    ActionInterval* _inner;
    float _speed;
};

} // namespace engine
