#pragma once

#include <functional>
#include <string>
#include <vector>

#include "anim/ArmatureData.h"
#include "anim/Bone.h"
#include "base/Ref.h"

namespace engine {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// Plays an armature's movements: samples every animated bone per update and reports movement and
// frame events. Listeners may start another movement, stop, or remove the armature from its parent
// while being told; the rest of that update is then dropped.
class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    // The bone the event belongs to, the event's name, its key frame and the frame playback is on.
    using FrameEventCallback = std::function<void(Bone*, const std::string&, int, int)>;

    explicit ArmatureAnimation(Armature* armature);

    // `durationTo` blend frames and `loop` (0 once, positive loops) default to the movement's own
    // settings (-1). An unknown name or index logs and changes nothing.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Ends the movement where it stands; the pose stays.
    void stop();
    void pause();
    void resume();
    // Playing and not paused; false after stop and after a movement that does not loop completed.
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isComplete() const { return _complete; }
    const std::string& getCurrentMovementID() const;
    int getCurrentFrameIndex() const;
    size_t getMovementCount() const;

    void setSpeedScale(float scale) { _speedScale = scale; }
    float getSpeedScale() const { return _speedScale; }

    void setMovementEventCallFunc(MovementEventCallback callback) { _movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { _frameCallback = std::move(callback); }

    void update(float dt);

private:
    void startMovement(int index, int durationTo, int loop);
    void applyPose(double frame);
    void applyBlend(float t);
    // Reports the frame events in (from, to]; false when a listener replaced or stopped the movement.
    bool reportFrameEvents(double from, double to);
    bool reportMovementEvent(MovementEventType type);

    Armature* _armature; // owns this animation
    const MovementData* _movement = nullptr;
    bool _playing = false;
    bool _paused = false;
    bool _complete = false;
    bool _loop = false;
    bool _startPending = false;
    double _frame = 0.0;
    double _reportedUpTo = -1.0; // frame events up to here were reported
    double _blendFrames = 0.0;
    double _blendTotal = 0.0;
    float _speedScale = 1.f;
    unsigned _generation = 0; // bumped by every play and stop
    std::vector<Bone::Tween> _blendFrom;
    std::vector<int> _segment;    // per timeline: index of the key at or before the frame
    std::vector<int> _displayKey; // per timeline: last key whose display switch was applied
    std::vector<int> _restBones;  // bones the movement does not animate
    MovementEventCallback _movementCallback;
    FrameEventCallback _frameCallback;
};

} // namespace engine
