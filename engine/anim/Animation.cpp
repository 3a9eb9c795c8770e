/*
 * Builds the frame list of a flip-book animation and keeps a running sum of its delay units.
 * Frames are retained when added and released by the destructor.
 */
#include "anim/Animation.h"

#include "base/Log.h"
#include "render/SpriteFrame.h"

namespace engine {

Animation* Animation::create()
{
    Animation* animation = new (std::nothrow) Animation();
    if (animation) animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    Animation* animation = create();
    if (!animation) return nullptr;
    // Null frames are logged and skipped, so {a, null, b} at 0.1 s per unit gives two units and
    // lasts 0.2 s.
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame, 1.f);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation()
{
    for (Frame& frame : _frames) frame.spriteFrame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits)
{
    if (!frame) {
        ENGINE_LOG_ERROR("Animation::addSpriteFrame: the frame is null");
        return;
    }
    frame->retain();
    _frames.push_back(Frame{frame, delayUnits});
    _totalDelayUnits += delayUnits;
}

} // namespace engine
