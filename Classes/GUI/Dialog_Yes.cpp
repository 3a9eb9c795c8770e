/*
 * Shows the message box with its yes button alone: init hides the no button and pops the panel up
 * from scale 0 to 1. A press is answered through the handler first, then the panel shrinks and the
 * box is removed.
 */
#include "GUI/Dialog_Yes.h"

#include "App/DesignResolution.h"

bool Dialog_Yes::init()
{
    if (!DialogBase::init()) return false;
    engine::Widget* yes = seekWidget("Button_yes");
    _panel = seekWidget("Image_1");
    if (_panel) _panel->setPositionX(_panel->getPositionX() * SCALE_W);
    if (yes) {
        // Half the panel's own width, so a 600 wide panel puts the button at x = 300.
        if (_panel) yes->setPositionX(_panel->getContentSize().width / 2.f);
        yes->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
            onYesButtonClicked(sender, type);
        });
    }
    if (engine::Widget* no = seekWidget("Button_no")) no->setVisible(false);
    Form::BulgeNode(_panel, 0.f, 1.f);
    return true;
}

void Dialog_Yes::onYesButtonClicked(engine::Ref*, engine::Widget::TouchEventType type)
{
    if (type != engine::Widget::TouchEventType::ENDED) return;
    if (!beginClose()) return;
    // The answer comes first; the box stays alive through it whatever the handler does.
    retain();
    _handler.call(MBCLICK_YES);
    shrink(_panel, [this] { HideMsgComplete(); });
    release();
}

void Dialog_Yes::HideMsgComplete()
{
    removeBox();
}
