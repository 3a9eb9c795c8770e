#include "GUI/Game/PlayerControl.h"

// The operations are filled in as the patient is built.

PlayerControl::PlayerControl() = default;
PlayerControl::~PlayerControl() = default;

bool PlayerControl::init()
{
    return BaseControl::init();
}

void PlayerControl::runRoleAnimation(ERoleExpression) {}
void PlayerControl::playRoleAnimation(ERoleExpression) {}
void PlayerControl::stopRoleAnimation() {}
void PlayerControl::setExpression(ERoleExpression) {}
void PlayerControl::playRoleCloseeyeAni(float) {}
void PlayerControl::AnimationMovementEventListener(engine::Armature*, engine::MovementEventType, const std::string&) {}
void PlayerControl::moveRoleEye(const engine::Vec2&) {}
bool PlayerControl::onChangeClothes(EClothesType)
{
    return false;
}
void PlayerControl::hideClothes() {}
