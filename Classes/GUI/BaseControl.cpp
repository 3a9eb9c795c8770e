/*
 * Passes init, onEnter and onExit straight on to engine::Widget.
 */
#include "GUI/BaseControl.h"

bool BaseControl::init()
{
    return engine::Widget::init();
}

void BaseControl::onEnter()
{
    engine::Widget::onEnter();
}

void BaseControl::onExit()
{
    engine::Widget::onExit();
}
