/*
 * Builds an autoreleased acceleration listener around the given callback, or returns null when
 * allocation fails; the listener counts as available only while that callback is set.
 */
#include "core/EventListenerAcceleration.h"

#include <new>

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback)
{
    auto* listener = new (std::nothrow) EventListenerAcceleration();
    if (!listener) return nullptr;
    listener->onAccelerationEvent = std::move(callback);
    listener->autorelease();
    return listener;
}

bool EventListenerAcceleration::checkAvailable() const
{
    return static_cast<bool>(onAccelerationEvent);
}

} // namespace engine
