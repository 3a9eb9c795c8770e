/*
 * Plays an Animation's frames on a sprite over the time of an interval action. Construction turns
 * the frames' delays into start times between 0 and 1 within one loop. Each update maps overall
 * progress to a place in the current loop and applies the frames that have come due, using a
 * cursor that startWithTarget() resets and each new loop rewinds.
 */
#include "anim/Animate.h"

#include <cmath>

#include "anim/Animation.h"
#include "base/Log.h"
#include "render/SpriteFrame.h"
#include "scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation)
{
    // The constructor reads the animation in its initializer list, so null has to be caught here.
    if (!animation) {
        ENGINE_LOG_ERROR("Animate::create: the animation is null");
        return nullptr;
    }
    return autoreleaseAction(new (std::nothrow) Animate(animation));
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration() * static_cast<float>(animation->getLoops())),
      _animation(animation)
{
    _animation->retain();
    float units = 0.f;
    const float total = animation->getTotalDelayUnits();
    for (const Animation::Frame& frame : animation->getFrames()) {
        // Delays of 1, 1 and 2 units give 0, 0.25 and 0.5. With no delay units every entry is 0,
        // so one update runs through to the last frame.
        _splitTimes.push_back(total > 0.f ? units / total : 0.f);
        units += frame.delayUnits;
    }
}

Animate::~Animate()
{
    safeRelease(_originalFrame);
    _animation->release();
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) ENGINE_LOG_ERROR("Animate: the target is not a sprite; nothing will show");
    // Assigning null drops a frame kept from an earlier run, so stop() then restores nothing.
    safeAssign(_originalFrame,
               sprite && _animation->getRestoreOriginalFrame() ? sprite->getSpriteFrame() : nullptr);
    _nextFrame = 0;
    _currentFrame = -1;
    _executedLoops = 0;
}

void Animate::stop()
{
    auto* sprite = dynamic_cast<Sprite*>(_target);
    // Comes before the base stop, while _target is still set.
    if (sprite && _originalFrame) sprite->setSpriteFrame(_originalFrame);
    safeRelease(_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t)
{
    const unsigned loops = _animation->getLoops();
    if (t < 1.f) {
        // With 2 loops, t = 0.75 becomes 1.5: loop 1, halfway through. A t of 1 skips this
        // wrapping, so the frames left are applied and the last one stays.
        t *= static_cast<float>(loops);
        const unsigned loop = static_cast<unsigned>(t);
        if (loop > _executedLoops) {
            _nextFrame = 0;
            _executedLoops = loop;
        }
        t = std::fmod(t, 1.f);
    }
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    for (int i = _nextFrame; i < static_cast<int>(frames.size()); ++i) {
        if (_splitTimes[i] > t) break;
        if (sprite) sprite->setSpriteFrame(frames[i].spriteFrame);
        _currentFrame = i;
        _nextFrame = i + 1;
    }
}

Animate* Animate::clone() const
{
    return create(_animation);
}

Animate* Animate::reverse() const
{
    const auto& source = _animation->getFrames();
    Animation* reversed = Animation::create();
    if (!reversed) return nullptr;
    // Each frame keeps its own delay: 1, 1, 2 becomes 2, 1, 1, and the new Animate computes its
    // split times from that.
    for (auto it = source.rbegin(); it != source.rend(); ++it)
        reversed->addSpriteFrame(it->spriteFrame, it->delayUnits);
    reversed->setDelayPerUnit(_animation->getDelayPerUnit());
    reversed->setLoops(_animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

} // namespace engine
