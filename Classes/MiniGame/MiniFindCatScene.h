#pragma once

#include <vector>

#include "MiniGame/MiniBaseLayer.h"
#include "base/Vec2.h"

namespace engine {
class ColorLayer;
class Event;
class Scene;
class Touch;
class Widget;
} // namespace engine

class Box;

// One level of find the cat.
struct CatLevelData {
    int level;
    int boxes;
    int swaps;
    float swapTime; // seconds per swap
    int tickets;    // paid for a right pick
};

// Find the cat: the cat hides in one of two to four boxes, the boxes swap places, and the player taps
// the box with the cat. A right pick pays tickets and builds the next, harder level; the first wrong
// pick ends the play. There is no time limit.
class MiniFindCatScene : public MiniBaseLayer {
public:
    static constexpr int _levelDataCounts = 30;
    static const CatLevelData catLevelDatas[_levelDataCounts];
    static constexpr int kMaxBoxes = 4;
    static const int _zOrers[kMaxBoxes];
    static const int _checkSeq[kMaxBoxes];
    // Play stages of this game.
    static constexpr int kStageBusy = 1;
    static constexpr int kStagePicking = 2;
    static constexpr int kIntroTag = 1000;
    // The boxes' names while picking is open (none otherwise).
    static constexpr const char* kCatBoxName = "Box_cat";
    static constexpr const char* kEmptyBoxName = "Box_empty";

    // The record of level `level` (1-based); levels past the table use its last record.
    static const CatLevelData& levelData(int level);

    ENGINE_CREATE_FUNC(MiniFindCatScene)
    // A scene holding a new game (empty if the game cannot be made).
    static engine::Scene* createScene();

    bool init() override;
    void startGame();
    // Builds the level in the level field: its boxes with the cat shown, the swaps 2 s later.
    void createBoxWave();
    // One swap; the next follows when this one is done, picking once all are done.
    void randomSwapeBox();
    // The listed box standing on (or moving to) slot `target`, or null.
    Box* getBoxByIndex(int target) const;
    // Claims the touch only while picking is allowed.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void refresh() override;
    void restartGame() override;
    void pauseMiniGame() override;
    void resumeMiniGame() override;

    // For the tests and the replays.
    int getLevel() const { return _level; }
    void setLevel(int level) { _level = level; }
    int getBoxCount() const { return _boxCount; }
    int getSwapCount() const { return _swapCount; }
    int getSwapsDone() const { return _swapsDone; }
    float getSwapTime() const { return _swapTime; }
    int getCatSlot() const { return _catSlot; }
    bool isRightPick() const { return _rightPick; }
    const engine::Vec2& getSlotPoint(int slot) const { return _points[slot]; }
    engine::ColorLayer* getBoxLayer() const { return _boxLayer; }
    // The boxes of the level being played, in slot order of their creation.
    std::vector<Box*> getBoxes() const;

protected:
    MiniFindCatScene();
    ~MiniFindCatScene() override;

private:
    void createUI();
    void showCountdown();
    void advanceCountdown();
    // The slot points and the box layer's scale for `boxes` boxes; false for a count without a table.
    bool setSlots(int boxes);
    void afterSwap();
    void pick(Box* box);
    // Puts a box that is still moving on its target slot at once.
    void settle(Box* box);

    int _countdownStep = 0;
    int _level = 1;
    int _boxCount = 0;
    float _swapTime = 0.f;
    int _swapCount = 0;
    int _swapsDone = 0;
    bool _rightPick = false;
    int _catSlot = 0;
    engine::Vec2 _points[kMaxBoxes];
    engine::ColorLayer* _boxLayer = nullptr;
    engine::Widget* _roundLabel = nullptr;
    engine::Widget* _coinLabel = nullptr;
};
