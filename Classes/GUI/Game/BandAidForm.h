#pragma once

#include "GUI/Game/DecorationPicker.h"

// The band-aid for the wound being treated; the treatment screen opens it when the band-aid tool
// reaches its spot.
class BandAidForm : public DecorationPicker {
    friend class UIFactory;

public:
    void onBandAidsClicked(engine::Ref* sender, engine::Widget::TouchEventType type)
    {
        onChoiceClicked(sender, type);
    }

protected:
    BandAidForm() : DecorationPicker(PickerTable::BAND_AID) {}
    ~BandAidForm() override = default;
};
