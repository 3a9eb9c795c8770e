#pragma once

#include <string>

#include "GUI/Form.h"
#include "anim/ArmatureAnimation.h"
#include "ui/Widget.h"

namespace engine {
class Armature;
class ParticleSystem;
class SkeletonNode;
class Sprite;
} // namespace engine

// Patient selection: six patient buttons on an animated background. Patients up to the furthest one
// opened can be picked; one is suggested (it wobbles and glows). A pick plays a short animation over
// the button and starts the treatment scene. Coming back from a full treatment of the suggested
// patient first shows the good-job celebration and, when that opened a new patient, the unlock panel
// and the unlock animation on the new patient's button.
class SelectForm : public Form {
    friend class UIFactory;

public:
    static constexpr int kRoleCount = 6;
    static constexpr const char* NOTIFY_NEW_ROLE_UNLOCK = "ShowNewRoleUnlock";
    static constexpr const char* NOTIFY_SEL_ROLE_TIPS = "ShowSelRoleTips";

    // Starts reading the screen's animation files on the worker threads (home's start button: the
    // car's drive-off shows for seconds before the switch), so that init only registers them.
    static void preloadAnimations();

    bool init() override;

    // The suggested patient's button wobbles and glows; with every patient open and one finished
    // since, a speech bubble sits on it too.
    void showLevelTips();
    // The unlock animation over the suggested (newly opened) patient's button.
    void runOnLockAction();
    // The dove's two flights across the screen, one after the other, forever.
    void onDoveAni1();
    void onDoveAni2();
    // Once, 0.5 s after init: the icon advertisement where the dev button stands.
    void updateicon(float dt);

    void onReturnButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The six buttons and their portraits; the widget's tag is the patient index.
    void onRoleSelectBtnClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void AnimationMovementEventListener(engine::Armature* armature, engine::MovementEventType type,
                                        const std::string& movementName);

    void onShowNewRoleClosed(engine::Ref* object);
    void onShowSelRoleTips(engine::Ref* object);

    engine::Widget* roleButtons[kRoleCount] = {};
    engine::Widget* portraits[kRoleCount] = {};
    engine::Armature* selectArmature = nullptr;
    engine::Armature* doveArmature = nullptr;
    // Null until the unlock animation starts.
    engine::Armature* unlockArmature = nullptr;
    engine::ParticleSystem* glowParticles[2] = {};
    // Null unless the suggestion came with it.
    engine::SkeletonNode* speechBubble = nullptr;
    engine::Sprite* background = nullptr;
    // Never shown: it marks where the icon advertisement goes.
    engine::Widget* devButton = nullptr;

protected:
    SelectForm();
    // Hides the icon advertisement and stops listening.
    ~SelectForm() override;

private:
    void buildRoleButton(int index, int unlockedLimit, int suggestion);
    void addBackgroundAnimation(int aniId, float x, float y);
    void flyDove(float heightFactor, void (SelectForm::*next)());
    // Index 0 to 5 when `index` names a patient's button that exists.
    bool hasButton(int index) const;
};
