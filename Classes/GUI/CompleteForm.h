#pragma once

#include "GUI/Form.h"

class BoardLayers;

namespace engine {
class Armature;
}

// The celebration of a cured patient: the finished picture, a cheering animation and confetti for
// 5 s, then the drawing screen. Meanwhile it makes what is still missing of the drawing screen's
// board layers (begun at the last cure), a step every half second, and hands them over.
class CompleteForm : public Form {
    friend class UIFactory;

public:
    static constexpr int kLeftConfettiTag = 100001;
    static constexpr int kRightConfettiTag = 100002;

    // Starts reading the cheer's animation file on the worker threads (the treatment's last cure,
    // two seconds before the celebration), so that init only registers it.
    static void preloadAnimations();

    bool init() override;
    // Once, 5 s after init: hands over to the drawing screen and removes this form.
    void updateComplete(float dt);

    engine::Armature* cheerArmature = nullptr;
    // The drawing screen's layers made so far (null once handed over).
    BoardLayers* boardLayers() const { return _boardLayers; }

protected:
    CompleteForm();
    // Goes on with `ahead` (made from the last cure) instead of a set of its own.
    explicit CompleteForm(BoardLayers* ahead);
    ~CompleteForm() override;

private:
    BoardLayers* _boardLayers = nullptr;
};
