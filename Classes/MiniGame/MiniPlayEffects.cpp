/*
 * Sends an info sprite on a short flight built as one action sequence, and finds pictures by name.
 * The steps are gathered in a list because the opening delay and the arrival callback are
 * optional.
 */
#include "MiniGame/MiniPlayEffects.h"

#include <cstdlib>
#include <vector>

#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "render/SpriteFrameCache.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

void MiniPlayEffects::flyTimeInfo(engine::Node* layer, engine::Sprite* info, engine::Sprite* label,
                                  const engine::Vec2& from, const engine::Vec2& to, float showDelay,
                                  std::function<void()> onArrive)
{
    // Without a layer or sprite nothing flies, and onArrive is not called either.
    if (!layer || !info) return;
    info->setPosition(from);
    layer->addChild(info, 10);
    if (label) {
        const engine::Size size = info->getContentSize();
        label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        // As a child of the info, the label moves and shrinks with it. For an info 100 wide it
        // starts at x 110, leaving a gap of 10.
        label->setPosition(1.1f * size.width, 0.5f * size.height);
        label->setScale(0.6f);
        info->addChild(label);
    }
    // The draws give a net shift of -130 to -71 and a jump height of 70 to 129.
    const float dy = static_cast<float>(std::rand() % 60 - 30 - 100);
    const float height = static_cast<float>(std::rand() % 60 - 30 + 100);
    std::vector<engine::FiniteTimeAction*> steps;
    if (showDelay > 0.f) {
        info->setVisible(false);
        steps.push_back(engine::DelayTime::create(showDelay));
        steps.push_back(engine::Show::create());
    }
    steps.push_back(engine::JumpBy::create(0.3f, engine::Vec2(0.f, dy), height, 1));
    steps.push_back(engine::DelayTime::create(0.3f));
    steps.push_back(
        engine::Spawn::create(engine::MoveTo::create(0.5f, to), engine::ScaleTo::create(0.5f, 0.2f)));
    // Runs before the removal, so the info is still on the layer when the callback starts.
    if (onArrive) steps.push_back(engine::CallFunc::create(std::move(onArrive)));
    steps.push_back(engine::RemoveSelf::create());
    info->runAction(engine::Sequence::create(steps));
}

engine::Sprite* MiniPlayEffects::picture(const char* name)
{
    if (!name) return nullptr;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return engine::Sprite::createWithSpriteFrameName(name);
    return engine::Sprite::create(name);
}
