/*
 * Animates nodes over time: moves, jumps, scales, turns, fades and tints, plus containers that
 * chain, combine, repeat or speed up other actions. Starting an action stores its clock and its
 * start and end values in its ActionRecord. A step then advances that clock, turns it into a
 * progress from 0 to 1 and passes it to the static function chosen by the record's rule, or to the
 * owner's virtual update when no case matches. So startWithTarget has to come before the first
 * step. Containers retain their contents, start and stop them, and watch their own target, because
 * an action they run may stop them mid-update.
 */
#include "action/IntervalActions.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "action/EaseActions.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

namespace {

float clamp01(float t)
{
    return t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
}

// Leaves t unclamped: a progress above 1 or below 0 carries on along the same line past the end
// points.
float lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t)
{
    const float v = lerp(static_cast<float>(from), static_cast<float>(to), t);
    return static_cast<uint8_t>(std::lround(std::min(255.f, std::max(0.f, v))));
}

// Retains every action of a list and drops (with a logged error) the null ones.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions, const char* who)
{
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            ENGINE_LOG_ERROR("%s: null action in the list skipped", who);
            continue;
        }
        // One retain per kept entry, so an action listed twice is retained twice. The container's
        // destructor must release once per entry to match.
        action->retain();
        kept.push_back(action);
    }
    return kept;
}

// The copies are not retained here; the container built from the list does that through retainAll,
// which also drops any null a clone may have returned.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const FiniteTimeAction* action : actions) copies.push_back(action->clone());
    return copies;
}

} // namespace

// ---- ActionInterval ----

ActionInterval::ActionInterval(float duration)
{
    // A negative duration counts as 0.
    _duration = std::max(0.f, duration);
    _record = acquireActionRecord(this);
    _record->rule = RecordRule::Interval;
}

ActionInterval::~ActionInterval()
{
    releaseActionRecord(_record);
}

// Resets the clock, so the same object can be started again. The duration is copied here and not
// in the constructor because Sequence and Spawn work theirs out after this base has been built.
// The rule goes back to Interval, which is why subclasses must call this first and set their own
// rule and state afterwards.
void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    ActionRecord& record = *_record;
    record.elapsed = 0.f;
    record.advanced = false;
    record.duration = _duration;
    record.inverseDuration = _duration > 0.f ? 1.f / _duration : 0.f;
    record.rule = RecordRule::Interval;
}

void ActionInterval::step(float dt)
{
    stepRecord(*_record, dt);
}

// Progress is elapsed time times the reciprocal stored at the start: 0.1 s into a 0.4 s action
// gives 0.1 * 2.5 = 0.25. Once the clock is within the epsilon of the end, exactly 1 is passed, so
// the last update lands on the end value.
void ActionInterval::stepRecord(ActionRecord& record, float dt)
{
    // A dt of 0 or less still updates the action but leaves the clock and the advanced flag alone,
    // so an empty interval cannot end on such a step.
    if (dt > 0.f) {
        record.elapsed += dt;
        record.advanced = true;
    }
    // The clock never runs backwards, and an empty interval has a reciprocal of 0: its progress is 0
    // until it ends.
    updateRecord(record,
                 clockReachedEnd(record) ? 1.f : std::min(1.f, record.elapsed * record.inverseDuration));
}

// Flattened, as is stepRecord below: the rules a frame runs are written apart for reading, not
// for calling one another.
[[gnu::flatten]] void ActionInterval::updateRecord(ActionRecord& record, float t)
{
    // The cases call the static rules directly, without a virtual call. The default goes through
    // the object, which covers rule Interval: delays, Spawn, Repeat, and subclasses whose exact
    // type did not match in startWithTarget.
    switch (record.rule) {
    case RecordRule::MoveBy:
        MoveBy::updateRecord(record, t);
        return;
    case RecordRule::MoveTo:
        MoveTo::updateRecord(record, t);
        return;
    case RecordRule::Jump:
        JumpBy::updateRecord(record, t);
        return;
    case RecordRule::Scale:
        ScaleTo::updateRecord(record, t);
        return;
    case RecordRule::Rotate:
        RotateTo::updateRecord(record, t);
        return;
    case RecordRule::Fade:
        FadeTo::updateRecord(record, t);
        return;
    case RecordRule::Tint:
        TintTo::updateRecord(record, t);
        return;
    case RecordRule::Ease:
        ActionEase::updateRecord(record, t);
        return;
    case RecordRule::Sequence:
        Sequence::updateRecord(record, t);
        return;
    default:
        record.owner->update(t);
        return;
    }
}

// Steps one action for a frame and returns whether it is done. With repeats set, the record is the
// one of the action inside a RepeatForever, and the result is false because that never ends by
// itself.
[[gnu::flatten]] bool stepRecord(ActionRecord& record, Node* target, bool repeats, float dt)
{
    if (repeats) {
        RepeatForever::stepRecord(record, target, dt);
        return false;
    }
    // Records with this rule are not driven by the interval clock; the object's own step and
    // isDone decide.
    if (record.rule == RecordRule::Object) {
        record.owner->step(dt);
        return record.owner->isDone();
    }
    ActionInterval::stepRecord(record, dt);
    return ActionInterval::recordDone(record);
}

// Fallback for actions that do not override it, such as MoveTo or FadeTo, whose start value is
// known only once they run. Containers pass the null on: one part without a reverse leaves the
// whole container without one.
ActionInterval* ActionInterval::reverse() const
{
    ENGINE_LOG_ERROR("Action: this action has no reverse");
    return nullptr;
}

// ---- moves ----

MoveBy::MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta)
{
}

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return autoreleaseAction(new (std::nothrow) MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // A subclass may do more in update: its record is stepped through the object.
    if (typeid(*this) == typeid(MoveBy)) _record->rule = RecordRule::MoveBy;
    auto& move = _record->move;
    move.deltaX = _delta.x;
    move.deltaY = _delta.y;
    const Vec2 position = target->getPosition();
    move.startX = move.previousX = position.x;
    move.startY = move.previousY = position.y;
}

void MoveBy::update(float t)
{
    updateRecord(*_record, t);
}

// Adds its own share to wherever the node is. With start 0 and delta 100, t = 0.5 writes 50; if
// something else then pushes the node to 60, the start shifts to 10 and t = 0.6 writes 70.
void MoveBy::updateRecord(ActionRecord& record, float t)
{
    Node* const target = record.target;
    if (!target) return;
    auto& move = record.move;
    // Whatever else moved the node since the last frame is kept.
    const Vec2 current = target->getPosition();
    move.startX += current.x - move.previousX;
    move.startY += current.y - move.previousY;
    const Vec2 next(move.startX + move.deltaX * t, move.startY + move.deltaY * t);
    target->setPositionFromAction(next);
    // Has to hold exactly what was written, since the next frame takes any difference from it as
    // motion by others.
    move.previousX = next.x;
    move.previousY = next.y;
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const
{
    return create(_duration, -_delta);
}

MoveTo::MoveTo(float duration, const Vec2& position) : ActionInterval(duration), _end(position)
{
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return autoreleaseAction(new (std::nothrow) MoveTo(duration, position));
}

// Reads the start position here and not at creation, so the line begins where the node stands when
// the action's turn comes.
void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (typeid(*this) == typeid(MoveTo)) _record->rule = RecordRule::MoveTo;
    auto& move = _record->moveTo;
    const Vec2 position = target->getPosition();
    move.startX = position.x;
    move.startY = position.y;
    move.endX = _end.x;
    move.endY = _end.y;
}

void MoveTo::update(float t)
{
    updateRecord(*_record, t);
}

// Writes an absolute point on the line, so unlike MoveBy it overrides whatever moved the node
// between frames.
void MoveTo::updateRecord(ActionRecord& record, float t)
{
    const auto& move = record.moveTo;
    if (record.target)
        record.target->setPositionFromAction(
            Vec2(move.startX, move.startY).lerp(Vec2(move.endX, move.endY), t));
}

MoveTo* MoveTo::clone() const
{
    return create(_duration, _end);
}

// ---- jumps ----

JumpBy::JumpBy(float duration, const Vec2& delta, float height, int jumps)
    : ActionInterval(duration), _delta(delta), _height(height), _jumps(std::max(1, jumps))
{
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return autoreleaseAction(new (std::nothrow) JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startJump(target, _delta);
}

// Shared by JumpBy and JumpTo, which differ only in the offset they pass. Must run after
// ActionInterval::startWithTarget, which would otherwise reset the rule set here.
void JumpBy::startJump(Node* target, const Vec2& delta)
{
    // JumpTo only starts differently.
    const std::type_info& type = typeid(*this);
    if (type == typeid(JumpBy) || type == typeid(JumpTo)) _record->rule = RecordRule::Jump;
    auto& jump = _record->jump;
    const Vec2 position = target->getPosition();
    jump.startX = jump.previousX = position.x;
    jump.startY = jump.previousY = position.y;
    jump.deltaX = delta.x;
    jump.deltaY = delta.y;
    jump.height = _height;
    jump.jumps = _jumps;
}

void JumpBy::update(float t)
{
    updateRecord(*_record, t);
}

void JumpBy::updateRecord(ActionRecord& record, float t)
{
    Node* const target = record.target;
    if (!target) return;
    auto& jump = record.jump;
    // Each hop is the parabola 4h·f·(1 − f) over its fraction f.
    const float hops = t * static_cast<float>(jump.jumps);
    // From t = 1 on the node is held on the ground, even if the progress overshoots. Before that,
    // the fraction restarts with each hop: 2 jumps at t = 0.75 give hops = 1.5 and f = 0.5, the
    // top of the second arc.
    const float f = t >= 1.f ? 0.f : hops - std::floor(hops);
    // The factor 4 makes the peak equal the height: at f = 0.5 it is height * 4 * 0.25.
    const float lift = jump.height * 4.f * f * (1.f - f);
    // Whatever else moved the node since the last frame is kept.
    const Vec2 current = target->getPosition();
    const Vec2 start = Vec2(jump.startX, jump.startY) + (current - Vec2(jump.previousX, jump.previousY));
    const Vec2 next = start + Vec2(jump.deltaX * t, jump.deltaY * t + lift);
    target->setPositionFromAction(next);
    jump.startX = start.x;
    jump.startY = start.y;
    jump.previousX = next.x;
    jump.previousY = next.y;
}

JumpBy* JumpBy::clone() const
{
    return create(_duration, _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const
{
    return create(_duration, -_delta, _height, _jumps);
}

// JumpBy gets a zero offset because the real one depends on where the node is at the start.
JumpTo::JumpTo(float duration, const Vec2& position, float height, int jumps)
    : JumpBy(duration, Vec2(), height, jumps), _end(position)
{
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return autoreleaseAction(new (std::nothrow) JumpTo(duration, position, height, jumps));
}

// Calls the ActionInterval start and not JumpBy's, which would use the zero offset. A node at x =
// 30 sent to x = 100 gets an offset of 70. As the jump adds up with other moves, motion from
// elsewhere shifts the landing point by the same amount.
void JumpTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startJump(target, _end - target->getPosition());
}

JumpTo* JumpTo::clone() const
{
    return create(_duration, _end, _height, _jumps);
}

// Overridden because JumpBy's version would be inherited and return a hop on the spot, built from
// the zero offset.
JumpTo* JumpTo::reverse() const
{
    ENGINE_LOG_ERROR("JumpTo: has no reverse");
    return nullptr;
}

// ---- scales ----

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), _endX(scaleX), _endY(scaleY)
{
}

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return autoreleaseAction(new (std::nothrow) ScaleTo(duration, scaleX, scaleY));
}

// Stores absolute end scales; ScaleBy calls this first and then replaces them.
void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // A subclass may do more in update (ScaleBy only starts differently).
    const std::type_info& type = typeid(*this);
    if (type == typeid(ScaleTo) || type == typeid(ScaleBy)) _record->rule = RecordRule::Scale;
    auto& scale = _record->scale;
    scale.startX = target->getScaleX();
    scale.startY = target->getScaleY();
    scale.endX = _endX;
    scale.endY = _endY;
}

void ScaleTo::update(float t)
{
    updateRecord(*_record, t);
}

void ScaleTo::updateRecord(ActionRecord& record, float t)
{
    const auto& scale = record.scale;
    if (record.target)
        record.target->setScale(lerp(scale.startX, scale.endX, t), lerp(scale.startY, scale.endY, t));
}

ScaleTo* ScaleTo::clone() const
{
    return create(_duration, _endX, _endY);
}

ScaleBy::ScaleBy(float duration, float scaleX, float scaleY)
    : ScaleTo(duration, scaleX, scaleY), _factorX(scaleX), _factorY(scaleY)
{
}

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return autoreleaseAction(new (std::nothrow) ScaleBy(duration, scaleX, scaleY));
}

// ScaleTo's start has put the bare factors in as end values; they are replaced by start scale
// times factor. A node at scale 2 with factor 1.5 ends at 3. A restart reads the scale again, so
// repeats compound: 3, then 4.5.
void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    auto& scale = _record->scale;
    scale.endX = scale.startX * _factorX;
    scale.endY = scale.startY * _factorY;
}

ScaleBy* ScaleBy::clone() const
{
    return create(_duration, _factorX, _factorY);
}

// Uses reciprocal factors, so 4 becomes 0.25 and the product of both is 1. A factor of 0 on either
// axis has no reciprocal and gives null.
ScaleBy* ScaleBy::reverse() const
{
    if (_factorX == 0.f || _factorY == 0.f) {
        ENGINE_LOG_ERROR("ScaleBy: a scale by 0 has no reverse");
        return nullptr;
    }
    return create(_duration, 1.f / _factorX, 1.f / _factorY);
}

// ---- rotations ----

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), _end(degrees)
{
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    return autoreleaseAction(new (std::nothrow) RotateTo(duration, degrees));
}

// Finds the short way round. From 350 to 10 the difference is -340, below -180, so 360 is added
// and the node turns by +20. A half turn of exactly 180 keeps its sign.
void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (typeid(*this) == typeid(RotateTo)) _record->rule = RecordRule::Rotate;
    auto& rotate = _record->rotate;
    // Drops whole turns from the start angle, so a node at 730 degrees continues from 10, which
    // looks the same.
    rotate.start = std::fmod(target->getRotation(), 360.f);
    // fmod keeps the result strictly between -360 and 360, so a single correction by 360 below is
    // enough.
    rotate.delta = std::fmod(_end - rotate.start, 360.f);
    if (rotate.delta > 180.f) rotate.delta -= 360.f;
    if (rotate.delta < -180.f) rotate.delta += 360.f;
}

void RotateTo::update(float t)
{
    updateRecord(*_record, t);
}

void RotateTo::updateRecord(ActionRecord& record, float t)
{
    if (record.target) record.target->setRotation(record.rotate.start + record.rotate.delta * t);
}

RotateTo* RotateTo::clone() const
{
    return create(_duration, _end);
}

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), _delta(degrees)
{
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    return autoreleaseAction(new (std::nothrow) RotateBy(duration, degrees));
}

// Takes the angle and the offset as they are, without wrapping: 720 makes two full turns.
void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (typeid(*this) == typeid(RotateBy)) _record->rule = RecordRule::Rotate;
    _record->rotate.start = target->getRotation();
    _record->rotate.delta = _delta;
}

void RotateBy::update(float t)
{
    RotateTo::updateRecord(*_record, t);
}

RotateBy* RotateBy::clone() const
{
    return create(_duration, _delta);
}

RotateBy* RotateBy::reverse() const
{
    return create(_duration, -_delta);
}

// ---- opacity and colour ----

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), _end(opacity)
{
}

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return autoreleaseAction(new (std::nothrow) FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // FadeIn and FadeOut change only the end value, clone and reverse, so the same rule fits them.
    const std::type_info& type = typeid(*this);
    if (type == typeid(FadeTo) || type == typeid(FadeIn) || type == typeid(FadeOut))
        _record->rule = RecordRule::Fade;
    _record->fade.start = target->getOpacity();
    _record->fade.end = _end;
}

void FadeTo::update(float t)
{
    updateRecord(*_record, t);
}

void FadeTo::updateRecord(ActionRecord& record, float t)
{
    if (record.target) record.target->setOpacity(lerpByte(record.fade.start, record.fade.end, t));
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _end);
}

FadeIn::FadeIn(float duration) : FadeTo(duration, 255)
{
}

FadeIn* FadeIn::create(float duration)
{
    return autoreleaseAction(new (std::nothrow) FadeIn(duration));
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

// Fades to 0 from whatever opacity the node has by then; it does not bring back the opacity from
// before the fade in.
FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(_duration);
}

FadeOut::FadeOut(float duration) : FadeTo(duration, 0)
{
}

FadeOut* FadeOut::create(float duration)
{
    return autoreleaseAction(new (std::nothrow) FadeOut(duration));
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(_duration);
}

TintTo::TintTo(float duration, const Color3B& color) : ActionInterval(duration), _end(color)
{
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return autoreleaseAction(new (std::nothrow) TintTo(duration, color));
}

// The channels are copied into the record one by one, so the rule needs only the record and its
// target each frame.
void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (typeid(*this) == typeid(TintTo)) _record->rule = RecordRule::Tint;
    auto& tint = _record->tint;
    const Color3B start = target->getColor();
    tint.start[0] = start.r;
    tint.start[1] = start.g;
    tint.start[2] = start.b;
    tint.end[0] = _end.r;
    tint.end[1] = _end.g;
    tint.end[2] = _end.b;
}

void TintTo::update(float t)
{
    updateRecord(*_record, t);
}

void TintTo::updateRecord(ActionRecord& record, float t)
{
    const auto& tint = record.tint;
    if (record.target)
        record.target->setColor(Color3B(lerpByte(tint.start[0], tint.end[0], t),
                                        lerpByte(tint.start[1], tint.end[1], t),
                                        lerpByte(tint.start[2], tint.end[2], t)));
}

TintTo* TintTo::clone() const
{
    return create(_duration, _end);
}

// ---- delay ----

DelayTime::DelayTime(float duration) : ActionInterval(duration)
{
}

DelayTime* DelayTime::create(float duration)
{
    return autoreleaseAction(new (std::nothrow) DelayTime(duration));
}

DelayTime* DelayTime::clone() const
{
    return create(_duration);
}

// Waiting is the same backwards, so a delay keeps its place and length in a reversed sequence.
DelayTime* DelayTime::reverse() const
{
    return create(_duration);
}

// ---- sequence ----

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(0.f)
{
    // Lays the parts end to end on one time line. Durations 1, 0 and 2 give the spans 0 to 1, 1 to
    // 1 and 1 to 3, and a total of 3.
    float end = 0.f;
    for (FiniteTimeAction* action : retainAll(actions, "Sequence")) {
        end += action->getDuration();
        const float length = action->getDuration();
        const float inverse = length > 0.f ? 1.f / length : 0.f;
        _parts.push_back(Part{action, end - length, end, inverse, action->isInstant()});
    }
    _duration = end;
    // A sequence without parts counts as done at once, without waiting for its clock.
    _record->partsDone = _parts.empty();
    _record->sequence = {};
}

Sequence::~Sequence()
{
    for (const Part& part : _parts) part.action->release();
}

std::vector<FiniteTimeAction*> Sequence::actions() const
{
    std::vector<FiniteTimeAction*> list;
    list.reserve(_parts.size());
    for (const Part& part : _parts) list.push_back(part.action);
    return list;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return autoreleaseAction(new (std::nothrow) Sequence(actions));
}

// Starts no part yet; the first one starts on the first update. Clearing the record's sequence
// state also lets a finished sequence run again from the beginning.
void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (typeid(*this) == typeid(Sequence)) _record->rule = RecordRule::Sequence;
    _record->sequence = {};
    _record->partsDone = _parts.empty();
}

// Only the running part needs stopping: earlier ones were stopped as they ended, and later ones
// have not been started.
void Sequence::stop()
{
    auto& sequence = _record->sequence;
    if (sequence.started && sequence.next < _parts.size()) _parts[sequence.next].action->stop();
    sequence.started = false;
    ActionInterval::stop();
}

// Until some time has passed, intervals (even empty ones) do not end: a delay of 0 followed by a
// call makes the call on the next frame.
bool Sequence::partEnds(const ActionRecord& record, bool instant, float end, float t, float now)
{
    // Instant parts end whatever the time is. Either sign of passed time will do, because a
    // sequence inside another container is driven by update alone: its own clock is not stepped,
    // so only t can show progress. A t of 1 ends every part, whatever rounding did to `now`.
    return instant || ((t > 0.f || record.advanced) && (now + kTimeEpsilon >= end || t >= 1.f));
}

void Sequence::update(float t)
{
    updateRecord(*_record, t);
}

// Turns progress back into seconds from the start of the sequence. At t = 1 the stored duration is
// used as it is, not a product.
void Sequence::updateRecord(ActionRecord& record, float t)
{
    const float now = t >= 1.f ? record.duration : t * record.duration;
    // Most frames only carry the running part along; that case alone stays short.
    const auto& running = record.sequence;
    // The short path needs a part that is started, has a record and does not end in this frame.
    // Anything else, including a part without a record, goes through runParts.
    if (running.started && running.part && !partEnds(record, running.instant, running.end, t, now)) {
        ActionInterval::updateRecord(*running.part, clamp01((now - running.start) * running.inverseLength));
        return;
    }
    static_cast<Sequence*>(record.owner)->runParts(t, now);
}

// Out of line: parts end once in many frames.
[[gnu::noinline]] void Sequence::runParts(float t, float now)
{
    ActionRecord& record = *_record;
    auto& running = record.sequence;
    Node* const target = _target;
    // Goes on while parts end, so left-over time reaches the next one. With parts of 0.5 s and 1 s
    // and `now` at 0.7, the first gets its final update and the second starts and gets progress
    // 0.2.
    while (running.next < _parts.size()) {
        const Part& part = _parts[running.next];
        if (!running.started) {
            // Started only when its turn comes, so it reads the node as the parts before it left
            // it: a MoveTo after a MoveBy begins where that one ended.
            part.action->startWithTarget(target);
            running.start = part.start;
            running.end = part.end;
            running.inverseLength = part.inverseLength;
            running.instant = part.instant;
            running.part = part.action->record();
            running.started = true;
        }
        if (!partEnds(record, part.instant, part.end, t, now)) {
            part.action->update(clamp01((now - part.start) * part.inverseLength));
            return;
        }
        // The final update comes before stop, so a part reaches its end value even when a long
        // frame skips over it entirely.
        part.action->update(1.f);
        // A call may have stopped the whole sequence (its node's actions were stopped).
        if (_target != target) return;
        part.action->stop();
        running.started = false;
        ++running.next;
        record.partsDone = running.next >= _parts.size();
    }
}

Sequence* Sequence::clone() const
{
    return create(cloneAll(actions()));
}

// Reverses each part and their order. The first part without a reverse makes the result null.
Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_parts.size());
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        FiniteTimeAction* back = it->action->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

// ---- spawn ----

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(0.f), _actions(retainAll(actions, "Spawn")), _finished(_actions.size(), 0)
{
    // The shorter actions end earlier on this common clock and are then left alone.
    for (const FiniteTimeAction* action : _actions) _duration = std::max(_duration, action->getDuration());
    _record->partsDone = _actions.empty();
}

Spawn::~Spawn()
{
    for (FiniteTimeAction* action : _actions) action->release();
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return autoreleaseAction(new (std::nothrow) Spawn(actions));
}

// Unlike in Sequence, all parts start here, in list order, so they read the node before any of
// them has updated it.
void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < _actions.size(); ++i) {
        _finished[i] = 0;
        _actions[i]->startWithTarget(target);
    }
    _unfinished = _actions.size();
    _record->partsDone = _unfinished == 0;
}

// Finished parts were already stopped in update. Marking the rest as finished keeps a second stop
// from reaching them again.
void Spawn::stop()
{
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) _actions[i]->stop();
        _finished[i] = 1;
    }
    _unfinished = 0;
    _record->partsDone = true;
    ActionInterval::stop();
}

// Each action gets the progress of its own length. With lengths 1 and 2, t = 0.25 puts `now` at
// 0.5, so they receive 0.5 and 0.25; at t = 0.5 the first one ends. The end test follows the same
// rule as Sequence::partEnds.
void Spawn::update(float t)
{
    const bool advanced = t > 0.f || _record->advanced;
    const float now = t >= 1.f ? _duration : t * _duration;
    Node* const target = _target;
    // The target is tested again on each pass, because an update may have stopped this Spawn, and
    // the remaining actions must then not run.
    for (size_t i = 0; i < _actions.size() && _target == target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions[i];
        const float length = action->getDuration();
        const bool ends = action->isInstant() || (advanced && (now + kTimeEpsilon >= length || t >= 1.f));
        if (!ends) {
            action->update(length > 0.f ? clamp01(now / length) : 0.f);
            continue;
        }
        action->update(1.f);
        if (_target != target) return;
        action->stop();
        _finished[i] = 1;
        _record->partsDone = --_unfinished == 0;
    }
}

Spawn* Spawn::clone() const
{
    return create(cloneAll(_actions));
}

// The order of the list is kept, since the parts run together. A shorter part also begins at once
// in the reverse, not late.
Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (const FiniteTimeAction* action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

// ---- repeat ----

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), _inner(action), _times(times)
{
    _inner->retain();
    _record->partsDone = _times == 0;
}

Repeat::~Repeat()
{
    _inner->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    ENGINE_ASSERT(action != nullptr, "Repeat: action is null");
    // The constructor reads the action's duration in its initializer list, so null must not get
    // that far.
    if (!action) return nullptr;
    return autoreleaseAction(new (std::nothrow) Repeat(action, times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _record->partsDone = _times == 0;
    // With 0 times the contents are not started at all, and stop leaves them alone too, as 0 < 0
    // is false.
    if (_times > 0) _inner->startWithTarget(target);
}

// The contents are running exactly while rounds remain, since update does not restart them after
// the last one.
void Repeat::stop()
{
    if (_completed < _times) _inner->stop();
    _completed = _times;
    _record->partsDone = true;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    const bool advanced = t > 0.f || _record->advanced;
    const float length = _inner->getDuration();
    Node* const target = _target;
    // Handled apart because the division by the length below needs a length above 0.
    if (length <= 0.f) {
        // Zero-length contents run all their rounds at once (a zero delay waits for the next frame).
        if (!_inner->isInstant() && !advanced) {
            _inner->update(0.f);
            return;
        }
        while (_completed < _times) {
            _inner->update(1.f);
            if (_target != target) return;
            _inner->stop();
            _record->partsDone = ++_completed >= _times;
            if (!_record->partsDone) _inner->startWithTarget(target);
        }
        return;
    }
    // Progress counted in rounds. With a length of 0.5, 4 times and t = 0.6, 1.2 s have passed,
    // which is 2.4 rounds: two rounds end and the third gets 0.4.
    const float rounds = t >= 1.f ? static_cast<float>(_times) : t * _duration / length;
    while (_completed < _times && rounds + kTimeEpsilon >= static_cast<float>(_completed + 1)) {
        _inner->update(1.f);
        // Stopped from inside the update: stop has already dealt with the contents and the
        // counters, so nothing more may be touched.
        if (_target != target) return;
        _inner->stop();
        _record->partsDone = ++_completed >= _times;
        if (!_record->partsDone) _inner->startWithTarget(target);
    }
    // The clamp matters after the epsilon has ended a round slightly early: 1.999995 rounds with 2
    // completed would give a small negative progress.
    if (_completed < _times) _inner->update(clamp01(rounds - static_cast<float>(_completed)));
}

Repeat* Repeat::clone() const
{
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

RepeatForever::RepeatForever(ActionInterval* action) : _inner(action)
{
    _inner->retain();
}

RepeatForever::~RepeatForever()
{
    _inner->release();
}

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    ENGINE_ASSERT(action != nullptr, "RepeatForever: action is null");
    if (!action) return nullptr;
    return autoreleaseAction(new (std::nothrow) RepeatForever(action));
}

// The contents' own clock and record do all the timing; this object only needs the target for the
// check in stepRecord.
void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    stepRecord(*_inner->record(), _target, dt);
}

ActionRecord* RepeatForever::repeatedRecord(Action* action)
{
    // A subclass may step differently: it is stepped through its object.
    if (!action || typeid(*action) != typeid(RepeatForever)) return nullptr;
    return static_cast<RepeatForever*>(action)->_inner->record();
}

// Steps the contents and restarts them for as long as they end within the frame. At most 64
// restarts are made per frame; time still left then stays in the clock and is used on the next
// one.
void RepeatForever::stepRecord(ActionRecord& inner, Node* target, float dt)
{
    ActionInterval::stepRecord(inner, dt);
    // Long contents may end several times in one long frame; empty ones restart once per frame. Stopping
    // the forever (from a call inside it) stops its inner action, which then has no target.
    for (int round = 0; round < 64 && inner.target == target && ActionInterval::recordDone(inner); ++round) {
        // Read before the restart, which sets elapsed to 0. A 1 s action at 0.9 stepped by 0.3
        // reaches 1.2, restarts and is stepped by the remaining 0.2.
        const float overshoot = inner.elapsed - inner.duration;
        inner.owner->startWithTarget(target);
        // Stepping by 0 runs the new round's first update without advancing its clock, and the
        // break leaves the next restart to a later frame; a length of 0 would otherwise use up all
        // the rounds at once.
        if (inner.duration <= 0.f) {
            ActionInterval::stepRecord(inner, 0.f);
            break;
        }
        // The overshoot can be negative when the contents ended within the epsilon or had all
        // their parts done before their time was up.
        ActionInterval::stepRecord(inner, std::max(0.f, overshoot));
    }
}

bool RepeatForever::isDone() const
{
    return false;
}

RepeatForever* RepeatForever::clone() const
{
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

// ---- speed ----

Speed::Speed(ActionInterval* action, float speed) : _inner(action), _speed(speed)
{
    _inner->retain();
}

Speed::~Speed()
{
    _inner->release();
}

Speed* Speed::create(ActionInterval* action, float speed)
{
    ENGINE_ASSERT(action != nullptr, "Speed: action is null");
    if (!action) return nullptr;
    return autoreleaseAction(new (std::nothrow) Speed(action, speed));
}

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop()
{
    _inner->stop();
    Action::stop();
}

// Scales the time and not the contents' duration, so a changed speed applies from the next step on
// without a jump. At speed 2, a frame of 0.1 s counts as 0.2. A speed of 0 or less holds the
// contents where they are, since their clock takes only positive steps.
void Speed::step(float dt)
{
    _inner->step(dt * _speed);
}

bool Speed::isDone() const
{
    return _inner->isDone();
}

Speed* Speed::clone() const
{
    return create(_inner->clone(), _speed);
}

// Keeps the speed and reverses only the contents; null if they have no reverse.
Speed* Speed::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back, _speed) : nullptr;
}

} // namespace engine
