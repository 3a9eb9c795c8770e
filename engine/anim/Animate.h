#pragma once

#include <vector>

#include "action/IntervalActions.h"

namespace engine {

class Animation;
class SpriteFrame;

// Shows an Animation's frames on a Sprite over the animation's duration times its loops.
class Animate : public ActionInterval {
public:
    // Null (logged) for a null animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return _animation; }
    // The frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;

    ~Animate() override;

protected:
    explicit Animate(Animation* animation);

private:
    Animation* _animation;          // retained
    std::vector<float> _splitTimes; // where each frame starts, 0..1 of one pass
    int _nextFrame = 0;
    int _currentFrame = -1;
    unsigned _executedLoops = 0;
    SpriteFrame* _originalFrame = nullptr; // retained while running, to restore
};

} // namespace engine
