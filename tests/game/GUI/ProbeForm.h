#pragma once

#include <string>

#include "GUI/Form.h"

// A plain screen for the tests: any window id, an init that can be made to fail, and the form's
// own helpers in reach.
class ProbeForm : public Form {
public:
    explicit ProbeForm(WINDOW_ID id = WINDOW_ID_HOME, bool initSucceeds = true)
        : Form(id), _succeeds(initSucceeds)
    {
    }
    bool init() override { return Form::init() && _succeeds; }

    using Form::addBannerStrip;
    using Form::loadRootLayout;
    using Form::seekWidget;

private:
    bool _succeeds;
};
