/*
 * Puts the audio engine's update on the director's scheduler as an endlessly repeating callback.
 * The key and the target's address together identify that entry. Each method asks the current
 * director's scheduler about it, so no flag here can go stale.
 */
#include "audio/AudioClock.h"

#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/Scheduler.h"

namespace engine {

namespace {

// The scheduler's target for the pull; only its address matters.
char s_clockTarget;
const char* const kClockKey = "audio_clock";

} // namespace

void AudioClock::ensureRunning()
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(kClockKey, &s_clockTarget)) return;
    scheduler->schedule([](float dt) { AudioEngine::getInstance()->update(dt); }, &s_clockTarget, 0.f,
                        Scheduler::REPEAT_FOREVER, 0.f, false, kClockKey);
}

bool AudioClock::isRunning()
{
    return Director::getInstance()->getScheduler()->isScheduled(kClockKey, &s_clockTarget);
}

void AudioClock::stop()
{
    Director::getInstance()->getScheduler()->unschedule(kClockKey, &s_clockTarget);
}

} // namespace engine
