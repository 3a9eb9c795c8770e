#pragma once

#include "GUI/Form.h"
#include "ui/Widget.h"

// The rewarded-video offer for an item locked behind a video. Its button asks the host to play
// one; with none available the player gets the notice "Item4" instead. The offer closes on either
// button and never waits for the video: the screen that opened it handles the host's report.
class VideoForm : public Form {
    friend class UIFactory;

public:
    bool init() override;
    void onCloseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onVidoeButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);

protected:
    VideoForm() : Form(WINDOW_ID_VIDEO) {}
    ~VideoForm() override = default;

    engine::Widget* _bg = nullptr;
};
