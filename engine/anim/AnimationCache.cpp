/*
 * Keeps animations by name in a lazily created singleton. The map holds one reference per entry,
 * given back when the entry is replaced or removed or the cache is destroyed.
 */
#include "anim/AnimationCache.h"

#include "anim/Animation.h"

namespace engine {

namespace {
AnimationCache* s_instance = nullptr;
}

AnimationCache* AnimationCache::getInstance()
{
    if (!s_instance) s_instance = new AnimationCache();
    return s_instance;
}

void AnimationCache::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

AnimationCache::~AnimationCache()
{
    for (auto& entry : _animations) entry.second->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (!animation) return;
    // Retained before the old entry is released, so adding the same animation again under its name
    // cannot free it in between.
    animation->retain();
    auto it = _animations.find(name);
    if (it != _animations.end()) {
        it->second->release();
        it->second = animation;
    } else {
        _animations.emplace(name, animation);
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    auto it = _animations.find(name);
    return it != _animations.end() ? it->second : nullptr;
}

void AnimationCache::removeAnimation(const std::string& name)
{
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    it->second->release();
    _animations.erase(it);
}

} // namespace engine
