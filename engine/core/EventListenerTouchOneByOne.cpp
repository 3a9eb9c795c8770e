/*
 * Builds autoreleased touch listeners, which need only a began callback, and searches or trims
 * their list of claimed touches by pointer.
 */
#include "core/EventListenerTouchOneByOne.h"

#include <algorithm>
#include <new>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener) listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::checkAvailable() const
{
    return static_cast<bool>(onTouchBegan);
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const
{
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

void EventListenerTouchOneByOne::forget(const Touch* touch)
{
    // Removes every entry equal to the pointer; a touch that was not claimed leaves the list
    // unchanged.
    _claimedTouches.erase(std::remove(_claimedTouches.begin(), _claimedTouches.end(), touch),
                          _claimedTouches.end());
}

} // namespace engine
