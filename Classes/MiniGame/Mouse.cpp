/*
 * Turns an armature into a mouse of one of three kinds. One table indexed by kind holds the
 * animation indexes, the pay and the penalty, and each lookup passes through the same range check.
 */
#include "MiniGame/Mouse.h"

#include "Util/KeshAssert.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"

namespace {

struct Kind {
    int runAnimation;
    int dieAnimation;
    int tickets;
    int penalty;
};

const Kind kKinds[3] = {
    {6, 7, 1, 2},
    {2, 3, 2, 5},
    {4, 5, 3, 10},
};

const Kind& kindOf(int kind)
{
    // Kind 3, for example, is logged and then uses row 0: it pays 1 and costs 2.
    const bool known = kind >= 0 && kind < 3;
    KESH_ASSERT(known, "mouse kind outside 0..2");
    return kKinds[known ? kind : 0];
}

} // namespace

Mouse* Mouse::create(const std::string& name, int kind)
{
    std::shared_ptr<const engine::ArmatureData> data =
        engine::ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        engine::Log::write(engine::LogLevel::Error, "Mouse: no armature named '%s'", name.c_str());
        return nullptr;
    }
    Mouse* mouse = new Mouse();
    if (!mouse->initWithData(std::move(data))) {
        // Not yet autoreleased at this point, so a failed mouse has to be deleted by hand.
        delete mouse;
        return nullptr;
    }
    mouse->setMouse(kind);
    mouse->autorelease();
    return mouse;
}

Mouse::~Mouse()
{
    engine::AudioEngine::getInstance()->stopAllEffects();
}

int Mouse::ticketsOf(int kind)
{
    return kindOf(kind).tickets;
}

int Mouse::penaltyOf(int kind)
{
    return kindOf(kind).penalty;
}

void Mouse::playIndex(int index)
{
    engine::ArmatureAnimation* animation = getAnimation();
    animation->stop();
    animation->playWithIndex(index);
    // Starting an animation drops the movement callback, so a caller that wants its events must
    // set the callback after the play call.
    animation->setMovementEventCallFunc(nullptr);
}

void Mouse::playRunAnimation()
{
    playIndex(kindOf(_kind).runAnimation);
}

void Mouse::playDieAnimation()
{
    playIndex(kindOf(_kind).dieAnimation);
}

engine::Rect Mouse::collisionRect() const
{
    const engine::Vec2& p = getPosition();
    const engine::Size& s = getContentSize();
    // A 100 by 80 mouse at (200, 300) gives x 175 to 225 and y 276 to 316, centred 4 below its
    // position.
    return engine::Rect(p.x - 0.25f * s.width, p.y - 0.3f * s.height, 0.5f * s.width, 0.5f * s.height);
}
