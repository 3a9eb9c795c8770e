#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "render/BlendFunc.h"
#include "scene/Node.h"

namespace engine {

class PlistValue;
class Texture2D;

// A particle emitter read from a particle-designer property list: gravity or radial emitters,
// coloured, sized and turning quads of one texture. The node's position is the emitter's centre.
// Particles draw straight from the system, or through a ParticleBatchNode parent that shares the
// texture. Randomness comes from the system's own generator, so the game's rand() sequence is never
// disturbed by effects on screen.
class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1.f;
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    // FREE: particles stay where they were emitted in the world; RELATIVE: they move with the
    // system's parent; GROUPED: they move with the system.
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

    // Null, with a logged reason, when the file is missing or not a usable particle definition.
    // Systems made from a file remove themselves from their parent when they have finished.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDictionary(const PlistValue& dictionary, const std::string& directory,
                                                const std::string& nameForErrors);

    void update(float dt) override;
    // Stops emitting; live particles play out.
    void stopSystem();
    // Kills every particle and starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return _active; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    int getTotalParticles() const { return _totalParticles; }
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    Mode getEmitterMode() const { return _mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    void setRandomSeed(uint32_t seed) { _random = seed ? seed : 1u; }
    // Each system made takes the next seed of one process-wide sequence; this starts it over, so a
    // game launched again in the same process sees the same effects as a fresh process would.
    static void restartSeedSequence();

    void onEnter() override;
    void onExit() override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    struct Particle {
        Vec2 origin; // where the emitter was, in the space particles live in
        Vec2 offset; // from the origin
        Color4F color, deltaColor;
        float size = 0.f, deltaSize = 0.f;
        float rotation = 0.f, deltaRotation = 0.f;
        float timeToLive = 0.f;
        // gravity mode
        Vec2 direction;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // radius mode
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;
    };
    const std::vector<Particle>& getParticles() const { return _particles; }

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const PlistValue& dictionary, const std::string& directory,
                            const std::string& nameForErrors);

private:
    float random01();
    float randomMinus1To1();
    void addParticle();
    // Maps the space particles live in to the node's space at the current transform.
    AffineTransform spawnTransform() const;
    AffineTransform particleSpaceToWorld(const AffineTransform& nodeToWorld) const;
    bool loadTexture(const PlistValue& dictionary, const std::string& directory,
                     const std::string& nameForErrors);

    std::vector<Particle> _particles;
    int _totalParticles = 0;
    float _duration = DURATION_INFINITY;
    float _elapsed = 0.f;
    float _emitCounter = 0.f;
    float _emissionRate = 0.f;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    uint32_t _random = 1u;

    float _life = 0.f, _lifeVar = 0.f;
    float _angle = 0.f, _angleVar = 0.f;
    Vec2 _posVar;
    float _startSize = 0.f, _startSizeVar = 0.f, _endSize = 0.f, _endSizeVar = 0.f;
    float _startSpin = 0.f, _startSpinVar = 0.f, _endSpin = 0.f, _endSpinVar = 0.f;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    // gravity mode
    Vec2 _gravity;
    float _speed = 0.f, _speedVar = 0.f;
    float _radialAccel = 0.f, _radialAccelVar = 0.f, _tangentialAccel = 0.f, _tangentialAccelVar = 0.f;
    // radius mode
    float _startRadius = 0.f, _startRadiusVar = 0.f, _endRadius = 0.f, _endRadiusVar = 0.f;
    float _rotatePerSecond = 0.f, _rotatePerSecondVar = 0.f;
};

} // namespace engine
