#pragma once

#include "GUI/Form.h"

// The loading cover of the treatment scene: a loading picture and animation for 4 s, then the
// host's native advertisement goes and the treatment screen takes over.
class NativeAdForm : public Form {
    friend class UIFactory;

public:
    // Posted once the treatment screen is attached; it asks the host for a pop-up then.
    static constexpr const char* NOT_POPAD_SHOW = "NOT_POPAD_SHOW";

    bool init() override;
    void updateComplete(float dt);

protected:
    NativeAdForm() : Form(WINDOW_ID_NATIVEAD) {}
    ~NativeAdForm() override = default;
};
