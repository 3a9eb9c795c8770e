#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class SpriteFrame;

// A flip-book: sprite frames shown one after the other, each for a number of delay units.
class Animation : public Ref {
public:
    struct Frame {
        SpriteFrame* spriteFrame; // retained
        float delayUnits;
    };

    static Animation* create();
    // Each frame lasts one unit of `delayPerUnit` seconds; the whole runs `loops` times (0 counts as 1).
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.f, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.f);
    const std::vector<Frame>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops == 0 ? 1 : loops; }
    // Put the sprite's own frame back when the animation stops.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // One pass, in seconds.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

    ~Animation() override;

private:
    Animation() = default;
    std::vector<Frame> _frames;
    float _delayPerUnit = 0.f;
    float _totalDelayUnits = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
