#pragma once

#include <string>
#include <vector>

#include "GUI/Form.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "ui/Widget.h"

namespace engine {
class Armature;
class Bone;
class Button;
class ClippingNode;
class DrawNode;
class Event;
class EventListenerAcceleration;
class ImageView;
class RenderTexture;
class Sprite;
class Touch;
enum class MovementEventType;
} // namespace engine

class BoardLayers;
class ItemWidget;
class MenuControl;
class Player;
class PlayerControl;

// The treatment screen: the patient with its ailment spots, the prop box whose tools drop out in
// pages of six, the blanket, the infusion stand, the hint picture, the in-game menu and the
// mini-game button. Tools, ailments and pickers report to it through named notifications; the tools
// also reach it through the window registry (window 3) for the X-ray window and the stand.
class GameForm : public Form {
    friend class UIFactory;

public:
    static constexpr int ITEM_SLOT_COUNT = 23;
    // The plate tool's slot, alone on the last page.
    static constexpr int PLATE_SLOT = 22;
    // Tools in slots 0 to 11 come from the patient's record.
    static constexpr int PATIENT_ITEM_COUNT = 12;

    // What a touch on a tool means right now.
    enum TargetState : int {
        TARGET_FREE = 0,
        TARGET_WORKING = 1,
        TARGET_SHAKE = 2,
        TARGET_RUNNING = 3,
        TARGET_HELD = 4,
    };

    // Every animation id the screen makes armatures of for the current patient (its own, the
    // patient's expressions, the tools'), so they can be read ahead; its own alone without a patient.
    static std::vector<int> animationIds(const Player* player);
    // The patient is shown through the X-ray window's clip (patient 0).
    static bool hasXray(const Player* player);
    // The X-ray window's clip: what it holds is cut away inside `window` (a quadrangle in the
    // clip's space). Autoreleased; the stencil is a child of the clip.
    static engine::ClippingNode* createXrayClip(const engine::Vec2 window[4]);

    void onEnter() override;
    bool init() override;
    engine::RenderTexture* getPictureRender() override;
    // Shows or hides what the photo leaves out: the prop panels, the blanket, the X-ray window, the
    // prop box and the mini-game button.
    void photoSetting(bool visible);

    // Null outside 0 to 22.
    ItemWidget* getItem(int slot) const;

    // Buttons and touches.
    void onMiniButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onBoxButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The menu's right and left arrows.
    void onNextButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onReturnButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onBeiziTouchListener(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Every tool picture; the sender's tag is its slot.
    void onItemTouchListener(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Free touches on "Panel_touch": the patient's eyes follow the finger.
    bool onTouchBeginListener(engine::Touch* touch, engine::Event* event);
    void onTouchMoveListener(engine::Touch* touch, engine::Event* event);
    void onTouchEndListener(engine::Touch* touch, engine::Event* event);

    // Tool pages.
    void propOpen(float delay);
    void propOpenCallback();
    void propClose(float delay);
    void propCloseCallback();
    // The prop box, time and cold armatures.
    void AnimationMovementEventListener(engine::Armature* armature, engine::MovementEventType type,
                                        const std::string& movementID);

    void showTips();
    void hideTips();

    // Timed.
    void showSceneForm(float dt);
    void showCoolAction(float dt);
    void showCompleteForm(float dt);

    // Used by the notification handlers and the tools.
    void showTimeAni();
    void showShakeAni();
    void onFrameEventListener(engine::Bone* bone, const std::string& event, int originFrameIndex,
                              int currentFrameIndex);
    void onDiaoPingAction(bool show);
    void onXuexiaoBanFinish();

    // Observers; the object is always null.
    void onItemTargerTrigger(engine::Ref* object);
    void onItemTargerRelease(engine::Ref* object);
    void onItemBandAid(engine::Ref* object);
    void onItemTargerStop(engine::Ref* object);
    void onItemTargerMax(engine::Ref* object);
    void bandAidCallback(engine::Ref* object);
    void onItemShakeDevice(engine::Ref* object);
    void moveUpCallback(engine::Ref* object);
    void cureBone(engine::Ref* object);
    void showJieshi(engine::Ref* object);
    void playCompleteAction(engine::Ref* object);
    void jiguangComplete(engine::Ref* object);
    void weijingComplete(engine::Ref* object);
    void showWeijing(engine::Ref* object);
    void dianjiqiComplete(engine::Ref* object);
    void showItemUserTip(engine::Ref* object);
    void hideItemUserTip(engine::Ref* object);
    void onLockVideoNot(engine::Ref* object);
    void onLockGameNot(engine::Ref* object);
    void onPopAdShow(engine::Ref* object);

    // The names observed, in registration order.
    static const char* const kObservedNames[20];

    // State the tools and tests read. Nodes are children of the form's tree, not owned here.
    // True: the next completed "Ani_prop_open" drops the page out; false: pulls it back in.
    bool isOpenNext = true;
    // 0: slots 0-5, 1: slots 6-11, 2: the plate.
    int page = 0;
    MenuControl* menu = nullptr;
    // The tool that was touched last (one of the slots), or null.
    ItemWidget* currentItem = nullptr;
    int targetState = TARGET_FREE;
    PlayerControl* role = nullptr;
    engine::Widget* propPanel1 = nullptr;
    engine::Widget* propPanel2 = nullptr;
    engine::Widget* propPanel3 = nullptr;
    engine::Widget* personPanel = nullptr;
    // The X-ray composition, patient 0 only.
    engine::Sprite* xrayDownImg = nullptr;
    engine::Sprite* boneCuredImg = nullptr;
    engine::Sprite* skeletonImg = nullptr;
    engine::DrawNode* xrayStencil = nullptr;
    engine::ClippingNode* xrayClip = nullptr;
    engine::ImageView* tipsImg = nullptr;
    engine::ImageView* diaopingImg = nullptr;
    engine::ImageView* beiziImg = nullptr;
    engine::Vec2 beiziLastTouch;
    engine::Vec2 beiziHome;
    // Cold spells run only while the blanket is off the patient.
    bool isUncovered = true;
    engine::Button* miniButton = nullptr;
    engine::Armature* shakeArmature = nullptr;
    engine::Armature* timeArmature = nullptr;
    engine::Armature* propArmature = nullptr;
    engine::Armature* coldArmature = nullptr;
    // Live only while a shake is awaited.
    engine::EventListenerAcceleration* accListener = nullptr;
    // A tool touch began and has not ended.
    bool isTouching = false;
    // The drawing screen's board layers made since the last cure (null before it and once handed over).
    BoardLayers* boardLayers() const { return _boardLayers; }

protected:
    GameForm();
    ~GameForm() override;

private:
    // Patient 0's X-ray window: the skeleton under the patient, who is cut away inside the stencil.
    void buildXray(const engine::Size& win);
    // One spot per ailment record of the treatment area, on the patient, registered with its tool.
    void addMonsters(const engine::Vec2& origin);
    // The board layers were handed over (or are not wanted): no more steps, no more hold.
    void dropBoardLayers();

    ItemWidget* _items[ITEM_SLOT_COUNT] = {};
    // The drawing screen's board layers, made from the last cure and handed to the next screen.
    BoardLayers* _boardLayers = nullptr;
};
