#pragma once

#include <vector>

#include "MiniGame/MiniBaseLayer.h"
#include "anim/ArmatureAnimation.h"
#include "base/Rect.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class ParticleBatchNode;
class Scene;
class Touch;
class Widget;
} // namespace engine

class Mouse;

// Hit the mouse: mice run up four lanes; a tap brings the hammer down on the lane's strip and every
// running mouse inside it pays tickets; a mouse that reaches the top costs playing time. A play lasts
// 120 s; the countdown comes first.
class MiniHitMouseScene : public MiniBaseLayer {
public:
    static constexpr int kLaneCount = 4;
    static constexpr int kPlayTime = 120;
    // Play stages of this game.
    static constexpr int kStageCountdown = 0;
    static constexpr int kStagePlaying = 2;

    ENGINE_CREATE_FUNC(MiniHitMouseScene)
    // A scene holding a new game (empty if the game cannot be made).
    static engine::Scene* createScene();

    bool init() override;
    void startGame();
    // Every second of a play.
    void tick(float dt);
    // Every 4 s of a play: one mouse, sometimes two.
    void createMouseWave(float dt);
    // Always claims the touch; a tap on the board picks the lane and swings.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void hitCheck();
    // A mouse reached the top.
    void onMouseFinishAction(engine::Ref* sender);
    void removeMouse(engine::Ref* sender);
    void movementCallback(engine::Armature* armature, engine::MovementEventType type, const char* name);

    void refresh() override;
    void restartGame() override;
    void pauseMiniGame() override;
    void resumeMiniGame() override;

    // The playfield, for the tests and the replays.
    float getFieldHeight() const { return _fieldHeight; }
    float getLaneWidth() const { return _laneWidth; }
    // O, O + P, ..., O + 4P.
    float getLaneEdge(int k) const { return _laneEdges[k]; }
    float getLaneCenter(int lane) const { return _laneCenters[lane]; }
    const engine::Rect& getHitStrip(int lane) const { return _hitStrips[lane]; }
    int getWaveCount() const { return _waveCount; }
    int getHammerLane() const { return _hammerLane; }
    int getTimeLeft() const { return _timeLeft; }
    void setTimeLeft(int seconds) { _timeLeft = seconds; }
    engine::Armature* getHammer() const { return _hammer; }
    engine::Widget* getGamePanel() const { return _gamePanel; }
    // The running and knocked-out mice, oldest first.
    std::vector<Mouse*> getMice() const;

protected:
    MiniHitMouseScene();
    ~MiniHitMouseScene() override;

private:
    void createUI();
    void showCountdown();
    void advanceCountdown();
    // One mouse of a wave: false when it could not be made.
    bool addMouse(int index);
    void knockOut(Mouse* mouse);
    void emitParticles(const engine::Vec2& at);
    // A point of the game panel in this layer's space.
    engine::Vec2 toLayer(const engine::Vec2& panelPoint) const;

    float _fieldHeight = 0.f;
    float _laneWidth = 0.f;
    float _laneEdges[kLaneCount + 1] = {};
    float _laneCenters[kLaneCount] = {};
    engine::Rect _hitStrips[kLaneCount];
    int _waveCount = 0;
    int _countdownStep = 0;
    int _hammerLane = -1;
    int _timeLeft = 0;
    std::vector<int> _waveLanes;
    engine::Armature* _hammer = nullptr;
    engine::ParticleBatchNode* _burstBatch = nullptr;
    engine::ParticleBatchNode* _starBatch = nullptr;
    engine::Widget* _gamePanel = nullptr;
    engine::Widget* _timeLabel = nullptr;
    engine::Widget* _coinLabel = nullptr;
};
