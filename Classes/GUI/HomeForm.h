#pragma once

#include <string>

#include "GUI/Form.h"
#include "anim/ArmatureAnimation.h"
#include "ui/Widget.h"

namespace engine {
class Armature;
class Bone;
class Sprite;
} // namespace engine

// The title screen: the title art sliding in, the car driving in, the pulsing start button and the
// side buttons (share, rate, parents' mail, more games, music on/off). Start plays a short animation
// in place of the button and then moves on to patient selection. The screen also places the host's
// banner and icon advertisement.
class HomeForm : public Form {
    friend class UIFactory;

public:
    bool init() override;

    // The loading screen gets the screen's animations ready before it is built: preloading starts
    // reading them on the worker threads, loading registers them (their sheets uploaded), so that the
    // screen's first frame only makes the armatures. Both need the player record.
    static void preloadAnimations();
    static void loadAnimations();

    void onStartButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onShareButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onParentsButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onMusicOnButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onMusicOffButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onMoreButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onRateButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);

    // End of each title pass: back to the right of the screen.
    void textActionCallback();
    // Once, 0.5 s after init: places the icon advertisement where the dev button stands.
    void updateicon(float dt);
    // Once, 0.3 s after the press.
    void onShareButtonCallback(float dt);
    void onRateButtonCallback(float dt);

    void AnimationMovementEventListener(engine::Armature* armature, engine::MovementEventType type,
                                        const std::string& movementName);
    void onFrameEventListener(engine::Bone* bone, const std::string& eventName, int originFrame,
                              int currentFrame);

    engine::Widget* musicOnButton = nullptr;
    engine::Widget* musicOffButton = nullptr;
    engine::Sprite* titlePicture = nullptr;
    // Never shown: it marks where the icon advertisement goes.
    engine::Widget* devButton = nullptr;
    engine::Armature* carArmature = nullptr;
    // Hidden until start is pressed.
    engine::Armature* startArmature = nullptr;

protected:
    HomeForm();
    // Hides the icon advertisement.
    ~HomeForm() override;

private:
    // Moves a widget from its place in the 640 x 960 layout to the same place in the design size.
    static void toScaledPosition(engine::Widget* widget);
    void switchSound(bool on);
    // The armature of an animation id, placed and added; null (logged) when it cannot be made.
    engine::Armature* addArmature(int aniId, float x, float y, int zOrder);
    void playAnimation(engine::Armature* armature, int aniId);
    // A touch handler of this form for a widget's touch events.
    void attach(engine::Widget* widget,
                void (HomeForm::*handler)(engine::Ref*, engine::Widget::TouchEventType));
    // Calls `callback` once, `delay` seconds after the first press; pressing again meanwhile
    // changes nothing.
    void scheduleOnceFromPress(void (HomeForm::*callback)(float), float delay, const std::string& key);
};
