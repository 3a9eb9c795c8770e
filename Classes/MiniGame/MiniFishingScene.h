#pragma once

#include <vector>

#include "MiniGame/MiniBaseLayer.h"
#include "base/Vec2.h"

namespace engine {
class Event;
class NineSliceSprite;
class Scene;
class Sprite;
class Touch;
class Widget;
} // namespace engine

class Fish;
struct FishLevelData;

// Fishing: a line hangs from a boat and swings like a pendulum; a tap shoots the hook out along it;
// a fish the hook touches is reeled in and pays tickets, or adds or takes away playing time. A play
// lasts 120 s; fish swim and the time runs from the start, the hook is free after the countdown.
class MiniFishingScene : public MiniBaseLayer {
public:
    static constexpr int kPlayTime = 120;
    // Play stages of this game (kPlayStageOver ends a play).
    static constexpr int kStageCountdown = 0;
    static constexpr int kStageHookReady = 1;
    static constexpr int kStageHookOut = 2;
    // Tags of the hook's moves: the shot out and back, and a reel-in after the edge or a catch.
    static constexpr int kTagShoot = 1000;
    static constexpr int kTagReel = 1001;

    ENGINE_CREATE_FUNC(MiniFishingScene)
    // A scene holding a new game (empty if the game cannot be made).
    static engine::Scene* createScene();

    bool init() override;
    void startGame();
    // Every frame: the line follows the hook, the edge, the catch, fish that have crossed.
    void tick(float dt);
    // Every 2 s: one fish, two or three every third wave.
    void createWaveFish(float dt);
    // Every second of a play.
    void cunDownTick(float dt);
    // Claims the touch only while the hook is ready, and shoots.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // A fish has crossed the screen.
    void onFishFinishAction(engine::Ref* sender);
    void removeFish(engine::Ref* sender);
    void removePoolFish(engine::Ref* sender);
    void onAddTimeCallback(int seconds);
    void onSubTimeCallback(int seconds);

    void refresh() override;
    void restartGame() override;
    void pauseMiniGame() override;
    void resumeMiniGame() override;

    // The playfield, for the tests and the replays.
    int getTimeLeft() const { return _timeLeft; }
    void setTimeLeft(int seconds) { _timeLeft = seconds; }
    int getWaveCount() const { return _waveCount; }
    int getLineSound() const { return _lineSound; }
    engine::NineSliceSprite* getLine() const { return _line; }
    engine::Sprite* getHook() const { return _hook; }
    engine::Sprite* getBoat() const { return _boat; }
    const engine::Vec2& getLineOrigin() const { return _lineOrigin; }
    const engine::Vec2& getCatchPoint() const { return _catchPoint; }
    // Where the hook is now, in the layer's space (the centre of its square).
    engine::Vec2 hookPoint() const;
    // The fish on the hook, or null.
    Fish* getHookedFish() const;
    // The swimming fish, oldest first.
    std::vector<Fish*> getFishes() const;

protected:
    MiniFishingScene();
    ~MiniFishingScene() override;

private:
    void preLoadResource();
    void createUI();
    void showCountdown();
    void advanceCountdown();
    // One fish of a wave; false when it could not be made.
    bool addFish(int index);
    void catchFish(Fish* fish);
    // The hook back to the boat in `seconds`, then `whenBack`, with the line sound going.
    void reelIn(float seconds, void (MiniFishingScene::*whenBack)());
    void restartLineSound();
    void stopLineSound();
    // The hook is back: with a fish, its effects; either way the line swings again.
    void onLanding();
    void onEmptyReturn();
    void hookReady();
    void landTickets(const engine::Vec2& at, int tickets);
    void landTime(const engine::Vec2& at, const FishLevelData& data);

    int _timeLeft = 0;
    int _countdownStep = 0;
    int _waveCount = 0;
    float _lastFishY = 0.f;
    float _lastFishHalfHeight = 0.f;
    int _lineSound = -1;
    engine::Sprite* _boat = nullptr;
    engine::NineSliceSprite* _line = nullptr;
    engine::Sprite* _hook = nullptr;
    engine::Vec2 _lineOrigin;
    engine::Vec2 _catchPoint;
    engine::Widget* _timeLabel = nullptr;
    engine::Widget* _coinLabel = nullptr;
};
