#pragma once

#include "GUI/Form.h"
#include "ui/Widget.h"

namespace engine {
class Armature;
}

// The won tool, shown after a full chest, with a looping fanfare. A touch anywhere closes it and
// tells the treatment screen to unlock the tool for good.
class CongratsForm : public Form {
    friend class UIFactory;

public:
    static constexpr const char* NOTIFY_ITEM_FINISH_UNLOCK = "ENotify_Item_Finish_UnLock";

    bool init() override;
    void onColseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);

    engine::Widget* icon = nullptr;
    engine::Armature* congratsArmature = nullptr;

protected:
    CongratsForm();
    // Stops the looping fanfare.
    ~CongratsForm() override;
};
