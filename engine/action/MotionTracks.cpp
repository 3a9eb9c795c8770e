#include "action/MotionTracks.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "action/IntervalActions.h"
#include "scene/Node.h"

namespace engine {

namespace {

// The same as the interval actions' clock tolerance.
constexpr float kEpsilon = 1e-5f;
// A long frame restarts a repeated sequence at most this many times, as RepeatForever does.
constexpr int kMaxRounds = 64;
// The short loop asks for the node this many tracks ahead.
constexpr unsigned kPrefetchAhead = 16;

// The actions' own clamp.
float clamp01(float t)
{
    return t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
}

} // namespace

// The owner removes every track while its objects are alive, before it goes.
MotionTracks::~MotionTracks() = default;

bool MotionTracks::fits(const Action& action, const Node& node)
{
    if (node.hasOwnSetPosition()) return false;
    const Sequence* sequence = nullptr;
    if (typeid(action) == typeid(RepeatForever)) {
        const ActionInterval* inner = static_cast<const RepeatForever&>(action)._inner;
        if (typeid(*inner) == typeid(Sequence)) sequence = static_cast<const Sequence*>(inner);
    } else if (typeid(action) == typeid(Sequence)) {
        sequence = static_cast<const Sequence*>(&action);
    }
    if (!sequence || sequence->_parts.empty() || !(sequence->_duration > 0.f)) return false;
    if (sequence->_parts.size() > std::numeric_limits<uint16_t>::max()) return false;
    for (const Sequence::Part& part : sequence->_parts) {
        if (part.kind == Sequence::PartKind::Other) return false;
    }
    return true;
}

bool MotionTracks::add(Action* root, Node* node, bool paused)
{
    if (!root || !node || !fits(*root, *node)) return false;
    const bool repeats = typeid(*root) == typeid(RepeatForever);
    Sequence* sequence =
        repeats ? static_cast<Sequence*>(static_cast<RepeatForever*>(root)->_inner) : static_cast<Sequence*>(root);

    // The objects must be running this one action on this node, each object once.
    if (root->_target != node || sequence->_target != node || root->_tracks || sequence->_tracks) return false;
    const auto& parts = sequence->_parts;
    if (sequence->_next > parts.size() || (sequence->_nextStarted && sequence->_next >= parts.size())) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const FiniteTimeAction* action = parts[i].action;
        if (action == root || action == sequence || action->_tracks) return false;
        for (size_t j = 0; j < i; ++j) {
            if (parts[j].action == action) return false;
        }
        const bool running = sequence->_nextStarted && i == sequence->_next;
        if (running && action->_target != node) return false;
    }

    Track track{};
    track.node = node;
    track.elapsed = sequence->_elapsed;
    track.duration = sequence->_duration;
    track.inverseDuration = sequence->_inverseDuration;
    track.firstPart = static_cast<uint32_t>(_parts.size());
    track.partCount = static_cast<uint16_t>(parts.size());
    track.next = static_cast<uint16_t>(sequence->_next);
    track.advanced = sequence->_advanced;
    track.nextStarted = sequence->_nextStarted;
    track.partsDone = sequence->_partsDone;
    track.flags = static_cast<uint8_t>(kLive | (paused ? kPaused : 0) | (repeats ? kRepeats : 0));
    for (const Sequence::Part& part : parts) {
        Part copy{part.start, part.end, part.inverseLength, 0.f, Vec2(), PartKind::Delay};
        copy.limit = limitOf(copy, track.duration, track.inverseDuration);
        if (part.kind == Sequence::PartKind::MoveBy) {
            copy.kind = PartKind::MoveBy;
            copy.value = static_cast<const MoveBy*>(part.action)->_delta;
        } else if (part.kind == Sequence::PartKind::MoveTo) {
            copy.kind = PartKind::MoveTo;
            copy.value = static_cast<const MoveTo*>(part.action)->_end;
        }
        _parts.push_back(copy);
    }
    track.running = track.firstPart + track.next;
    if (track.nextStarted) {
        const Sequence::Part& running = parts[track.next];
        if (running.kind == Sequence::PartKind::MoveBy) {
            const auto* move = static_cast<const MoveBy*>(running.action);
            track.start = move->_start;
            track.previous = move->_previous;
        } else if (running.kind == Sequence::PartKind::MoveTo) {
            track.start = static_cast<const MoveTo*>(running.action)->_start;
        }
    }
    _tracks.push_back(track);
    _objects.push_back(Objects{root, sequence});
    link(static_cast<unsigned>(_tracks.size() - 1));
    return true;
}

bool MotionTracks::holds(const Action* root) const
{
    return root && root->_tracks == this && _objects[root->_trackIndex].root == root;
}

bool MotionTracks::step(const Action* root, float dt)
{
    const unsigned index = root->_trackIndex;
    Track& track = _tracks[index];
    if (!(dt > 0.f && stepShort(track, _parts.data(), dt))) stepFull(track, index, dt);
    return !(track.flags & kRepeats) && ended(track);
}

void MotionTracks::stepAll(float dt, std::vector<Action*>& finished)
{
    Track* const tracks = _tracks.data();
    const Part* const parts = _parts.data();
    const unsigned count = static_cast<unsigned>(_tracks.size());
    const bool moving = dt > 0.f; // a frame with no time takes the full step
    for (unsigned i = 0; i < count; ++i) {
        // The nodes lie apart in memory; a removed track's node is null, and asking for null is
        // harmless.
        if (i + kPrefetchAhead < count) __builtin_prefetch(tracks[i + kPrefetchAhead].node, 1);
        Track& track = tracks[i];
        if (track.flags != kLive && track.flags != (kLive | kRepeats)) continue; // removed or paused
        if (moving && stepShort(track, parts, dt)) continue;
        stepFull(track, i, dt);
        if (!(track.flags & kRepeats) && ended(track)) finished.push_back(_objects[i].root);
    }
}

void MotionTracks::setPaused(const Action* root, bool paused)
{
    uint8_t& flags = _tracks[root->_trackIndex].flags;
    flags = static_cast<uint8_t>(paused ? flags | kPaused : flags & ~kPaused);
}

void MotionTracks::remove(const Action* root)
{
    removeAt(root->_trackIndex);
}

void MotionTracks::compactIfSparse()
{
    if (_removed == 0 || _removed < _tracks.size() / 2) return;
    // Order is kept: two tracks on one node step in the order their actions were added.
    _spareParts.clear();
    unsigned kept = 0;
    for (unsigned i = 0; i < _tracks.size(); ++i) {
        if (!(_tracks[i].flags & kLive)) continue;
        Track track = _tracks[i];
        const uint32_t first = static_cast<uint32_t>(_spareParts.size());
        _spareParts.insert(_spareParts.end(), _parts.begin() + track.firstPart,
                           _parts.begin() + track.firstPart + track.partCount);
        track.running = first + track.next;
        track.firstPart = first;
        _tracks[kept] = track;
        _objects[kept] = _objects[i];
        if (kept != i) link(kept);
        ++kept;
    }
    _tracks.resize(kept);
    _objects.resize(kept);
    _parts.swap(_spareParts);
    _removed = 0;
}

// ---- the objects' side ----

void MotionTracks::sync(unsigned index) const
{
    const Track& track = _tracks[index];
    Sequence* sequence = _objects[index].sequence;
    sequence->_elapsed = track.elapsed;
    sequence->_advanced = track.advanced;
    sequence->_next = track.next;
    sequence->_nextStarted = track.nextStarted;
    sequence->_partsDone = track.partsDone;
    if (!track.nextStarted) return;
    FiniteTimeAction* running = sequence->_parts[track.next].action;
    switch (_parts[track.running].kind) {
    case PartKind::MoveBy:
        static_cast<MoveBy*>(running)->_start = track.start;
        static_cast<MoveBy*>(running)->_previous = track.previous;
        break;
    case PartKind::MoveTo:
        static_cast<MoveTo*>(running)->_start = track.start;
        break;
    case PartKind::Delay:
        break;
    }
}

void MotionTracks::leave(unsigned index)
{
    Action* root = _objects[index].root;
    Node* node = _tracks[index].node;
    removeAt(index);
    trackLeft(root, node);
}

void MotionTracks::link(unsigned index) const
{
    const Objects& objects = _objects[index];
    for (Action* action : {objects.root, static_cast<Action*>(objects.sequence)}) {
        action->_tracks = const_cast<MotionTracks*>(this);
        action->_trackIndex = index;
    }
    for (const Sequence::Part& part : objects.sequence->_parts) {
        part.action->_tracks = const_cast<MotionTracks*>(this);
        part.action->_trackIndex = index;
    }
}

void MotionTracks::unlink(unsigned index) const
{
    const Objects& objects = _objects[index];
    objects.root->_tracks = nullptr;
    objects.sequence->_tracks = nullptr;
    for (const Sequence::Part& part : objects.sequence->_parts) part.action->_tracks = nullptr;
}

void MotionTracks::removeAt(unsigned index)
{
    sync(index);
    unlink(index);
    _tracks[index].flags = 0;
    _tracks[index].node = nullptr;
    _objects[index] = Objects{nullptr, nullptr};
    ++_removed;
}

// ---- stepping: the sequence's and its parts' own decisions, on the record ----

// The smallest time t on the sequence's clock (once it has advanced) for which Sequence::stepRunningPart
// would decline the frame: the sequence's clock reaches its end, or the part ends. Each test only
// flips from false to true as the clock grows (every rounding step keeps order), so the first such
// float is found by halving the range of float bit patterns.
float MotionTracks::limitOf(const Part& part, float duration, float inverseDuration)
{
    const auto declines = [&](float elapsed) {
        if (elapsed + kEpsilon >= duration) return true;
        const float t = std::min(1.f, elapsed * inverseDuration);
        const float now = t >= 1.f ? duration : t * duration;
        return now + kEpsilon >= part.end || t >= 1.f;
    };
    const auto asFloat = [](uint32_t bits) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    uint32_t low = 0, high = 0x7f800000u; // 0 and infinity, which always declines
    if (declines(0.f)) return 0.f;
    while (high - low > 1) {
        const uint32_t middle = low + (high - low) / 2;
        if (declines(asFloat(middle)))
            high = middle;
        else
            low = middle;
    }
    return asFloat(high);
}

// The common frame, in which the running part goes on: the same decisions and arithmetic as
// Sequence::stepRunningPart with a delta above 0, the decision read off the part's limit.
inline bool MotionTracks::stepShort(Track& track, const Part* parts, float dt)
{
    if (!track.nextStarted) return false;
    const Part& part = parts[track.running];
    const float elapsed = track.elapsed + dt;
    if (!(elapsed < part.limit)) return false;
    track.elapsed = elapsed;
    track.advanced = true;
    const float now = (elapsed * track.inverseDuration) * track.duration;
    applyPart(track, part, clamp01((now - part.start) * part.inverseLength));
    return true;
}

inline void MotionTracks::applyPart(Track& track, const Part& part, float progress)
{
    switch (part.kind) {
    case PartKind::MoveBy: {
        // As MoveBy::update: whatever else moved the node since the last frame is kept.
        const Vec2 current = track.node->getPosition();
        track.start += current - track.previous;
        const Vec2 next = track.start + part.value * progress;
        track.node->setPositionFromAction(next);
        track.previous = next;
        break;
    }
    case PartKind::MoveTo:
        track.node->setPositionFromAction(track.start.lerp(part.value, progress));
        break;
    case PartKind::Delay:
        break;
    }
}

bool MotionTracks::ended(const Track& track) const
{
    return track.partsDone || (track.advanced && track.elapsed + kEpsilon >= track.duration);
}

// Any other frame: ActionInterval::step of the sequence, then RepeatForever's restarts.
void MotionTracks::stepFull(Track& track, unsigned index, float dt)
{
    advanceClock(track, index, dt);
    if (!(track.flags & kRepeats)) return;
    for (int round = 0; round < kMaxRounds && ended(track); ++round) {
        const float overshoot = track.elapsed - track.duration;
        // Sequence::startWithTarget
        track.elapsed = 0.f;
        track.advanced = false;
        track.next = 0;
        track.nextStarted = false;
        track.partsDone = false;
        advanceClock(track, index, std::max(0.f, overshoot));
    }
}

void MotionTracks::advanceClock(Track& track, unsigned index, float dt)
{
    if (dt > 0.f) {
        track.elapsed += dt;
        track.advanced = true;
    }
    const bool reachedEnd = track.advanced && track.elapsed + kEpsilon >= track.duration;
    updateSequence(track, index, reachedEnd ? 1.f : std::min(1.f, track.elapsed * track.inverseDuration));
}

// Sequence::update and runParts.
void MotionTracks::updateSequence(Track& track, unsigned index, float t)
{
    const float now = t >= 1.f ? track.duration : t * track.duration;
    const Part* const parts = &_parts[track.firstPart];
    const auto partEnds = [&](const Part& part) {
        return (t > 0.f || track.advanced) && (now + kEpsilon >= part.end || t >= 1.f);
    };
    while (track.next < track.partCount) {
        const Part& part = parts[track.next];
        if (!track.nextStarted) {
            track.running = track.firstPart + track.next;
            startPart(track, index, part);
            track.nextStarted = true;
        }
        if (!partEnds(part)) {
            applyPart(track, part, clamp01((now - part.start) * part.inverseLength));
            return;
        }
        applyPart(track, part, 1.f);
        // The part's stop: it lets go of its target.
        _objects[index].sequence->_parts[track.next].action->_target = nullptr;
        track.nextStarted = false;
        ++track.next;
        track.partsDone = track.next >= track.partCount;
    }
}

// What the part's startWithTarget does: its target and clock on the object, its start on the record.
void MotionTracks::startPart(Track& track, unsigned index, const Part& part)
{
    auto* action = static_cast<ActionInterval*>(_objects[index].sequence->_parts[track.next].action);
    action->_originalTarget = track.node;
    action->_target = track.node;
    action->_elapsed = 0.f;
    action->_advanced = false;
    action->_inverseDuration = action->_duration > 0.f ? 1.f / action->_duration : 0.f;
    switch (part.kind) {
    case PartKind::MoveBy:
        track.start = track.previous = track.node->getPosition();
        break;
    case PartKind::MoveTo:
        track.start = track.node->getPosition();
        break;
    case PartKind::Delay:
        break;
    }
}

} // namespace engine
