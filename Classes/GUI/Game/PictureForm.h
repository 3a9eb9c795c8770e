/*
 * Ties DecorationPicker to the PICTURE table and forwards clicks to onChoiceClicked, so the
 * picking itself is changed in the base class.
 */
#pragma once

#include "GUI/Game/DecorationPicker.h"

// A picture stamp for the drawing screen.
class PictureForm : public DecorationPicker {
    friend class UIFactory;

public:
    void onPicturesClicked(engine::Ref* sender, engine::Widget::TouchEventType type)
    {
        onChoiceClicked(sender, type);
    }

protected:
    PictureForm() : DecorationPicker(PickerTable::PICTURE) {}
    ~PictureForm() override = default;
};
