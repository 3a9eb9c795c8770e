#pragma once

#include <functional>

#include "core/EventKeyboard.h"
#include "core/EventListener.h"

namespace engine {

// Receives key presses and releases (the back key is EventKeyboard::KeyCode::KEY_BACK).
class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    bool checkAvailable() const override;

    Callback onKeyPressed;
    Callback onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

} // namespace engine
