#pragma once

#include "GUI/Game/DecorationPicker.h"

// A brush colour for the drawing screen. Unlike the other pickers, a locked colour is not yet the
// brush's: it waits in the form until its video has been watched.
class BrushForm : public DecorationPicker {
    friend class UIFactory;

public:
    bool init() override;
    void onBrushsClicked(engine::Ref* sender, engine::Widget::TouchEventType type)
    {
        onChoiceClicked(sender, type);
    }

    int getPendingChoice() const { return _pendingChoice; }

protected:
    BrushForm() : DecorationPicker(PickerTable::BRUSH) {}
    ~BrushForm() override = default;

    void rememberChoice(int index, bool locked) override;
    int choiceToUnlock() override;

private:
    int _pendingChoice = -1;
};
