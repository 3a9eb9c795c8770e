#pragma once

#include <string>

#include "GUI/Form.h"
#include "anim/ArmatureAnimation.h"
#include "ui/Widget.h"

namespace engine {
class Armature;
}

// The treasure-chest lottery after a mini-game won for a locked tool: one chest for the first
// patient, two for the next two, three after that. The chosen chest travels to the middle and opens,
// full (on to the won tool) or empty (back to the mini-game list). Losses in a row make the next
// draw likelier to win for the later patients.
class ChooseBoxForm : public Form {
    friend class UIFactory;

public:
    static constexpr int kBoxCount = 3;

    bool init() override;
    // When the pop-in ends: the chests of the current patient, placed.
    void initBox();
    void onBoxBtnClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void runLotteryTrueAction();
    void runLotteryFlaseAction();
    void AnimationMovementEventListener(engine::Armature* armature, engine::MovementEventType type,
                                        const std::string& movementName);

    engine::Widget* boxes[kBoxCount] = {};
    engine::Widget* background = nullptr;
    // The chest that holds the prize for this draw (the touched one after a miss).
    int prizeIndex = 0;
    // The chest that was touched; -1 before.
    int touchedIndex = -1;
    // Null until the chosen chest opens.
    engine::Armature* openingArmature = nullptr;

protected:
    ChooseBoxForm();
    ~ChooseBoxForm() override;

private:
    // The touched chest travels to the middle and opens as the animation id's chest, with its sound.
    void runLotteryAction(int aniId, int soundId);
    // The chest that holds the prize for this draw, or -1 when none does.
    int drawPrize(int patient, int touched, int lossesInRow) const;
};
