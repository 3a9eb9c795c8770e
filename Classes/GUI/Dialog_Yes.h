#pragma once

#include "GUI/DialogBase.h"
#include "ui/Widget.h"

// A message box with one centred yes button. The handler hears yes as soon as it is pressed.
class Dialog_Yes : public DialogBase {
    friend class UIFactory;

public:
    bool init() override;
    void onYesButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void HideMsgComplete();

protected:
    Dialog_Yes(std::string& text, const AlertHandler& handler) : DialogBase(text, handler) {}
    ~Dialog_Yes() override = default;

    engine::Widget* _panel = nullptr;
};
