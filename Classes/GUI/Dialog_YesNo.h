#pragma once

#include "GUI/DialogBase.h"
#include "ui/Widget.h"

// A message box with yes and no. No is answered at once; yes only after the panel has shrunk. While
// the player allows it, the box also makes room for the host's native advertisement below it.
class Dialog_YesNo : public DialogBase {
    friend class UIFactory;

public:
    bool init() override;
    void onYesButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onNoButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void yesButtonCallback();
    void noButtonCallback();

protected:
    Dialog_YesNo(std::string& text, const AlertHandler& handler) : DialogBase(text, handler) {}
    ~Dialog_YesNo() override;

    engine::Widget* _panel = nullptr;
};
