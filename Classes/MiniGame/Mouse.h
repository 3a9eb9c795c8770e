#pragma once

#include <string>

#include "anim/Armature.h"

// A running mouse of hit the mouse, drawn by the mini-game's armature.
class Mouse : public engine::Armature {
public:
    enum MOUSE { MOUSE_SLOW = 0, MOUSE_SIDEWAYS = 1, MOUSE_FAST = 2 };
    enum MOUSESTATE { MOUSESTATE_RUNNING = 0, MOUSESTATE_HIT = 1 };

    // The armature `name` as a mouse of `kind`; null (logged) when the armature is unknown.
    static Mouse* create(const std::string& name, int kind);

    // What each kind pays when hit and costs when it escapes; an unknown kind counts as kind 0.
    static int ticketsOf(int kind);
    static int penaltyOf(int kind);

    void playRunAnimation();
    void playDieAnimation();
    // The part of the mouse a hammer strip must touch: half its size, a little below its centre.
    engine::Rect collisionRect() const;

    int getMouse() const { return _kind; }
    void setMouse(int kind) { _kind = kind; }
    int getState() const { return _state; }
    void setState(int state) { _state = state; }

protected:
    Mouse() = default;
    // Every playing effect stops with the mouse.
    ~Mouse() override;

private:
    void playIndex(int index);

    int _kind = MOUSE_SLOW;
    int _state = MOUSESTATE_RUNNING;
};
