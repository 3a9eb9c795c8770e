/*
 * Drives callbacks from one update() per frame: first the per-frame updates in priority order,
 * then the timers, target by target. A map finds a target's entry, while the vectors fix the
 * calling order. While a pass runs, `updating` is set and removal only marks objects; compact()
 * frees them, merges new updates and drops empty targets once the loops are done. Outside a pass
 * removal takes effect at once and may free the entry, so callers must look it up again. Work
 * scheduled during a pass first runs in the next one.
 */
#include "core/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/Log.h"

namespace engine {

namespace {

// Sums of fixed steps are not exact in float: 30 steps of 1/60 may land a hair under 0.5.
constexpr float kTimeEpsilon = 1e-5f;
// A frame far longer than the interval fires the timer at most this many times; the rest is dropped
// so that coming back from a long stall does not replay minutes of timers at once.
constexpr int kMaxCatchUpCalls = 64;

struct TargetEntry;

// Lists the living schedulers so that forgetTarget can reach them all. The list is built on first
// use, before the first Scheduler constructor finishes, so it outlives a Scheduler with static
// storage.
std::vector<Scheduler*>& liveSchedulers()
{
    static std::vector<Scheduler*> schedulers;
    return schedulers;
}

// One keyed callback of a target. Objects are reused through `freeTimers`, so schedule() has to
// set the key and the timing fields anew.
struct Timer {
    std::string key;
    Scheduler::Callback callback;
    // Set when the timer is rescheduled from inside its own call; swapped in once the call returns.
    Scheduler::Callback pendingCallback;
    bool hasPendingCallback = false;
    float interval = 0.f;
    float delay = 0.f;
    // Time since the last call, or since scheduling while the delay runs. The remainder carries
    // over from call to call.
    float elapsed = 0.f;
    unsigned repeat = 0;
    unsigned timesExecuted = 0;
    bool waitingForDelay = false;
    bool forever = false;
    // A marked timer may stay in its list until compact(), but findTimer no longer returns it.
    bool removed = false;
    // True while the callback runs. Assigning to `callback` then would destroy the function being
    // executed.
    bool executing = false;
    unsigned createdInPass = 0;
    // Bumped by every schedule of the key, so a call can tell it was rescheduled from inside.
    unsigned generation = 0;
};

// Owned by `updates` or `pendingUpdates`, not by the target: TargetEntry::update is a plain link
// that is cleared on removal.
struct UpdateEntry {
    TargetEntry* owner = nullptr;
    Scheduler::UpdateCallback callback;
    int priority = 0;
    unsigned order = 0;
    bool removed = false;
    unsigned createdInPass = 0;
};

// Exists while the target has a timer or an update, and owns the timers in its list.
struct TargetEntry {
    void* target = nullptr;
    bool paused = false;
    bool dead = false;
    std::vector<Timer*> timers;
    UpdateEntry* update = nullptr;
};

} // namespace

struct Scheduler::Impl {
    std::unordered_map<const void*, TargetEntry*> byTarget;
    // Insertion order, so timers of different targets fire in the order they were first scheduled.
    std::vector<TargetEntry*> targets;
    // Sorted by (priority, order of scheduling).
    std::vector<UpdateEntry*> updates;
    // Scheduled during a pass; merged in order once the pass is over.
    std::vector<UpdateEntry*> pendingUpdates;
    // Spent timers kept for reuse, so that short timers do not cost an allocation each.
    std::vector<Timer*> freeTimers;
    float timeScale = 1.f;
    // Stamp for createdInPass. A timer scheduled before the first frame gets 1 and update() raises
    // the pass to 2, so it runs; one scheduled within pass 2 gets 2 and waits for pass 3.
    unsigned pass = 1;
    unsigned updateOrder = 0;
    bool updating = false;
    // Something was removed during the pass; compact once it is over.
    bool needsCompaction = false;

    // Updates are deleted through their two lists and not through the entries, because a removed
    // update has lost the link from its entry but may still be in a list.
    ~Impl()
    {
        for (TargetEntry* entry : targets) {
            for (Timer* timer : entry->timers) delete timer;
            delete entry;
        }
        for (UpdateEntry* update : updates) delete update;
        for (UpdateEntry* update : pendingUpdates) delete update;
        for (Timer* timer : freeTimers) delete timer;
    }

    TargetEntry* find(const void* target) const
    {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // `paused` counts only for a new entry; an existing target keeps the state it has.
    TargetEntry* findOrCreate(void* target, bool paused)
    {
        if (TargetEntry* entry = find(target)) return entry;
        auto* entry = new TargetEntry();
        entry->target = target;
        entry->paused = paused;
        byTarget.emplace(target, entry);
        targets.push_back(entry);
        return entry;
    }

    static Timer* findTimer(const TargetEntry* entry, const std::string& key)
    {
        for (Timer* timer : entry->timers) {
            if (!timer->removed && timer->key == key) return timer;
        }
        return nullptr;
    }

    Timer* newTimer()
    {
        if (freeTimers.empty()) return new Timer();
        Timer* timer = freeTimers.back();
        freeTimers.pop_back();
        return timer;
    }

    // Clearing the callbacks releases what they captured now rather than at the next reuse.
    // `generation` is not reset, it just keeps counting.
    void recycle(Timer* timer)
    {
        timer->callback = nullptr;
        timer->pendingCallback = nullptr;
        timer->hasPendingCallback = false;
        timer->removed = false;
        timer->executing = false;
        freeTimers.push_back(timer);
    }

    // During a pass the timer is only marked, since advance() and the loops in update() still use
    // it and its index. Otherwise it is recycled, and the entry is freed too if nothing else is
    // left in it, so the caller must not touch `entry` afterwards.
    void removeTimer(TargetEntry* entry, Timer* timer)
    {
        timer->removed = true;
        if (updating || timer->executing) {
            needsCompaction = true;
            return;
        }
        entry->timers.erase(std::find(entry->timers.begin(), entry->timers.end(), timer));
        recycle(timer);
        dropIfEmpty(entry);
    }

    void removeUpdate(TargetEntry* entry)
    {
        UpdateEntry* update = entry->update;
        if (!update) return;
        // Unlinked before anything else, so that scheduleUpdate can attach a new update to the
        // entry while the old one still waits in its list to be freed.
        entry->update = nullptr;
        update->removed = true;
        if (updating) {
            needsCompaction = true;
            return;
        }
        updates.erase(std::find(updates.begin(), updates.end(), update));
        delete update;
        dropIfEmpty(entry);
    }

    void dropIfEmpty(TargetEntry* entry)
    {
        if (!entry->timers.empty() || entry->update) return;
        // The map goes first, while the entry can still supply its key.
        byTarget.erase(entry->target);
        entry->dead = true;
        if (updating) {
            needsCompaction = true;
            return;
        }
        targets.erase(std::find(targets.begin(), targets.end(), entry));
        delete entry;
    }

    void compact()
    {
        needsCompaction = false;
        auto deadUpdate = [](UpdateEntry* update) {
            if (!update->removed) return false;
            delete update;
            return true;
        };
        updates.erase(std::remove_if(updates.begin(), updates.end(), deadUpdate), updates.end());
        for (UpdateEntry* update : pendingUpdates) {
            // An update scheduled and removed within the same pass never reached `updates`, so it
            // is freed here.
            if (update->removed) {
                delete update;
                continue;
            }
            insertUpdate(update);
        }
        pendingUpdates.clear();
        for (TargetEntry* entry : targets) {
            auto& timers = entry->timers;
            // A partition and not remove_if: the dead timers must still be intact behind the live
            // ones to be recycled. It is stable so that the live ones keep their firing order.
            auto firstDead = std::stable_partition(timers.begin(), timers.end(),
                                                   [](const Timer* timer) { return !timer->removed; });
            for (auto it = firstDead; it != timers.end(); ++it) recycle(*it);
            timers.erase(firstDead, timers.end());
            if (!entry->dead && timers.empty() && !entry->update) {
                byTarget.erase(entry->target);
                entry->dead = true;
            }
        }
        auto deadTarget = [](TargetEntry* entry) {
            if (!entry->dead) return false;
            delete entry;
            return true;
        };
        targets.erase(std::remove_if(targets.begin(), targets.end(), deadTarget), targets.end());
    }

    void insertUpdate(UpdateEntry* update)
    {
        // upper_bound lands after equal priorities, so updates of one priority run in the order
        // they were scheduled: adding a 0 to priorities -1, 0, 5 puts it between the old 0 and the
        // 5.
        auto at = std::upper_bound(
            updates.begin(), updates.end(), update,
            [](const UpdateEntry* a, const UpdateEntry* b) { return a->priority < b->priority; });
        updates.insert(at, update);
    }

    // Returns false when the call unscheduled or rescheduled the timer.
    bool fire(Timer* timer, float dt)
    {
        // Rescheduling inside the call keeps this timer but raises its generation; unscheduling
        // marks it, and a later schedule of the key then makes another timer. In both cases the
        // caller must leave the counters alone, as they were restarted or no longer count.
        const unsigned generation = timer->generation;
        timer->executing = true;
        timer->callback(dt);
        timer->executing = false;
        if (timer->hasPendingCallback) {
            timer->callback = std::move(timer->pendingCallback);
            timer->pendingCallback = nullptr;
            timer->hasPendingCallback = false;
        }
        return !timer->removed && timer->generation == generation;
    }

    // Returns false once the timer has made its last call.
    bool countCall(Timer* timer)
    {
        // With repeat = 2 the counts 1 and 2 pass and 3 fails, which makes three calls; repeat = 0
        // makes one.
        ++timer->timesExecuted;
        return timer->forever || timer->timesExecuted <= timer->repeat;
    }

    // Adds the frame time and makes the calls it covers. With delay 1, interval 0.5 and 1.6 s
    // elapsed, one call for the delay leaves 0.6 and one for the interval leaves about 0.1 for
    // later frames. The return after a false fire() matters: the callback has restarted or removed
    // this timer, and going on would spoil its new state.
    void advance(TargetEntry* entry, Timer* timer, float dt)
    {
        timer->elapsed += dt;
        if (timer->waitingForDelay) {
            if (timer->elapsed + kTimeEpsilon < timer->delay) return;
            // The epsilon lets a call come a hair early, which would leave a tiny negative
            // remainder; it is clamped to zero.
            timer->elapsed = std::max(0.f, timer->elapsed - timer->delay);
            timer->waitingForDelay = false;
            if (!fire(timer, timer->delay)) return;
            if (!countCall(timer)) {
                removeTimer(entry, timer);
                return;
            }
            // With no interval, the next call is next frame, not this one.
            if (timer->interval <= 0.f) {
                timer->elapsed = 0.f;
                return;
            }
        }
        if (timer->interval <= 0.f) {
            timer->elapsed = 0.f;
            // A timer without interval receives the scaled frame time, while an interval timer
            // receives its interval, however long the frame was.
            if (fire(timer, dt) && !countCall(timer)) removeTimer(entry, timer);
            return;
        }
        for (int calls = 0; timer->elapsed + kTimeEpsilon >= timer->interval; ++calls) {
            // An interval of 0.01 and a frame of 2 s would mean 200 calls; after 64 the remaining
            // time is discarded and a new interval begins.
            if (calls == kMaxCatchUpCalls) {
                timer->elapsed = 0.f;
                break;
            }
            timer->elapsed = std::max(0.f, timer->elapsed - timer->interval);
            if (!fire(timer, timer->interval)) return;
            if (!countCall(timer)) {
                removeTimer(entry, timer);
                return;
            }
        }
    }
};

Scheduler::Scheduler() : _impl(new Impl())
{
    liveSchedulers().push_back(this);
}

Scheduler::~Scheduler()
{
    auto& live = liveSchedulers();
    live.erase(std::find(live.begin(), live.end(), this));
    delete _impl;
}

void Scheduler::forgetTarget(void* target)
{
    // Unscheduling does not alter the list walked here. A scheduler in the middle of its pass only
    // marks the work, so a callback may destroy its own target.
    for (Scheduler* scheduler : liveSchedulers()) {
        if (scheduler->_impl->find(target)) scheduler->unscheduleAllForTarget(target);
    }
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    ENGINE_ASSERT(target != nullptr, "schedule: target is null");
    ENGINE_ASSERT(!key.empty(), "schedule: key is empty");
    ENGINE_ASSERT(callback != nullptr, "schedule: callback is empty");
    // Repeats the assertions as a plain check, so bad arguments are ignored wherever an assertion
    // lets execution go on.
    if (!target || key.empty() || !callback) return;

    TargetEntry* entry = _impl->findOrCreate(target, paused);
    Timer* timer = Impl::findTimer(entry, key);
    if (!timer) {
        timer = _impl->newTimer();
        timer->key = key;
        timer->callback = std::move(callback);
        entry->timers.push_back(timer);
    } else if (timer->executing) {
        timer->pendingCallback = std::move(callback);
        timer->hasPendingCallback = true;
    } else {
        timer->callback = std::move(callback);
    }
    // Scheduling a key again restarts it with the new timing.
    timer->interval = std::max(0.f, interval);
    timer->repeat = repeat;
    timer->forever = repeat == REPEAT_FOREVER;
    timer->delay = std::max(0.f, delay);
    timer->waitingForDelay = timer->delay > 0.f;
    timer->elapsed = 0.f;
    timer->timesExecuted = 0;
    // A restart is stamped as well, so a timer restarted during a pass does not also receive that
    // frame's time.
    timer->createdInPass = _impl->pass;
    ++timer->generation;
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key)
{
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    TargetEntry* entry = _impl->find(target);
    if (!entry) return;
    if (Timer* timer = Impl::findTimer(entry, key)) _impl->removeTimer(entry, timer);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    const TargetEntry* entry = _impl->find(target);
    return entry && Impl::findTimer(entry, key) != nullptr;
}

void Scheduler::scheduleUpdate(UpdateCallback callback, void* target, int priority, bool paused)
{
    ENGINE_ASSERT(target != nullptr, "scheduleUpdate: target is null");
    ENGINE_ASSERT(callback != nullptr, "scheduleUpdate: callback is empty");
    if (!target || !callback) return;

    TargetEntry* entry = _impl->findOrCreate(target, paused);
    if (entry->update) {
        // During a pass the old callback may be the one running and cannot be overwritten. It is
        // marked instead, and a new update takes over from the next pass.
        if (entry->update->priority == priority && !_impl->updating) {
            // Same slot in the order; only the callback changes.
            entry->update->callback = std::move(callback);
            return;
        }
        _impl->removeUpdate(entry);
        // removeUpdate may have dropped an entry that had nothing else.
        entry = _impl->findOrCreate(target, paused);
    }
    auto* update = new UpdateEntry();
    update->owner = entry;
    update->callback = std::move(callback);
    update->priority = priority;
    update->order = _impl->updateOrder++;
    update->createdInPass = _impl->pass;
    entry->update = update;
    // Inserting into `updates` now would shift the entries under the index in update(), which
    // could then call one of them twice.
    if (_impl->updating) {
        _impl->pendingUpdates.push_back(update);
        _impl->needsCompaction = true;
    } else {
        _impl->insertUpdate(update);
    }
}

void Scheduler::unscheduleUpdate(void* target)
{
    if (TargetEntry* entry = _impl->find(target)) _impl->removeUpdate(entry);
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    TargetEntry* entry = _impl->find(target);
    if (!entry) return;
    // Copy: removal outside a pass erases from the list being walked.
    const std::vector<Timer*> timers = entry->timers;
    // Removing the last timer may free the entry, but the loop reads only the copy and has no
    // timer left by then.
    for (Timer* timer : timers) {
        if (!timer->removed) _impl->removeTimer(entry, timer);
    }
    // The entry may be gone already when it had no update callback.
    if (TargetEntry* still = _impl->find(target)) _impl->removeUpdate(still);
}

void Scheduler::unscheduleAll()
{
    // System updates (the action manager) survive: the director owns them.
    std::vector<void*> doomed;
    doomed.reserve(_impl->targets.size());
    for (TargetEntry* entry : _impl->targets) {
        if (entry->dead) continue;
        if (entry->update && !entry->update->removed && entry->update->priority == PRIORITY_SYSTEM) {
            // The system update keeps this entry alive when its last timer goes, so the outer list
            // does not change during the walk.
            const std::vector<Timer*> timers = entry->timers;
            for (Timer* timer : timers) {
                if (!timer->removed) _impl->removeTimer(entry, timer);
            }
            continue;
        }
        // Collected first, because unscheduling a target outside a pass erases it from the list
        // being walked.
        doomed.push_back(entry->target);
    }
    for (void* target : doomed) unscheduleAllForTarget(target);
}

void Scheduler::pauseTarget(void* target)
{
    // Has no effect on a target without a timer or update; the state is not remembered for a later
    // schedule.
    if (TargetEntry* entry = _impl->find(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    if (TargetEntry* entry = _impl->find(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const
{
    const TargetEntry* entry = _impl->find(target);
    return entry && entry->paused;
}

void Scheduler::setTimeScale(float scale)
{
    // At scale 0 delays and intervals stand still, but updates and timers without interval are
    // still called each frame, with dt 0. Negative scales become 0, so time does not run
    // backwards.
    _impl->timeScale = std::max(0.f, scale);
}

float Scheduler::getTimeScale() const
{
    return _impl->timeScale;
}

void Scheduler::update(float dt)
{
    Impl& s = *_impl;
    if (s.updating) return; // re-entered from a callback: ignore
    dt *= s.timeScale;
    // Raised before the loops, so that work scheduled since the last frame carries an older stamp
    // and is not skipped.
    ++s.pass;
    s.updating = true;

    // Entries created during the pass are appended and skipped by their pass stamp, so walking by
    // index over a growing list is safe and deterministic.
    for (size_t i = 0; i < s.updates.size(); ++i) {
        UpdateEntry* update = s.updates[i];
        if (update->removed || update->owner->paused || update->createdInPass == s.pass) continue;
        update->callback(dt);
    }
    for (size_t i = 0; i < s.targets.size(); ++i) {
        TargetEntry* entry = s.targets[i];
        if (entry->paused || entry->dead) continue;
        for (size_t j = 0; j < entry->timers.size(); ++j) {
            Timer* timer = entry->timers[j];
            if (timer->removed || timer->createdInPass == s.pass) continue;
            s.advance(entry, timer, dt);
            if (entry->paused) break; // a callback paused its own target
        }
    }

    s.updating = false;
    // The loops are over and hold no pointer or index any more, so the marked objects can be
    // freed.
    if (s.needsCompaction) s.compact();
}

} // namespace engine
