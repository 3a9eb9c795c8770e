/*
 * Sets up DecorationPicker with the ADORN row of PickerTable and passes clicks from its own
 * handler to the shared onChoiceClicked.
 */
#pragma once

#include "GUI/Game/DecorationPicker.h"

// An adornment for the drawing screen.
class AdornForm : public DecorationPicker {
    friend class UIFactory;

public:
    void onAdornsClicked(engine::Ref* sender, engine::Widget::TouchEventType type)
    {
        onChoiceClicked(sender, type);
    }

protected:
    AdornForm() : DecorationPicker(PickerTable::ADORN) {}
    ~AdornForm() override = default;
};
