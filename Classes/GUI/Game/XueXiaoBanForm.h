#pragma once

#include "GUI/Form.h"
#include "base/Vec2.h"
#include "ui/Widget.h"

namespace engine {
class ImageView;
class Sprite;
} // namespace engine

// The plate tool's puzzle: four wobbling blood clots, each to be dragged onto its own spot. A hand
// shows the first move until the player touches a clot. When the fourth clot is in place the board
// celebrates, closes itself 3 s later and tells the treatment screen, which finishes the plate.
class XueXiaoBanForm : public Form {
    friend class UIFactory;

public:
    static constexpr int CLOT_COUNT = 4;
    static constexpr int WANDER_ROWS = 8;
    static constexpr int WANDER_STEPS = 4;
    // Each step of a row moves by its vector times this in 0.9 s; every row is a closed loop.
    static constexpr float WANDER_SCALE = 3.f;
    static constexpr float WANDER_STEP_TIME = 0.9f;
    static const engine::Vec2 WANDER_TABLE[WANDER_ROWS][WANDER_STEPS];
    // The clot's bottom-left corner must land within this many points right of and above its spot's.
    static constexpr float PLACE_REACH = 20.f;
    static constexpr int BURST_TAG = 100008;
    static constexpr int CELEBRATION_TAG = 100017;

    bool init() override;
    void onItemTouchListener(engine::Ref* sender, engine::Widget::TouchEventType type);
    void XuekuaiAction(engine::ImageView* clot, bool animate);
    void runHandAnimation(bool run);
    void TouchMove();
    bool CheckTrigger();
    void onHitComplete();
    void playCompleteAction();
    void onSuccessFinish(float dt);

    int getLastWanderRow() const { return _lastWanderRow; }
    engine::ImageView* getClot(int index) const;
    engine::ImageView* getSpot(int index) const;
    const engine::Vec2& getClotHome(int index) const;
    bool isPlaced(int index) const;
    engine::Sprite* getHand() const { return _hand; }

protected:
    XueXiaoBanForm() : Form(WINDOW_ID_XUEXIAOBAN) {}
    ~XueXiaoBanForm() override = default;

private:
    bool hasClot(int index) const { return index >= 0 && index < CLOT_COUNT && _clots[index]; }

    engine::Sprite* _hand = nullptr;
    int _lastWanderRow = 0;
    engine::ImageView* _clots[CLOT_COUNT] = {};
    engine::ImageView* _spots[CLOT_COUNT] = {};
    engine::Vec2 _clotHomes[CLOT_COUNT];
    int _placed[CLOT_COUNT] = {};
    int _currentClot = -1;
    bool _finished = false;
};
