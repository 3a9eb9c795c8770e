/*
 * Shows the current patient as an armature with clothing layers and switches its expressions. init
 * builds the parts and starts the blink timer; expressions then go through runRoleAnimation, which
 * looks up the movement name and plays it. _isIdle is the shared gate: blinks, playRoleAnimation
 * and eye movement are refused while it is false, and a completed movement or stopRoleAnimation
 * sets it again. Clothing changes are independent of that gate.
 */
#include "GUI/Game/PlayerControl.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/Bone.h"
#include "base/Log.h"
#include "core/Director.h"
#include "scene/Sprite.h"

using engine::Vec2;

namespace {

constexpr const char* kLeftEyeBone = "Layer_eyeball_left";
constexpr const char* kRightEyeBone = "Layer_eyecball_right";
constexpr const char* kBlinkKey = "PlayerControl_blink";

// Looked up anew for each use and possibly null, so callers check it before they ask for the role.
Player* player()
{
    return EntityMgr::getInstance()->getPlayer();
}

// Entry `i` of a list-valued position, 0 when the list is short.
float entry(const std::vector<int>& list, size_t i)
{
    return i < list.size() ? static_cast<float>(list[i]) : 0.f;
}

// Returns null when no sprite could be made for the frame. The parent holds the sprite, and the
// members keep plain pointers to it.
engine::Sprite* addLayer(engine::Node* parent, const std::string& frame, int z)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite) parent->addChild(sprite, z);
    return sprite;
}

} // namespace

PlayerControl::PlayerControl() = default;
PlayerControl::~PlayerControl() = default;

bool PlayerControl::init()
{
    if (!BaseControl::init()) return false;

    Player* p = player();
    Role* role = p ? p->getCurrRole() : nullptr;
    if (!role) {
        engine::Log::write(engine::LogLevel::Error, "PlayerControl: no current patient record");
        // Still succeeds, leaving an empty control: the armature, eyes and layers stay null, and
        // the other methods test for that.
        return true;
    }

    _armature = p->getAnimationArmature(role->getAniID(kExpressionNeutral));
    if (_armature) {
        _armature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType t, const std::string& id) {
                AnimationMovementEventListener(a, t, id);
            });
        addChild(_armature);
        _leftEye = _armature->getBone(kLeftEyeBone);
        _rightEye = _armature->getBone(kRightEyeBone);
        if (!_leftEye || !_rightEye) {
            engine::Log::write(engine::LogLevel::Error, "PlayerControl: patient %d has no eye bones",
                               role->ID);
        }
    }
    runRoleAnimation(_defaultExpression);
    // A tick that falls in a busy moment is dropped, not postponed: if the patient is busy at 20
    // seconds, the next chance to blink is at 30.
    schedule([this](float dt) { playRoleCloseeyeAni(dt); }, kBlinkInterval, kBlinkKey);

    // The z values put the clothes above the underwear and both shades behind them.
    _clothesImg = addLayer(this, role->clothesImg, 1);
    if (_clothesImg) {
        // The record holds a percentage, so 80 becomes a scale of 0.8.
        _clothesImg->setScale(static_cast<float>(role->clothesScale) / 100.f);
        _clothesImg->setPosition(entry(role->clothesPos, 0), entry(role->clothesPos, 1));
    }
    _underwearImg = addLayer(this, role->underwearImg, 0);
    if (_underwearImg) {
        _underwearImg->setScale(static_cast<float>(role->underwearScale) / 100.f);
        _underwearImg->setPosition(entry(role->underwearPos, 0), entry(role->underwearPos, 1));
    }
    _clothesShadeImg = addLayer(this, role->clothesShadeImg, -1);
    _underwearShadeImg = addLayer(this, role->underwearShadeImg, -1);

    // The state starts as CLOTHES_UNSET, so a new patient passes through here and ends up in
    // underwear with the other layers hidden.
    if (_clothesState != CLOTHES_UNDERWEAR) {
        _clothesState = CLOTHES_UNDERWEAR;
        hideClothes();
        if (_underwearImg) _underwearImg->setVisible(true);
        if (_underwearShadeImg) _underwearShadeImg->setVisible(true);
    }
    return true;
}

// Leaves _isIdle alone; callers that want the patient busy clear it themselves.
void PlayerControl::runRoleAnimation(ERoleExpression e)
{
    Player* p = player();
    Role* role = p ? p->getCurrRole() : nullptr;
    if (!_armature || !role) return;
    const std::string name = p->getAnimationName(role->getAniID(e));
    if (!name.empty()) _armature->getAnimation()->play(name);
}

void PlayerControl::playRoleAnimation(ERoleExpression e)
{
    if (!_isIdle) return;
    _isIdle = false;
    runRoleAnimation(e);
}

void PlayerControl::stopRoleAnimation()
{
    if (_armature) _armature->getAnimation()->stop();
    // Goes to neutral and not to _defaultExpression, which returns after the next completed
    // movement.
    runRoleAnimation(kExpressionNeutral);
    _isIdle = true;
}

// Replaces whatever is playing, even while busy, and becomes the expression that later movements
// fall back to.
void PlayerControl::setExpression(ERoleExpression e)
{
    _defaultExpression = e;
    runRoleAnimation(e);
}

void PlayerControl::playRoleCloseeyeAni(float)
{
    if (!_isIdle) return;
    _isIdle = false;
    runRoleAnimation(kExpressionBlink);
}

void PlayerControl::AnimationMovementEventListener(engine::Armature*, engine::MovementEventType type,
                                                   const std::string&)
{
    if (type != engine::MovementEventType::COMPLETE) return;
    _isIdle = true;
    // A default expression that itself completes comes back here and is started again, so it keeps
    // repeating.
    runRoleAnimation(_defaultExpression);
}

void PlayerControl::moveRoleEye(const Vec2& d)
{
    if (!_isIdle) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (visible.width <= 0.f || visible.height <= 0.f) return;
    // A third of the width and a quarter of the height count as one unit: on a 960 by 640 view, a
    // drag of 160, 80 gives 0.5, 0.5. There is no clamp, so longer drags go past 1.
    const Vec2 e(d.x / (visible.width / 3.f), d.y / (visible.height * 0.25f));
    if (_leftEye) _leftEye->setPosition(e);
    if (_rightEye) _rightEye->setPosition(e);
}

bool PlayerControl::onChangeClothes(EClothesType c)
{
    if (c == _clothesState) return false;
    _clothesState = c;
    // Hiding all layers first means each state names just what it shows; CLOTHES_UNSET shows none.
    hideClothes();
    if (c == CLOTHES_UNDERWEAR) {
        if (_underwearImg) _underwearImg->setVisible(true);
        if (_underwearShadeImg) _underwearShadeImg->setVisible(true);
    } else if (c == CLOTHES_DRESSED) {
        if (_clothesImg) _clothesImg->setVisible(true);
    }
    return true;
}

void PlayerControl::hideClothes()
{
    for (engine::Sprite* layer : {_clothesImg, _underwearImg, _clothesShadeImg, _underwearShadeImg}) {
        if (layer) layer->setVisible(false);
    }
}
