#pragma once

#include "ui/Widget.h"

// Base of the composite widgets that live inside forms (the in-game menu, the patient, the ailment
// spots). Unlike a form it has no window id and is registered nowhere.
class BaseControl : public engine::Widget {
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    BaseControl() = default;
    ~BaseControl() override = default;
};
