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
    if (sequence->_parts.size() > std::numeric_limits<uint8_t>::max()) return false;
    for (const Sequence::Part& part : sequence->_parts) {
        if (part.kind == Sequence::PartKind::Other) return false;
    }
    return true;
}

bool MotionTracks::add(Action* root, Node* node, bool paused)
{
    if (!root || !node || !fits(*root, *node)) return false;
    const bool repeats = typeid(*root) == typeid(RepeatForever);
    Sequence* sequence = repeats ? static_cast<Sequence*>(static_cast<RepeatForever*>(root)->_inner)
                                 : static_cast<Sequence*>(root);

    // The objects must be running this one action on this node, each object once.
    if (root->_target != node || sequence->_target != node || root->_tracks || sequence->_tracks)
        return false;
    const auto& parts = sequence->_parts;
    if (sequence->_next > parts.size() || (sequence->_nextStarted && sequence->_next >= parts.size()))
        return false;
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
    track.partCount = static_cast<uint8_t>(parts.size());
    track.next = static_cast<uint8_t>(sequence->_next);
    track.flags = kLive;
    track.set(kPaused, paused);
    track.set(kRepeats, repeats);
    track.set(kPartRunning, sequence->_nextStarted);
    track.set(kAdvanced, sequence->_advanced);
    track.set(kPartsDone, sequence->_partsDone);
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
    if (track.has(kPartRunning)) {
        // The running part's data and its start, as the objects have them.
        const Part& part = _parts[track.firstPart + track.next];
        copyPart(track, part);
        const FiniteTimeAction* running = parts[track.next].action;
        if (part.kind == PartKind::MoveBy) {
            track.start = static_cast<const MoveBy*>(running)->_start;
            track.previous = static_cast<const MoveBy*>(running)->_previous;
        } else if (part.kind == PartKind::MoveTo) {
            track.start = static_cast<const MoveTo*>(running)->_start;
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
    if (!(dt > 0.f && stepShort(track, dt))) stepFull(track, index, dt);
    return !track.has(kRepeats) && ended(track);
}

void MotionTracks::stepAll(float dt, std::vector<Action*>& finished)
{
    Track* const tracks = _tracks.data();
    const unsigned count = static_cast<unsigned>(_tracks.size());
    const auto stepFullAt = [&](unsigned i) {
        stepFull(tracks[i], i, dt);
        if (!tracks[i].has(kRepeats) && ended(tracks[i])) finished.push_back(_objects[i].root);
    };
    if (!(dt > 0.f)) {
        // A frame with no time takes the full step.
        for (unsigned i = 0; i < count; ++i) {
            if ((tracks[i].flags & (kLive | kPaused)) == kLive) stepFullAt(i);
        }
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        // The nodes lie apart in memory; a removed track's node is null, and asking for null is
        // harmless.
        __builtin_prefetch(tracks[std::min(i + kPrefetchAhead, count - 1)].node, 1);
        Track& track = tracks[i];
        if ((track.flags & (kLive | kPaused)) != kLive) continue; // removed or paused
        if (!stepShort(track, dt)) stepFullAt(i);
    }
}

void MotionTracks::setPaused(const Action* root, bool paused)
{
    _tracks[root->_trackIndex].set(kPaused, paused);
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
        if (!_tracks[i].has(kLive)) continue;
        Track track = _tracks[i];
        const uint32_t first = static_cast<uint32_t>(_spareParts.size());
        _spareParts.insert(_spareParts.end(), _parts.begin() + track.firstPart,
                           _parts.begin() + track.firstPart + track.partCount);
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
    sequence->_advanced = track.has(kAdvanced);
    sequence->_next = track.next;
    sequence->_nextStarted = track.has(kPartRunning);
    sequence->_partsDone = track.has(kPartsDone);
    if (!track.has(kPartRunning)) return;
    FiniteTimeAction* running = sequence->_parts[track.next].action;
    switch (track.kind) {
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
    removeAt(index);
    trackLeft();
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
inline bool MotionTracks::stepShort(Track& track, float dt)
{
    if (!track.has(kPartRunning)) return false;
    const float elapsed = track.elapsed + dt;
    if (!(elapsed < track.limit)) return false;
    track.elapsed = elapsed;
    track.flags |= kAdvanced;
    const float now = (elapsed * track.inverseDuration) * track.duration;
    applyPart(track, clamp01((now - track.partStart) * track.partInverseLength));
    return true;
}

// The running part's update.
inline void MotionTracks::applyPart(Track& track, float progress)
{
    if (__builtin_expect(track.kind == PartKind::MoveBy, 1)) {
        // As MoveBy::update: whatever else moved the node since the last frame is kept.
        const Vec2 current = track.node->getPosition();
        const Vec2 start = track.start + (current - track.previous);
        const Vec2 next = start + track.value * progress;
        track.start = start;
        track.previous = next;
        track.node->setPositionFromAction(next);
    } else if (track.kind == PartKind::MoveTo) {
        track.node->setPositionFromAction(track.start.lerp(track.value, progress));
    }
}

bool MotionTracks::ended(const Track& track)
{
    return track.has(kPartsDone) || (track.has(kAdvanced) && track.elapsed + kEpsilon >= track.duration);
}

// Any other frame: ActionInterval::step of the sequence, then RepeatForever's restarts.
void MotionTracks::stepFull(Track& track, unsigned index, float dt)
{
    advanceClock(track, index, dt);
    if (!track.has(kRepeats)) return;
    for (int round = 0; round < kMaxRounds && ended(track); ++round) {
        const float overshoot = track.elapsed - track.duration;
        // Sequence::startWithTarget
        track.elapsed = 0.f;
        track.next = 0;
        track.set(kAdvanced, false);
        track.set(kPartRunning, false);
        track.set(kPartsDone, false);
        advanceClock(track, index, std::max(0.f, overshoot));
    }
}

void MotionTracks::advanceClock(Track& track, unsigned index, float dt)
{
    if (dt > 0.f) {
        track.elapsed += dt;
        track.set(kAdvanced, true);
    }
    const bool reachedEnd = track.has(kAdvanced) && track.elapsed + kEpsilon >= track.duration;
    updateSequence(track, index, reachedEnd ? 1.f : std::min(1.f, track.elapsed * track.inverseDuration));
}

// Sequence::update and runParts.
void MotionTracks::updateSequence(Track& track, unsigned index, float t)
{
    const float now = t >= 1.f ? track.duration : t * track.duration;
    const bool advanced = track.has(kAdvanced);
    while (track.next < track.partCount) {
        const Part& part = _parts[track.firstPart + track.next];
        if (!track.has(kPartRunning)) {
            startPart(track, index, part);
            track.set(kPartRunning, true);
        }
        if (!((t > 0.f || advanced) && (now + kEpsilon >= part.end || t >= 1.f))) {
            applyPart(track, clamp01((now - part.start) * part.inverseLength));
            return;
        }
        applyPart(track, 1.f);
        // The part's stop: it lets go of its target.
        _objects[index].sequence->_parts[track.next].action->_target = nullptr;
        track.set(kPartRunning, false);
        ++track.next;
        track.set(kPartsDone, track.next >= track.partCount);
    }
}

void MotionTracks::copyPart(Track& track, const Part& part)
{
    track.limit = part.limit;
    track.partStart = part.start;
    track.partInverseLength = part.inverseLength;
    track.value = part.value;
    track.kind = part.kind;
}

// What the part's startWithTarget does: its target and clock on the object, its start on the record.
void MotionTracks::startPart(Track& track, unsigned index, const Part& part)
{
    copyPart(track, part);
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
