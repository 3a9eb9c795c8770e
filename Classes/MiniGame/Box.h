#pragma once

#include <string>

#include "anim/Armature.h"
#include "base/Rect.h"

// One box of find the cat, drawn by the game's armature: the cat's box or an empty one.
class Box : public engine::Armature {
public:
    enum BOXSTATE { BOXSTATE_CAT = 0, BOXSTATE_EMPTY = 1 };
    // Animation indices of the armature.
    static constexpr int kInitCat = 0;
    static constexpr int kInitEmpty = 1;
    static constexpr int kOpenCat = 4;
    static constexpr int kOpenEmpty = 5;
    static constexpr int kOpenWrong = 6;

    // The armature `name` as a box of `state`; null (logged) when the armature is unknown.
    static Box* create(const std::string& name, int state);

    // Closed, with the cat seen going in when it is the cat's box.
    void playInitAnimation();
    // Opens (showing the cat or nothing) at once, or after `delay` seconds.
    void playOpenAnimation(float delay);
    // The opening of a wrongly picked box, at once or after `delay` seconds.
    void playOpenWrongAnimation(float delay);
    // The box's picture around its position, in its parent's space.
    engine::Rect collisionRect() const;

    int getState() const { return _state; }
    void setState(int state) { _state = state; }
    // The slot the box stands on or is moving to.
    int getTarget() const { return _target; }
    void setTarget(int target) { _target = target; }
    bool getSelected() const { return _selected; }
    void setSelected(bool selected) { _selected = selected; }

protected:
    Box() = default;

private:
    void playIndex(int index, float delay);

    int _state = BOXSTATE_EMPTY;
    int _target = 0;
    bool _selected = false;
};
