#pragma once

#include <string>

#include "anim/ArmatureAnimation.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "ui/Widget.h"

namespace engine {
class Armature;
class Node;
class ParticleSystem;
class Sprite;
} // namespace engine

class Role;

// The small steps the screens share: pieces of the pack placed and added by name, each logged and
// skipped when the pack lacks it, and handlers of a form attached to widgets and armatures.
class ScreenParts {
public:
    // The visible window (W x H).
    static engine::Size windowSize();
    // From its place in the 640 x 960 layout to the same place in the design size.
    static void toScaledPosition(engine::Node* node);

    // Grows a pop-up's root panel, laid out for 640 x 960, to the whole window, so that its dimming
    // and its hold on the touches reach every edge of a taller or wider screen.
    static void coverWindow(engine::Widget* root);

    // A sprite of a loaded sheet's frame, named after it; null (logged) when the frame is missing.
    static engine::Sprite* addFramePicture(engine::Node* parent, const std::string& frame,
                                           const engine::Vec2& at, int zOrder);
    // The armature of an animation id, placed and added; null when it cannot be made (the player
    // record logs why).
    static engine::Armature* addArmature(engine::Node* parent, int aniId, const engine::Vec2& at, int zOrder);
    // Plays the movement of the animation id; a null armature does nothing.
    static void playAnimation(engine::Armature* armature, int aniId);
    // Shows display `index` on the armature's bone; a missing bone is logged and skipped.
    static void showBoneDisplay(engine::Armature* armature, const std::string& bone, int index);
    // A particle system from its file, named after it, placed and added (tag -1: none); null (logged) when
    // the file cannot be read.
    static engine::ParticleSystem* addParticles(engine::Node* parent, const std::string& file,
                                                const engine::Vec2& at, int zOrder, int tag = -1);

    // rand() scaled by 2^-31 into [0, 1), times `count`, truncated: 0 to count - 1 (kept in range
    // in double, where the largest draw stays below `count`).
    static int randomIndex(int count);

    // The patient record of an index; null (logged) outside the player's list.
    static Role* role(int index);

    // Places the host's icon advertisement where the hidden dev button stands (after moving it to
    // its design-size place), when the host can show one.
    static void placeIconAd(engine::Widget* devButton);

    template <class F>
    static void attach(engine::Widget* widget, F* form,
                       void (F::*handler)(engine::Ref*, engine::Widget::TouchEventType))
    {
        if (!widget) return;
        widget->addTouchEventListener(
            [form, handler](engine::Ref* sender, engine::Widget::TouchEventType type) {
                (form->*handler)(sender, type);
            });
    }

    template <class F>
    static void listenToMovements(engine::Armature* armature, F* form,
                                  void (F::*handler)(engine::Armature*, engine::MovementEventType,
                                                     const std::string&))
    {
        if (!armature) return;
        setMovementListener(armature,
                            [form, handler](engine::Armature* a, engine::MovementEventType type,
                                            const std::string& name) { (form->*handler)(a, type, name); });
    }

private:
    static void setMovementListener(engine::Armature* armature,
                                    engine::ArmatureAnimation::MovementEventCallback callback);
};
