/*
 * Builds autoreleased keyboard listeners; a press or a release callback alone is enough to make
 * one available.
 */
#include "core/EventListenerKeyboard.h"

#include <new>

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener) listener->autorelease();
    return listener;
}

bool EventListenerKeyboard::checkAvailable() const
{
    return onKeyPressed || onKeyReleased;
}

} // namespace engine
