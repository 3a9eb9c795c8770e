#pragma once

#include <cstdint>

namespace engine {

class Action;
class Node;

// Which code steps a record. The exact classes the screens run most have their frame rule written
// over the record itself, so a frame reads records and nodes only; every other action (subclasses
// included, which may override update or step) is reached through its object.
enum class RecordRule : uint8_t {
    Object,   // not an interval: the object steps itself
    Interval, // the interval clock here, the progress through the object's update
    MoveBy,
    MoveTo,
    Jump,
    Scale,
    Rotate,
    Fade,
    Tint,
    Ease,
    Sequence,
};

// The running state of an interval action. Records sit side by side in storage shared by every
// action manager and live as long as their action; the action object is a handle onto its record,
// and both the manager's frame loop and the object's own methods step it through the same functions
// (IntervalActions.cpp). A RepeatForever has none: a frame steps its inner action's record.
struct alignas(64) ActionRecord {
    // The interval clock.
    float elapsed = 0.f;
    float duration = 0.f;
    // Cached at start: a frame step multiplies instead of dividing.
    float inverseDuration = 0.f;
    bool advanced = false;
    // Set by actions made of parts once every part has ended, which ends them before their clock.
    bool partsDone = false;
    RecordRule rule = RecordRule::Object;
    Node* target = nullptr;
    Action* owner = nullptr;
    union {
        struct {
            float deltaX, deltaY, startX, startY, previousX, previousY;
        } move;
        struct {
            float startX, startY, endX, endY;
        } moveTo;
        struct {
            float deltaX, deltaY, startX, startY, previousX, previousY, height;
            int jumps;
        } jump;
        struct {
            float startX, startY, endX, endY;
        } scale;
        struct {
            float start, delta;
        } rotate;
        struct {
            uint8_t start, end;
        } fade;
        struct {
            uint8_t start[3], end[3];
        } tint;
        struct {
            // The running part: its timing within the sequence and its record (null when the part
            // keeps no record, which the sequence then steps through the object).
            float start, end, inverseLength;
            ActionRecord* part;
            uint32_t next;
            bool started, instant;
        } sequence;
        struct {
            ActionRecord* inner;
            // The easing curve and its rate or period (unused by the fixed curves).
            float (*curve)(float t, float parameter);
            float parameter;
        } ease;
    };

    ActionRecord() : move{} {}
};

static_assert(sizeof(ActionRecord) == 64, "a record is one cache line");

// Main thread only, as the actions themselves.
ActionRecord* acquireActionRecord(Action* owner);
void releaseActionRecord(ActionRecord* record);

// One frame step of the record's action (what its object's step does); true when it is done. With
// `repeats` the record is the inner action of a RepeatForever on `target` (which is never done).
bool stepRecord(ActionRecord& record, Node* target, bool repeats, float dt);

} // namespace engine
