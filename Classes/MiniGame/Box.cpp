/*
 * Creates a box from registered armature data and turns its state into animation indices. The
 * initial animation plays directly, while both kinds of opening go through playIndex, which starts
 * them at once or after a delay. Delayed openings share one action tag, so at most one is pending.
 */
#include "MiniGame/Box.h"

#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "base/Log.h"

namespace {
// The delayed opening, so a new one replaces a pending one.
constexpr int kOpenActionTag = 0xB0C;
} // namespace

Box* Box::create(const std::string& name, int state)
{
    std::shared_ptr<const engine::ArmatureData> data =
        engine::ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        engine::Log::write(engine::LogLevel::Error, "Box: no armature named '%s'", name.c_str());
        return nullptr;
    }
    Box* box = new Box();
    if (!box->initWithData(std::move(data))) {
        // Not yet autoreleased at this point, so a failed box is deleted by hand.
        delete box;
        return nullptr;
    }
    box->setState(state);
    box->autorelease();
    return box;
}

void Box::playIndex(int index, float delay)
{
    // Done before the delay is looked at, so an immediate opening also cancels a pending one,
    // which would otherwise fire later and restart the animation.
    stopActionByTag(kOpenActionTag);
    if (delay <= 0.f) {
        getAnimation()->stop();
        getAnimation()->playWithIndex(index);
        return;
    }
    engine::Action* open =
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this, index] {
                                     getAnimation()->stop();
                                     getAnimation()->playWithIndex(index);
                                 }));
    open->setTag(kOpenActionTag);
    runAction(open);
}

void Box::playInitAnimation()
{
    getAnimation()->playWithIndex(_state == BOXSTATE_CAT ? kInitCat : kInitEmpty);
}

void Box::playOpenAnimation(float delay)
{
    playIndex(_state == BOXSTATE_CAT ? kOpenCat : kOpenEmpty, delay);
}

void Box::playOpenWrongAnimation(float delay)
{
    playIndex(kOpenWrong, delay);
}

engine::Rect Box::collisionRect() const
{
    const engine::Vec2& p = getPosition();
    const engine::Size& s = getContentSize();
    // The position is taken as the centre: a 40 x 20 box at (100, 50) gives a rectangle starting
    // at (80, 40).
    return engine::Rect(p.x - s.width / 2.f, p.y - s.height / 2.f, s.width, s.height);
}
