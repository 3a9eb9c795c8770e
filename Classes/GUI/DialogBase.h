#pragma once

#include <string>

#include "GUI/AlertHandler.h"
#include "GUI/Form.h"

namespace engine {
class Widget;
}

// The common part of the message boxes: the text and the caller's handler (copied; its target is
// kept alive until the box is gone, so a late answer never reaches a freed object), the panel
// layout "UI_MessageBox.json" with the text set, and the closing shrink.
class DialogBase : public Form {
public:
    bool init() override;

protected:
    DialogBase(std::string& text, const AlertHandler& handler);
    ~DialogBase() override;

    // A box closes once: the first press plays the click and answers true, later presses (during
    // the shrink) false.
    bool beginClose();
    // The panel shrinks from 1 to 0 in 0.4 s, then `done` runs.
    void shrink(engine::Node* panel, const Callback& done);
    // Removes the box from the running scene, which destroys it.
    void removeBox();

    std::string _text;
    engine::Widget* _panelLayout = nullptr;
    AlertHandler _handler;

private:
    bool _closing = false;
};
