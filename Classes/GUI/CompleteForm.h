#pragma once

#include "GUI/Form.h"

namespace engine {
class Armature;
}

// The celebration of a cured patient: the finished picture, a cheering animation and confetti for
// 5 s, then the drawing screen.
class CompleteForm : public Form {
    friend class UIFactory;

public:
    static constexpr int kLeftConfettiTag = 100001;
    static constexpr int kRightConfettiTag = 100002;

    bool init() override;
    // Once, 5 s after init: hands over to the drawing screen and removes this form.
    void updateComplete(float dt);

    engine::Armature* cheerArmature = nullptr;

protected:
    CompleteForm();
    ~CompleteForm() override;
};
