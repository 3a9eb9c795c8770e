/*
 * Turns elapsed time into bone poses and listener calls. Starting a movement resets the playback
 * state and shows its first pose, or begins a blend from the current one. Each update then reports
 * a pending START, finishes the blend, advances the frame, poses the bones and only then reports
 * the frame events passed, so those listeners see the bones where playback stands. Every play and
 * stop bumps _generation; the reports compare it before and after a listener runs, so an update
 * ends as soon as a listener has changed the movement.
 */
#include "anim/ArmatureAnimation.h"

#include <cmath>

#include "anim/Armature.h"
#include "base/Log.h"

namespace engine {

namespace {

// Frames are counted in floating point; a step of exactly one frame must land on the frame.
constexpr double kFrameEpsilon = 1e-3;

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

Bone::Tween tweenOf(const BoneKeyFrame& key)
{
    Bone::Tween t;
    t.x = key.x;
    t.y = key.y;
    t.rotation = key.rotation;
    t.scaleX = key.scaleX;
    t.scaleY = key.scaleY;
    t.opacity = key.opacity;
    return t;
}

Bone::Tween mix(const Bone::Tween& a, const Bone::Tween& b, float t)
{
    Bone::Tween r;
    r.x = lerp(a.x, b.x, t);
    r.y = lerp(a.y, b.y, t);
    // Rotation is mixed as a plain number: from 350 to 10 degrees it turns back through 180, not
    // across 360.
    r.rotation = lerp(a.rotation, b.rotation, t);
    r.scaleX = lerp(a.scaleX, b.scaleX, t);
    r.scaleY = lerp(a.scaleY, b.scaleY, t);
    r.opacity = lerp(a.opacity, b.opacity, t);
    return r;
}

// Index of the last key at or before `frame` (0 before the first key), starting the search at `hint`.
int findSegment(const std::vector<BoneKeyFrame>& keys, double frame, int hint)
{
    int i = hint >= 0 && hint < static_cast<int>(keys.size()) ? hint : 0;
    // Playback has gone back past the hinted key, as after a loop, so the search restarts at the
    // first.
    if (keys[i].frame > frame + kFrameEpsilon) i = 0;
    while (i + 1 < static_cast<int>(keys.size()) && keys[i + 1].frame <= frame + kFrameEpsilon) ++i;
    return i;
}

Bone::Tween sample(const std::vector<BoneKeyFrame>& keys, int segment, double frame)
{
    const BoneKeyFrame& key = keys[segment];
    if (segment + 1 >= static_cast<int>(keys.size()) || !key.tween || frame <= key.frame) return tweenOf(key);
    const BoneKeyFrame& next = keys[segment + 1];
    // Keys at frames 10 and 20 with x 0 and 50 give t 0.5 and x 25 at frame 15.
    const float t = static_cast<float>((frame - key.frame) / (next.frame - key.frame));
    return mix(tweenOf(key), tweenOf(next), t);
}

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature* armature) : _armature(armature)
{
}

const std::string& ArmatureAnimation::getCurrentMovementID() const
{
    static const std::string none;
    return _movement ? _movement->name : none;
}

int ArmatureAnimation::getCurrentFrameIndex() const
{
    return static_cast<int>(std::floor(_frame + kFrameEpsilon));
}

size_t ArmatureAnimation::getMovementCount() const
{
    return _armature->getArmatureData().movements.size();
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop)
{
    const ArmatureData& data = _armature->getArmatureData();
    const int index = data.movementIndex(movementName);
    if (index < 0) {
        ENGINE_LOG_ERROR("Armature '%s': no movement named '%s'", data.name.c_str(), movementName.c_str());
        return;
    }
    startMovement(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop)
{
    const ArmatureData& data = _armature->getArmatureData();
    if (index < 0 || index >= static_cast<int>(data.movements.size())) {
        ENGINE_LOG_ERROR("Armature '%s': no movement with index %d (%zu movements)", data.name.c_str(), index,
                         data.movements.size());
        return;
    }
    startMovement(index, durationTo, loop);
}

void ArmatureAnimation::startMovement(int index, int durationTo, int loop)
{
    const ArmatureData& data = _armature->getArmatureData();
    const bool hadPose = _movement != nullptr;
    // Points into the record the armature shares, so it stays valid even when the export file is
    // forgotten.
    _movement = &data.movements[index];
    ++_generation;
    _playing = true;
    _paused = false;
    _complete = false;
    // START waits for the next update, so play itself calls no listener.
    _startPending = true;
    _loop = loop < 0 ? _movement->loop : loop > 0;
    _frame = 0.0;
    // Below frame 0, so that events on frame 0 fall inside the first reported range.
    _reportedUpTo = -1.0;
    _segment.assign(_movement->timelines.size(), 0);
    _displayKey.assign(_movement->timelines.size(), -1);
    std::vector<bool> animated(data.bones.size(), false);
    for (const BoneTimeline& timeline : _movement->timelines) animated[timeline.boneIndex] = true;
    _restBones.clear();
    for (size_t i = 0; i < animated.size(); ++i)
        if (!animated[i]) _restBones.push_back(static_cast<int>(i));

    const int blend = durationTo < 0 ? _movement->durationTo : durationTo;
    // The first movement has no earlier one to blend from and begins at once, whatever durationTo
    // says.
    _blendTotal = hadPose ? blend : 0;
    _blendFrames = 0.0;
    if (_blendTotal > 0) {
        const auto& bones = _armature->getBones();
        _blendFrom.resize(bones.size());
        for (size_t i = 0; i < bones.size(); ++i) _blendFrom[i] = bones[i]->getTween();
        applyBlend(0.f);
    } else {
        applyPose(0.0);
    }
    _armature->updateBoneTransforms();
}

void ArmatureAnimation::stop()
{
    // Makes an update that is calling a listener right now drop the rest. _movement stays set, so
    // a later play can blend from this pose.
    ++_generation;
    _playing = false;
    _paused = false;
    _startPending = false;
}

void ArmatureAnimation::pause()
{
    _paused = true;
}

void ArmatureAnimation::resume()
{
    _paused = false;
}

void ArmatureAnimation::applyPose(double frame)
{
    const auto& bones = _armature->getBones();
    for (size_t t = 0; t < _movement->timelines.size(); ++t) {
        const BoneTimeline& timeline = _movement->timelines[t];
        Bone* bone = bones[timeline.boneIndex];
        const int segment = findSegment(timeline.keys, frame, _segment[t]);
        _segment[t] = segment;
        bone->setTween(sample(timeline.keys, segment, frame));

        // The display switches when playback reaches a key that names one.
        if (timeline.keys[0].frame > frame + kFrameEpsilon) continue;
        // Walks back over keys that keep the display: with displays 1, KEEP_DISPLAY, KEEP_DISPLAY
        // and segment 2 it ends at key 0. Remembering that key in _displayKey applies the switch
        // once, so a display set by other code stands until playback reaches another key that
        // names one.
        int displayKey = segment;
        while (displayKey >= 0 && timeline.keys[displayKey].display == BoneKeyFrame::KEEP_DISPLAY)
            --displayKey;
        if (displayKey >= 0 && displayKey != _displayKey[t]) {
            _displayKey[t] = displayKey;
            bone->changeDisplayWithIndex(timeline.keys[displayKey].display, false);
        }
    }
    // Bones without a timeline go back to the default Tween; otherwise they would keep the last
    // movement's values.
    for (int i : _restBones) bones[i]->setTween(Bone::Tween());
}

void ArmatureAnimation::applyBlend(float t)
{
    const auto& bones = _armature->getBones();
    // Blends toward each timeline's first key, and toward the default Tween for bones without one.
    // Displays are left alone until the blend is over.
    std::vector<Bone::Tween> target(bones.size());
    for (const BoneTimeline& timeline : _movement->timelines)
        target[timeline.boneIndex] = sample(timeline.keys, 0, timeline.keys[0].frame);
    for (size_t i = 0; i < bones.size(); ++i) bones[i]->setTween(mix(_blendFrom[i], target[i], t));
}

bool ArmatureAnimation::reportFrameEvents(double from, double to)
{
    const unsigned generation = _generation;
    for (const FrameEventData& event : _movement->events) {
        // The epsilon keeps the range open at from and closed at to even when the count is
        // slightly off, so an event on the boundary of two updates is reported once.
        if (event.frame <= from + kFrameEpsilon) continue;
        if (event.frame > to + kFrameEpsilon) break;
        if (!_frameCallback) continue;
        Bone* bone = _armature->getBones()[event.boneIndex];
        const std::string name = event.name;
        _frameCallback(bone, name, event.frame, static_cast<int>(std::floor(to + kFrameEpsilon)));
        if (generation != _generation) return false;
    }
    return true;
}

bool ArmatureAnimation::reportMovementEvent(MovementEventType type)
{
    if (!_movementCallback) return true;
    const unsigned generation = _generation;
    const std::string id = _movement->name;
    // Copied: the listener may replace itself.
    MovementEventCallback callback = _movementCallback;
    callback(_armature, type, id);
    return generation == _generation;
}

void ArmatureAnimation::update(float dt)
{
    if (!_playing || _paused || !_movement) return;
    // A listener may take the armature off the tree; keep it alive until this update is over.
    _armature->retain();
    struct Release {
        Armature* armature;
        ~Release() { armature->release(); }
    } release{_armature};

    double advance = static_cast<double>(dt) * static_cast<double>(_armature->getArmatureData().frameRate) *
                     static_cast<double>(_speedScale);
    // Playback does not run backwards: a negative time step or speed scale holds the frame.
    if (advance < 0.0) advance = 0.0;
    if (_startPending) {
        _startPending = false;
        if (!reportMovementEvent(MovementEventType::START)) return;
    }

    if (_blendFrames < _blendTotal) {
        _blendFrames += advance;
        if (_blendFrames + kFrameEpsilon < _blendTotal) {
            applyBlend(static_cast<float>(_blendFrames / _blendTotal));
            _armature->updateBoneTransforms();
            return;
        }
        // Time left over after the blend goes into the movement: 4 of 5 blend frames plus an
        // advance of 3 starts it at frame 2.
        advance = std::max(0.0, _blendFrames - _blendTotal);
        _blendFrames = _blendTotal;
    }

    const double duration = _movement->duration;
    double to = _frame + advance;
    if (to + kFrameEpsilon < duration) {
        _frame = to;
        applyPose(_frame);
        _armature->updateBoneTransforms();
        const double from = _reportedUpTo;
        // Stored before a listener runs: a play from a listener resets it to -1, and writing it
        // afterwards would lose the new movement's first events.
        _reportedUpTo = to;
        reportFrameEvents(from, to);
        return;
    }

    if (!_loop) {
        _frame = duration;
        applyPose(_frame);
        _armature->updateBoneTransforms();
        const double from = _reportedUpTo;
        _reportedUpTo = duration;
        if (!reportFrameEvents(from, duration)) return;
        // Settled before COMPLETE is reported, so a listener that plays the next movement is not
        // overruled.
        _playing = false;
        _complete = true;
        reportMovementEvent(MovementEventType::COMPLETE);
        return;
    }

    // Looping: show where playback ends up, then tell what it passed on the way, in order.
    double end = std::fmod(to, duration);
    if (end + kFrameEpsilon >= duration || end < kFrameEpsilon) end = 0.0;
    _frame = end;
    // Forgets the switches of the finished pass, so the new one applies its own even where the key
    // index is the same.
    _displayKey.assign(_displayKey.size(), -1);
    applyPose(_frame);
    _armature->updateBoneTransforms();
    double from = _reportedUpTo;
    // Each turn closes one pass. At frame 8 of 10 an advance of 5 makes to 13: events in (8, 10]
    // are reported, then LOOP_COMPLETE, then to becomes 3 and from -1, which leaves the events up
    // to frame 3 for the call after the loop.
    while (to + kFrameEpsilon >= duration) {
        if (!reportFrameEvents(from, duration)) return;
        if (!reportMovementEvent(MovementEventType::LOOP_COMPLETE)) return;
        to -= duration;
        from = -1.0;
        if (to < kFrameEpsilon) to = 0.0;
    }
    _reportedUpTo = to;
    reportFrameEvents(from, to);
}

} // namespace engine
