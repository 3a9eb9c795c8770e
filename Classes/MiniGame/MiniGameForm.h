#pragma once

#include "GUI/Form.h"
#include "ui/Widget.h"

// The mini-game prompt: a game offered in exchange for a reward, either a locked tool (shown on a
// plate) or, opened from the reward chest, another chest. Play opens the mini-games and closes the
// prompt; close drops the pending unlock.
class MiniGameForm : public Form {
    friend class UIFactory;

public:
    bool init() override;

    void onMiniGameBtnClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onCloseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);

    bool isChest() const { return _chest; }

protected:
    explicit MiniGameForm(bool chest) : Form(WINDOW_ID_MINIGAME), _chest(chest) {}
    ~MiniGameForm() override = default;

private:
    void showPendingTool(engine::Widget* plate);

    const bool _chest;
};
