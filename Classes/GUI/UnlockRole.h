#pragma once

#include "GUI/Form.h"
#include "ui/Widget.h"

// The panel that presents a newly opened patient: its picture on a turning glow, popped in with a
// fanfare. A touch on the panel closes it and starts the unlock animation on the selection screen.
class UnlockRole : public Form {
    friend class UIFactory;

public:
    // Unlock pictures by patient index.
    static const char* const kUnlockPictures[6];

    bool init() override;
    void onBackImageTouched(engine::Ref* sender, engine::Widget::TouchEventType type);

    engine::Widget* backImage = nullptr;
    engine::Widget* glowImage = nullptr;
    engine::Widget* roleImage = nullptr;
    const int patientIndex;

protected:
    explicit UnlockRole(int patientIndex);
    ~UnlockRole() override;
};
