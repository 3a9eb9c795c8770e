#pragma once

#include <string>

#include "GUI/Form.h"
#include "ui/Widget.h"

namespace engine {
class SkeletonNode;
}

// The good-job celebration on the selection screen after a full treatment of the suggested patient:
// a cheering skeleton with confetti at its events and an OK button, which goes on to the unlock
// panel (when the treatment opened a new patient) or to the suggestion.
class GoodJobForm : public Form {
    friend class UIFactory;

public:
    // The skeleton's events that each throw a particle system of the same name.
    static const char* const kEffectEvents[4];

    bool init() override;
    void onCloseBtnTouched(engine::Ref* sender, engine::Widget::TouchEventType type);
    void updateComplete(float dt);

    engine::SkeletonNode* skeleton = nullptr;
    engine::Widget* okButton = nullptr;

protected:
    GoodJobForm();
    // Hides the native advertisement.
    ~GoodJobForm() override;

private:
    void onSkeletonEvent(const std::string& name);
    engine::Node* contentParent();
};
