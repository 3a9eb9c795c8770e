#pragma once

#include <string>
#include <vector>

#include "Entity/Item.h"
#include "base/Vec2.h"
#include "scene/Node.h"

namespace engine {
class Armature;
class Bone;
class CallFunc;
class ImageView;
class Sprite;
enum class MovementEventType;
} // namespace engine

class MonsterWidget;

// One medical tool in a prop panel: its picture on a base, the armature that plays while it works,
// and the ailment spots it treats. Every tool shares this class; what differs comes from the tool
// record and from the tool id (see onTriggerMomster). The treatment form owns 23 of them, forwards
// the touches on their pictures and hears back through notifications.
class ItemWidget : public engine::Node {
public:
    // Working states (hit state).
    enum HitState : int {
        HIT_IDLE = 0,
        HIT_DRAGGED = 1,
        HIT_WORKING = 2,   // waiting for the working animation
        HIT_WORK_DONE = 3, // work finished, waiting for release
        HIT_TRIGGERED = 4, // waiting for a trigger action (shake)
        HIT_APPLYING = 5,  // snapped onto the target
    };

    ItemWidget();
    ~ItemWidget() override;

    using engine::Node::init;
    // Binds the tool record of `id` and builds the picture; false (logged) when the id has no record.
    bool init(EGameItemType id);

    void addMonsterWidget(MonsterWidget* monster);
    // Null is ignored.
    void removeHitMonster(MonsterWidget* monster);
    // Relative: z-order += d.
    void setOrder(int d);

    // Touch path (target state free or held).
    void TouchBegin();
    void TouchMove();
    void TouchEnd();
    // Target path (target state working).
    void TargetBegin();
    void TargetMove();
    void TargetEnd();

    // Clamps `p` (picture-parent space) into the record's move range; an empty range leaves it.
    void CheckItemMoveRange(engine::Vec2& p);
    // True: the picture keeps following the finger.
    bool CheckTrigger();
    // The tool reached a treatable ailment; same return meaning as CheckTrigger.
    bool onTriggerMomster();
    // Snaps onto the target ailment, then runs `then` (may be null).
    void MoveTarget(engine::CallFunc* then);
    void TurnPos(const engine::Vec2& p, engine::CallFunc* then);
    // Moves the X-ray window (stencil and lower image) to where the picture stands at `p`.
    void setTushijingPos(const engine::Vec2& p, bool animated);

    // Animation steps.
    void onItemTouch();
    void onItemTrigger();
    void onItemHit();
    void onItemRelease();
    // Plain picture back, armature hidden.
    void ItemShowImg();

    // Completion and return.
    void setUserComplete();
    void propUserEnd();
    void moveUp();
    void bandAidEnd();

    void showTips();
    void hideTips();

    void setItemVideo();
    void setItemLock();

    void AnimationMovementEventListener(engine::Armature* armature, engine::MovementEventType type,
                                        const std::string& movementID);
    void onFrameEventListener(engine::Bone* bone, const std::string& event, int originFrameIndex,
                              int currentFrameIndex);

    // Read access for the form and tests.
    EGameItemType getItemId() const { return _itemId; }
    Item* getItemData() const { return _itemData; }
    engine::ImageView* getItemImage() const { return _itemImg; }
    engine::Armature* getArmature() const { return _armature; }
    const std::vector<MonsterWidget*>& getMonsterWidgets() const { return _monsters; }
    MonsterWidget* getTargetMonster() const { return _targetMonster; }
    int getHitState() const { return _hitState; }
    void setHitState(int state) { _hitState = state; }
    bool isItemLock() const { return _isLock; }
    bool isItemVideo() const { return _isVideo; }
    bool isVideoUnavailable() const { return _isVideoUnavailable; }
    const engine::Vec2& getHomePos() const { return _homePos; }
    engine::Sprite* getStarImg() const { return _starImg; }
    engine::Sprite* getArrowImg() const { return _arrowImg; }
    engine::Sprite* getBaseImg() const { return _baseImg; }
    engine::Sprite* getLockImg() const { return _lockImg; }

    // Tags of the actions and children the tool marks.
    static constexpr int kTipsActionTag = 100003;
    static constexpr int kPotionTag = 100015;

private:
    void playSoundFor(int soundId, bool remembered);
    bool hasMovement(int aniId) const;
    // The armature is playing the movement of `aniId` right now.
    bool isPlayingMovement(int aniId) const;
    void playMovement(int aniId);
    void burstLockIcon();
    void showArmature(bool show);

    engine::Vec2 _homePos;
    engine::Armature* _armature = nullptr;
    engine::Sprite* _starImg = nullptr;
    engine::Sprite* _arrowImg = nullptr;
    engine::ImageView* _itemImg = nullptr;
    engine::Sprite* _baseImg = nullptr;
    engine::Sprite* _lockImg = nullptr;
    EGameItemType _itemId = -1;
    Item* _itemData = nullptr;
    std::vector<MonsterWidget*> _monsters;
    MonsterWidget* _targetMonster = nullptr;
    int _hitState = HIT_IDLE;
    bool _isLock = false;
    bool _isVideo = false;
    bool _isVideoUnavailable = false;
};
