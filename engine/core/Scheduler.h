#pragma once

#include <climits>
#include <functional>
#include <string>

namespace engine {

// Per-target timers. A target is any object address (usually a Node); callbacks are keyed by a
// string per target. Updating, adding and removing timers from inside a callback is safe.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    using UpdateCallback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    // Update priority of the engine's own per-frame work (the action manager); it runs before every
    // other update and survives unscheduleAll.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every `interval` seconds (0 = every frame), `repeat` + 1 times in all (or
    // forever), the first time after `delay` (or after `interval` when there is no delay). Interval
    // timers keep the remainder, so they do not drift. Scheduling an existing key again replaces its
    // callback and restarts it with the new interval, repeat and delay. A new target starts paused
    // when `paused` is set (nodes that are not on stage).
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update callbacks, called before the timers, lower priority first.
    void scheduleUpdate(UpdateCallback callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale);
    float getTimeScale() const;

    // Drops every timer and update of `target` in every scheduler; nodes call it when they are
    // destroyed, so a node freed without cleanup leaves no callback behind.
    static void forgetTarget(void* target);

    // Advances every timer; called once per frame by the director.
    void update(float dt);

private:
    struct Impl;
    Impl* _impl;
};

} // namespace engine
