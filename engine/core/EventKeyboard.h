/*
 * Carries a single key transition: which key, and whether it went down or up. Both values are set
 * in the constructor and then only read.
 */
#pragma once

#include "core/Event.h"

namespace engine {

// A key went down or up. The device's back key has code 6; desktop builds map Escape to it.
class EventKeyboard : public Event {
public:
    // KEY_ESCAPE has the same value as KEY_BACK, so a switch cannot list both as cases. Entries
    // without a number count on from the last explicit one (KEY_9 is 29, KEY_Z is 65), so
    // inserting a key in the middle shifts those after it.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_ENTER = 1,
        KEY_TAB = 2,
        KEY_BACKSPACE = 3,
        KEY_SPACE = 4,
        KEY_MENU = 5,
        KEY_BACK = 6,
        KEY_ESCAPE = KEY_BACK,
        KEY_LEFT_ARROW = 7,
        KEY_RIGHT_ARROW = 8,
        KEY_UP_ARROW = 9,
        KEY_DOWN_ARROW = 10,
        KEY_0 = 20,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_A = 40,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), _code(code), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

} // namespace engine
