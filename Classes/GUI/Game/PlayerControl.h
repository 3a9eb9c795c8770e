#pragma once

#include <string>

#include "Entity/Item.h"
#include "GUI/BaseControl.h"
#include "base/Vec2.h"

namespace engine {
class Armature;
class Bone;
class Sprite;
enum class MovementEventType;
} // namespace engine

// What the patient wears.
enum EClothesType : int {
    CLOTHES_DRESSED = 0,
    CLOTHES_UNDERWEAR = 1,
    CLOTHES_UNSET = 2,
};

// The patient on screen: the current patient's armature playing expressions, blinking every ten
// seconds, following the finger with its eyes, in clothes or underwear. The ailment spots are its
// children, so they move and scale with it.
class PlayerControl : public BaseControl {
public:
    // Expressions the game itself plays.
    static constexpr int kExpressionNeutral = 0;
    static constexpr int kExpressionBlink = 1;
    static constexpr int kExpressionPleased = 2;
    static constexpr int kExpressionCold = 3;
    static constexpr float kBlinkInterval = 10.f;

    ENGINE_CREATE_FUNC(PlayerControl)
    PlayerControl();
    ~PlayerControl() override;

    bool init() override;

    // Plays at once; an expression without a movement name is skipped.
    void runRoleAnimation(ERoleExpression e);
    // Only while idle; the patient is then busy until the movement completes.
    void playRoleAnimation(ERoleExpression e);
    void stopRoleAnimation();
    void setExpression(ERoleExpression e);
    void playRoleCloseeyeAni(float dt);
    void AnimationMovementEventListener(engine::Armature* armature, engine::MovementEventType type,
                                        const std::string& movementID);
    // `d` is the finger's distance from where the touch started.
    void moveRoleEye(const engine::Vec2& d);
    // False when `c` is already worn.
    bool onChangeClothes(EClothesType c);

    bool isIdle() const { return _isIdle; }
    int getClothesState() const { return _clothesState; }
    int getDefaultExpression() const { return _defaultExpression; }
    engine::Armature* getArmature() const { return _armature; }
    engine::Bone* getLeftEye() const { return _leftEye; }
    engine::Bone* getRightEye() const { return _rightEye; }
    engine::Sprite* getClothesImg() const { return _clothesImg; }
    engine::Sprite* getUnderwearImg() const { return _underwearImg; }
    engine::Sprite* getClothesShadeImg() const { return _clothesShadeImg; }
    engine::Sprite* getUnderwearShadeImg() const { return _underwearShadeImg; }

private:
    void hideClothes();

    // True from the start: init plays the default expression, the state stopRoleAnimation calls idle.
    bool _isIdle = true;
    int _clothesState = CLOTHES_UNSET;
    engine::Bone* _leftEye = nullptr;
    engine::Bone* _rightEye = nullptr;
    engine::Armature* _armature = nullptr;
    engine::Sprite* _clothesImg = nullptr;
    engine::Sprite* _underwearImg = nullptr;
    engine::Sprite* _clothesShadeImg = nullptr;
    engine::Sprite* _underwearShadeImg = nullptr;
    int _defaultExpression = kExpressionNeutral;
};
