#pragma once

#include "GUI/Form.h"
#include "ui/Widget.h"

// The card with the patient's story picture that slides in from above when the treatment opens;
// its button puts it away.
class SceneForm : public Form {
    friend class UIFactory;

public:
    bool init() override;
    void onCloseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);

protected:
    SceneForm() : Form(WINDOW_ID_SCENE) {}
    ~SceneForm() override = default;
};
