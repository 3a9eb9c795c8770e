#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Animation;

// Frame animations shared by name.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Replaces an animation already cached under `name`.
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);

private:
    AnimationCache() = default;
    ~AnimationCache();
    std::unordered_map<std::string, Animation*> _animations;
};

} // namespace engine
