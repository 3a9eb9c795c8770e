#include "GUI/Game/ItemWidget.h"

#include <algorithm>

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameParticles.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/UIManager.h"
#include "action/EaseActions.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "base/Log.h"
#include "core/NotificationCenter.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"

using engine::Vec2;

namespace {

constexpr int kPlateId = 22;
constexpr int kMarkZ = 3;
constexpr int kLockZ = 100;
constexpr int kFractureTag = 1;
constexpr int kPrickAni = 303;
constexpr float kSnapTime = 0.3f;

Player* player()
{
    return EntityMgr::getInstance()->getPlayer();
}

GameForm* gameForm()
{
    return dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME));
}

void post(const char* name)
{
    engine::NotificationCenter::getInstance()->postNotification(name);
}

int use(int id)
{
    Player* p = player();
    return p ? p->getItemUse(id) : ITEM_USE_NONE;
}

void setUse(int id, EItemUseType state)
{
    if (Player* p = player()) p->setItemUse(id, state);
}

// Points the arrow of slot `slot` at the tool to use next.
void tip(int slot)
{
    if (Player* p = player()) p->tipSlot = slot;
    post("showItemTips");
}

void stopSound()
{
    SoundManage::getInstance()->stopSound();
}

engine::Sprite* frameSprite(const char* name)
{
    return engine::Sprite::createWithSpriteFrameName(name);
}

// The squash a tool's base and picture make: wide, tall, back.
engine::Action* squash(float t1, float t2, float t3)
{
    return engine::Sequence::create(engine::ScaleTo::create(t1, 1.3f, 0.7f),
                                    engine::ScaleTo::create(t2, 0.7f, 1.3f),
                                    engine::ScaleTo::create(t3, 1.f, 1.f));
}

bool isOneOf(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

ItemWidget::ItemWidget()
{
    setCascadeOpacityEnabled(true);
    _baseImg = frameSprite("prop_di.png");
    if (_baseImg) {
        addChild(_baseImg);
        setContentSize(_baseImg->getContentSize());
    }
    const engine::Size size = getContentSize();
    _starImg = frameSprite("xingxingbiaoshi.png");
    if (_starImg) {
        _starImg->setPosition(Vec2(0.4f * size.width, -0.4f * size.height));
        _starImg->setVisible(false);
        addChild(_starImg, kMarkZ);
    }
    _arrowImg = frameSprite("Ani_jiantou.png");
    if (_arrowImg) {
        _arrowImg->setRotation(-135.f);
        _arrowImg->setPosition(Vec2(0.9f * size.width, 0.9f * size.height));
        _arrowImg->setVisible(false);
        addChild(_arrowImg, kMarkZ);
    }
}

ItemWidget::~ItemWidget() = default;

bool ItemWidget::init(EGameItemType id)
{
    _itemId = id;
    Player* p = player();
    _itemData = p && p->itemList ? p->itemList->getItemByID(id) : nullptr;
    if (!_itemData) {
        engine::Log::write(engine::LogLevel::Error, "ItemWidget: no tool record with id %d", id);
        return false;
    }
    if (_itemData->ID == kPlateId && _baseImg) _baseImg->setSpriteFrame(std::string("prop_panzi.png"));

    _itemImg = engine::ImageView::create(_itemData->image);
    if (!_itemImg) return false;
    addChild(_itemImg);
    _itemImg->setTouchEnabled(true);
    // Stable names, so scripts can take a tool by its working end at any frame size.
    const std::string name = "Tool_" + std::to_string(id);
    _itemImg->setName(name);
    const engine::Rect& area = _itemData->trigger;
    engine::Node* tip = engine::Node::create();
    tip->setName(name + "_tip");
    tip->setPosition(area.origin.x + area.size.width / 2.f, area.origin.y + area.size.height / 2.f);
    _itemImg->addChild(tip);

    if (!_itemData->aniIds.empty()) {
        _armature = p->getAnimationArmature(_itemData->getAniID(ITEM_ANI_TOUCH));
        if (_armature) {
            _armature->setPosition(_itemImg->getPosition());
            _armature->setVisible(false);
            _armature->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType t, const std::string& movement) {
                    AnimationMovementEventListener(a, t, movement);
                });
            _armature->getAnimation()->setFrameEventCallFunc(
                [this](engine::Bone* bone, const std::string& event, int origin, int current) {
                    onFrameEventListener(bone, event, origin, current);
                });
            _itemImg->getParent()->addChild(_armature);
        }
    }
    _isVideoUnavailable = false;
    setItemVideo();
    setItemLock();
    _homePos = _itemImg->getPosition();
    return true;
}

void ItemWidget::burstLockIcon()
{
    if (!_lockImg) return;
    const engine::Size size = _lockImg->getContentSize();
    GameParticles::add(_lockImg, "Particles/dange.plist", Vec2(size.width * 0.5f, size.height * 0.5f), 0,
                       engine::Node::INVALID_TAG);
    _lockImg->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::RemoveSelf::create(true)));
    _lockImg = nullptr;
}

void ItemWidget::setItemVideo()
{
    if (!KeshJni::getInstance()->canPlayVideo()) {
        _isVideoUnavailable = true;
        return;
    }
    if (!_itemData || !_itemData->isVideo) return;
    _isVideoUnavailable = false;
    Player* p = player();
    _isVideo = p && p->getIsVideoItem(p->currentRole);
    if (!_isVideo) {
        burstLockIcon();
    } else if (!_lockImg) {
        _lockImg = engine::Sprite::create("video_icon.png");
        if (_lockImg) {
            const engine::Size size = getContentSize();
            _lockImg->setPosition(Vec2(0.3f * size.width, -0.3f * size.height));
            addChild(_lockImg, kLockZ);
        }
    }
}

void ItemWidget::setItemLock()
{
    if (!_itemData || !(_itemData->isLock || (_itemData->isVideo && _isVideoUnavailable))) return;
    Player* p = player();
    const int patient = p ? p->currentRole : 0;
    const bool unlocked =
        SaveManage::getInstance()->getBoolSave(static_cast<SAVE_ID>(IS_LOCK_0 + patient), false);
    _isLock = !unlocked;
    if (unlocked) {
        burstLockIcon();
    } else if (!_lockImg) {
        _lockImg = frameSprite("role_lock1.png");
        if (_lockImg) {
            const engine::Size size = getContentSize();
            _lockImg->setPosition(Vec2(0.3f * size.width, -0.3f * size.height));
            addChild(_lockImg, kLockZ);
        }
    }
}

void ItemWidget::addMonsterWidget(MonsterWidget* monster)
{
    if (monster) _monsters.push_back(monster);
}

void ItemWidget::setOrder(int d)
{
    setLocalZOrder(getLocalZOrder() + d);
}

// ---- touch path ----

void ItemWidget::TouchBegin()
{
    hideTips();
    onItemTouch();
    if (_itemId != kPlateId && _baseImg) {
        _baseImg->stopAllActions();
        _baseImg->runAction(squash(0.05f, 0.05f, 0.05f));
    }
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    _hitState = HIT_DRAGGED;
    if (_itemId == 10) {
        if (GameForm* form = gameForm()) {
            if (form->xrayStencil) form->xrayStencil->setVisible(true);
            if (form->xrayDownImg) form->xrayDownImg->setVisible(true);
        }
    } else if (_itemId == 5) {
        if (!_monsters.empty()) _monsters.front()->runAnimation(true);
        if (GameForm* form = gameForm()) form->onDiaoPingAction(true);
    }
    if (_itemId != 15) {
        for (MonsterWidget* monster : _monsters) monster->runAnimation(true);
    }
}

void ItemWidget::TouchMove()
{
    if (!_itemImg) return;
    if (_hitState != HIT_DRAGGED && _hitState != HIT_WORKING && _hitState != HIT_WORK_DONE &&
        _hitState != HIT_APPLYING) {
        return;
    }
    Vec2 p = _homePos + (_itemImg->getTouchMovePosition() - _itemImg->getTouchBeganPosition());
    CheckItemMoveRange(p);
    if (!CheckTrigger()) return;
    _itemImg->setPosition(p);
    if (_armature) _armature->setPosition(p);
    if (_itemId == 10) setTushijingPos(p, false);
}

void ItemWidget::CheckItemMoveRange(Vec2& p)
{
    if (!_itemData || !_itemImg) return;
    const engine::Rect& range = _itemData->moveRange;
    if (range.size.width <= 0.f || range.size.height <= 0.f) return;
    // The range is written for the 640 x 960 reference screen, like every layout position: on a
    // wider or taller screen it stretches with the layout, so the patient stays within reach.
    const Vec2 origin(range.origin.x * SCALE_W, range.origin.y * SCALE_H);
    const float w = range.size.width * SCALE_W * _itemImg->getScaleX();
    const float h = range.size.height * SCALE_H * _itemImg->getScaleY();
    engine::Node* parent = _itemImg->getParent();
    Vec2 world = parent->convertToWorldSpace(p);
    world.x = std::clamp(world.x, origin.x, origin.x + w);
    world.y = std::clamp(world.y, origin.y, origin.y + h);
    p = parent->convertToNodeSpace(world);
}

bool ItemWidget::CheckTrigger()
{
    if (!_itemData || !_itemImg) return true;
    const float sx = _itemImg->getScaleX();
    const float sy = _itemImg->getScaleY();
    const Vec2 origin = _itemImg->convertToWorldSpace(Vec2(0.f, 0.f));
    const engine::Rect& t = _itemData->trigger;
    const engine::Rect area(origin.x + t.origin.x * sx, origin.y + t.origin.y * sy, t.size.width * sx,
                            t.size.height * sy);
    for (MonsterWidget* monster : _monsters) {
        const engine::Rect spot(monster->convertToWorldSpace(Vec2(0.f, 0.f)), monster->getContentSize());
        if (!area.intersectsRect(spot)) continue;
        _targetMonster = monster;
        const int left = monster->getDoneNum();
        if (left > 0 || left == -1) return onTriggerMomster();
    }
    return true;
}

void ItemWidget::TouchEnd()
{
    if (_itemId == 10) {
        if (GameForm* form = gameForm()) {
            if (form->skeletonImg) {
                if (engine::Node* fracture = form->skeletonImg->getChildByTag(kFractureTag))
                    fracture->setVisible(false);
            }
            if (form->xrayStencil) form->xrayStencil->setVisible(false);
            if (form->xrayDownImg) form->xrayDownImg->setVisible(false);
        }
        setTushijingPos(Vec2(-1500.f, -900.f), false);
    } else if (_itemId == 5) {
        if (GameForm* form = gameForm()) form->onDiaoPingAction(false);
    } else if (_itemId == 2 && _hitState == HIT_WORK_DONE) {
        _hitState = HIT_IDLE;
        return;
    }
    TurnPos(_homePos, engine::CallFunc::create(this, &ItemWidget::propUserEnd));
    onItemRelease();
    ItemShowImg();
    _hitState = HIT_IDLE;
    for (MonsterWidget* monster : _monsters) monster->runAnimation(false);
}

// ---- the tool reached a treatable ailment ----

bool ItemWidget::onTriggerMomster()
{
    auto showPictures = [this] {
        for (MonsterWidget* monster : _monsters) {
            if (monster->getPicture()) monster->getPicture()->setVisible(true);
        }
    };
    auto twinkleOff = [this] {
        for (MonsterWidget* monster : _monsters) monster->runAnimation(false);
    };
    bool follow = false;

    switch (_itemId) {
    case 0:
    case 4:
        _hitState = HIT_APPLYING;
        post("ItemTargetMax");
        MoveTarget(nullptr);
        onItemHit();
        break;
    case 1:
        _hitState = HIT_TRIGGERED;
        post("ItemTargetShake");
        MoveTarget(nullptr);
        onItemTrigger();
        twinkleOff();
        break;
    case 2:
        _hitState = HIT_APPLYING;
        post("ItemTargetMax");
        MoveTarget(nullptr);
        onItemHit();
        if (_itemImg) _itemImg->setOpacity(0);
        showArmature(false);
        break;
    case 3:
    case 7:
    case 9:
    case 19:
        _hitState = HIT_WORKING;
        onItemHit();
        follow = true;
        break;
    case 5:
        post("ItemTargetStop");
        _hitState = HIT_APPLYING;
        onItemHit();
        MoveTarget(nullptr);
        if (!_monsters.empty()) _monsters.front()->runAnimation(false);
        break;
    case 6:
        _hitState = HIT_TRIGGERED;
        post("ItemTargetTrigger");
        onItemTrigger();
        MoveTarget(nullptr);
        break;
    case 8:
        _hitState = HIT_IDLE;
        post("ItemTargetBandAid");
        MoveTarget(nullptr);
        onItemTrigger();
        twinkleOff();
        follow = true;
        break;
    case 10:
        if (use(11) == ITEM_USE_DONE) {
            follow = true;
            break;
        }
        _hitState = HIT_APPLYING;
        post("ItemTargetMax");
        MoveTarget(nullptr);
        onItemHit();
        tip(11);
        if (GameForm* form = gameForm(); form && form->skeletonImg) {
            if (engine::Node* fracture = form->skeletonImg->getChildByTag(kFractureTag))
                fracture->setVisible(true);
        }
        break;
    case 11:
        if (use(10) != ITEM_USE_DONE) {
            tip(10);
            follow = true;
            break;
        }
        _hitState = HIT_APPLYING;
        post("ItemTargetStop");
        onItemHit();
        MoveTarget(nullptr);
        break;
    case 12:
        if (use(12) != ITEM_USE_NONE) {
            follow = true;
            break;
        }
        _hitState = HIT_APPLYING;
        post("ItemTargetMax");
        onItemHit();
        MoveTarget(nullptr);
        break;
    case 13:
        _hitState = HIT_APPLYING;
        post("ItemTargetStop");
        MoveTarget(nullptr);
        if (use(12) != ITEM_USE_NONE) {
            onItemHit();
        } else {
            onItemTrigger();
        }
        break;
    case 14:
        stopSound();
        if (use(14) != ITEM_USE_NONE) {
            _hitState = HIT_APPLYING;
            post("ItemTargetMax");
            MoveTarget(nullptr);
            onItemTrigger();
        } else {
            _hitState = HIT_WORKING;
            post("ShowJieshi");
            moveUp();
            setUserComplete();
            showPictures();
            setUse(14, ITEM_USE_USING);
            tip(11);
        }
        break;
    case 15:
        if (use(14) == ITEM_USE_NONE) {
            tip(10);
        } else {
            _hitState = HIT_WORKING;
            onItemHit();
        }
        follow = true;
        break;
    case 16:
        stopSound();
        if (use(16) == ITEM_USE_NONE) {
            _hitState = HIT_WORKING;
            post("ShowWeijing");
            setUse(16, ITEM_USE_USING);
            moveUp();
            setUserComplete();
            showPictures();
            tip(11);
        } else {
            _hitState = HIT_APPLYING;
            post("ItemTargetMax");
            MoveTarget(nullptr);
            onItemTrigger();
        }
        twinkleOff();
        break;
    case 17:
        if (use(16) == ITEM_USE_USING) {
            _hitState = HIT_APPLYING;
            post("ItemTargetTrigger");
            onItemTrigger();
            MoveTarget(nullptr);
        } else {
            if (use(16) == ITEM_USE_NONE) tip(10);
            follow = true;
        }
        break;
    case 18:
        if (use(19) == ITEM_USE_DONE) {
            _hitState = HIT_APPLYING;
            post("ItemTargetMax");
            onItemHit();
            MoveTarget(nullptr);
        } else {
            tip(10);
            follow = true;
        }
        break;
    case 20:
        _hitState = HIT_APPLYING;
        post("ItemTargetMax");
        MoveTarget(nullptr);
        if (use(20) != ITEM_USE_DONE) {
            onItemTrigger();
            setUse(20, ITEM_USE_USING);
            tip(11);
        } else {
            onItemHit();
        }
        break;
    case 21:
        if (use(20) == ITEM_USE_DONE) {
            _hitState = HIT_APPLYING;
            post("ItemTargetStop");
            onItemHit();
            MoveTarget(nullptr);
        } else {
            if (use(20) == ITEM_USE_NONE) tip(10);
            follow = true;
        }
        break;
    case kPlateId:
        _hitState = HIT_DRAGGED;
        post("ItemTargetTrigger");
        onItemTrigger();
        MoveTarget(nullptr);
        break;
    default:
        follow = true;
        break;
    }
    if (_targetMonster) _targetMonster->runAnimation(false);
    return follow;
}

// ---- snapping and returning ----

void ItemWidget::MoveTarget(engine::CallFunc* then)
{
    if (!_targetMonster || !_itemImg || !_itemData) return;
    const Vec2 world = _targetMonster->convertToWorldSpaceAR(Vec2(0.f, 0.f));
    const Vec2 local = _itemImg->getParent()->convertToNodeSpace(world);
    TurnPos(local + _itemData->configPos, then);
}

void ItemWidget::TurnPos(const Vec2& p, engine::CallFunc* then)
{
    if (_itemImg) {
        _itemImg->stopAllActions();
        engine::FiniteTimeAction* move =
            engine::EaseExponentialOut::create(engine::MoveTo::create(kSnapTime, p));
        _itemImg->runAction(then ? static_cast<engine::Action*>(engine::Sequence::create(move, then)) : move);
    }
    if (_armature) {
        _armature->stopAllActions();
        _armature->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(kSnapTime, p)));
    }
    if (_itemId == 10) setTushijingPos(p, true);
}

void ItemWidget::setTushijingPos(const Vec2& p, bool animated)
{
    GameForm* form = gameForm();
    if (!form || !form->personPanel || !_itemImg) return;
    const Vec2 world = _itemImg->getParent()->convertToWorldSpaceAR(p);
    const Vec2 q = form->personPanel->convertToNodeSpace(world);
    for (engine::Node* node :
         {static_cast<engine::Node*>(form->xrayDownImg), static_cast<engine::Node*>(form->xrayStencil)}) {
        if (!node) continue;
        if (animated) {
            node->runAction(
                engine::EaseExponentialOut::create(engine::MoveTo::create(kSnapTime, Vec2(q.x + 2.f, q.y))));
        } else {
            node->setPosition(q);
        }
    }
}

void ItemWidget::moveUp()
{
    if (_itemImg) {
        _itemImg->setPosition(Vec2(_homePos.x - 200.f, _homePos.y));
        _itemImg->setOpacity(255);
    }
    if (_armature) {
        _armature->setPosition(Vec2(_homePos.x, _homePos.y + 200.f));
        _armature->setVisible(false);
    }
    TurnPos(_homePos, engine::CallFunc::create(this, &ItemWidget::propUserEnd));
}

void ItemWidget::bandAidEnd()
{
    if (_targetMonster && _itemData) _targetMonster->onHitStart(this, _itemData->processId, false);
    moveUp();
}

void ItemWidget::propUserEnd()
{
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    if (_itemImg) {
        _itemImg->stopAllActions();
        _itemImg->runAction(squash(0.05f, 0.051f, 0.051f));
    }
    if (_itemId != kPlateId && _baseImg) {
        _baseImg->stopAllActions();
        _baseImg->runAction(squash(0.051f, 0.051f, 0.05f));
        if (_itemId == 14 || _itemId == 16) return;
    }
    post("hideItemTips");
}

// ---- animation steps ----

bool ItemWidget::hasMovement(int aniId) const
{
    Player* p = player();
    return aniId != 0 && p && p->aniList && p->aniList->getAniByID(aniId);
}

void ItemWidget::playMovement(int aniId)
{
    if (_armature) _armature->getAnimation()->play(player()->getAnimationName(aniId));
}

bool ItemWidget::isPlayingMovement(int aniId) const
{
    if (!_armature || !_armature->getAnimation()->isPlaying()) return false;
    return _armature->getAnimation()->getCurrentMovementID() == player()->getAnimationName(aniId);
}

void ItemWidget::showArmature(bool show)
{
    if (_armature) _armature->setVisible(show);
}

void ItemWidget::playSoundFor(int soundId, bool remembered)
{
    if (soundId == -1) return;
    SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(soundId), remembered, remembered);
}

void ItemWidget::onItemTouch()
{
    if (!_itemData) return;
    const int ani = _itemData->getAniID(ITEM_ANI_TOUCH);
    if (_armature && hasMovement(ani)) {
        if (_itemImg) _itemImg->setOpacity(0);
        showArmature(true);
        playMovement(ani);
    }
    playSoundFor(_itemData->getSoundID(ITEM_SOUND_TOUCH), isOneOf(_itemId, {3, 10, 14, 15, 16, 20}));
}

void ItemWidget::onItemTrigger()
{
    if (!_itemData) return;
    const int ani = _itemData->getAniID(ITEM_ANI_TRIGGER);
    if (ani == 0 || !_armature) {
        ItemShowImg();
        return;
    }
    if (hasMovement(ani) && !isPlayingMovement(ani)) {
        playMovement(ani);
        playSoundFor(_itemData->getSoundID(ITEM_SOUND_TRIGGER), isOneOf(_itemId, {13, 20}));
    }
}

void ItemWidget::onItemHit()
{
    if (!_itemData) return;
    const int ani = _itemData->getAniID(ITEM_ANI_HIT);
    if (ani == 0 || !_armature) {
        ItemShowImg();
        return;
    }
    if (hasMovement(ani)) {
        if (_itemId == 20 || !isPlayingMovement(ani)) playMovement(ani);
        const int sound = _itemData->getSoundID(ITEM_SOUND_HIT);
        if (sound != -1) {
            if (_itemId == 20) stopSound();
            playSoundFor(sound, isOneOf(_itemId, {4, 13, 20}));
        }
    }
    if (_itemId == 21) {
        GameForm* form = gameForm();
        if (form && form->role) {
            form->role->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.4f), engine::ScaleTo::create(0.25f, 1.1f),
                engine::ScaleTo::create(0.25f, 1.f), engine::ScaleTo::create(0.25f, 1.1f),
                engine::ScaleTo::create(0.25f, 1.f), engine::ScaleTo::create(0.15f, 1.1f),
                engine::ScaleTo::create(0.25f, 1.f)));
        }
    } else if (_itemId == 19 && _itemImg) {
        _itemImg->removeChildByTag(kPotionTag);
        GameParticles::add(_itemImg, "Particles/Pellum_potion.plist",
                           Vec2(-15.f, _itemImg->getContentSize().height + 15.f), 0, kPotionTag);
    }
}

void ItemWidget::onItemRelease()
{
    if (!_itemData) return;
    const int ani = _itemData->getAniID(ITEM_ANI_RELEASE);
    if (_armature && hasMovement(ani)) playMovement(ani);
    if (_itemId != 21) stopSound();
}

void ItemWidget::ItemShowImg()
{
    if (_itemImg) _itemImg->setOpacity(255);
    showArmature(false);
}

// ---- target path ----

void ItemWidget::TargetBegin()
{
    if (_armature && _armature->getAnimation()->isPlaying()) {
        const bool keeps = (_itemId == 6 || _itemId == kPlateId) && _hitState == HIT_APPLYING;
        if (!keeps) _armature->getAnimation()->stop();
    }
    _hitState = HIT_APPLYING;
    onItemHit();
}

void ItemWidget::TargetMove()
{
    if (_armature && !_armature->getAnimation()->isPlaying() && _hitState == HIT_APPLYING) {
        _armature->getAnimation()->stop();
    }
}

void ItemWidget::TargetEnd()
{
    if (_hitState != HIT_IDLE) return;
    if (_itemId == 5) {
        if (GameForm* form = gameForm()) form->onDiaoPingAction(false);
    }
    onItemRelease();
    TurnPos(_homePos, engine::CallFunc::create(this, &ItemWidget::propUserEnd));
    ItemShowImg();
}

// ---- armature events ----

void ItemWidget::AnimationMovementEventListener(engine::Armature*, engine::MovementEventType type,
                                                const std::string&)
{
    const int process = _itemData ? _itemData->processId : MonsterWidget::PROCESS_COUNT;
    if (type == engine::MovementEventType::LOOP_COMPLETE) {
        if (_itemId == 15 && _hitState == HIT_WORKING) {
            if (_targetMonster) _targetMonster->onHitStart(this, process, false);
            _hitState = HIT_WORK_DONE;
        }
        return;
    }
    if (type != engine::MovementEventType::COMPLETE) return;
    if (_hitState == HIT_APPLYING) {
        if (_itemId == 17) {
            post("xiweiqiComplete");
            return;
        }
        if (_targetMonster) _targetMonster->onHitStart(this, process, true);
        if (_itemId == 21) {
            post("dianjiqiComplete");
        } else if (_itemId == 18) {
            setLocalZOrder(20);
        }
        if (!_targetMonster || _targetMonster->getDoneNum() < 1) post("ItemTargetNormal");
        _hitState = HIT_IDLE;
    } else if (_hitState == HIT_WORKING) {
        if (_targetMonster) _targetMonster->onHitStart(this, process, false);
        _hitState = HIT_WORK_DONE;
    }
}

void ItemWidget::onFrameEventListener(engine::Bone*, const std::string& event, int, int)
{
    if (event == "w_stop" || event == "didi_stop") {
        stopSound();
    } else if (event == "didi") {
        SoundManage::getInstance()->playSound(RES_SOUND_DIDI, true, true);
    } else if (_itemId == kPlateId && event == "zhen_tip") {
        playMovement(kPrickAni);
    } else if (_itemId == kPlateId && event == "zhuxue") {
        SoundManage::getInstance()->playSound(RES_SOUND_EFFECT_DROPBLOOD);
    }
}

// ---- treated ailments ----

void ItemWidget::removeHitMonster(MonsterWidget* monster)
{
    if (!monster) return;
    // Held while it leaves the patient: the caller may be the spot itself.
    monster->retain();
    Player* p = player();
    if (p && p->monsterList && monster->getMonster()) p->monsterList->removeMonster(monster->getMonster());
    monster->forgetMonster();
    monster->removeFromParentAndCleanup(true);
    _monsters.erase(std::remove(_monsters.begin(), _monsters.end(), monster), _monsters.end());
    monster->release();
    _targetMonster = nullptr;
    if (_itemId == 11) post("BoneCure");
    if (_itemId == 15 && _monsters.empty()) post("JiguangComplete");
    if (_monsters.empty()) {
        setUse(_itemData ? _itemData->ID : _itemId, ITEM_USE_DONE);
        setUserComplete();
    }
}

void ItemWidget::setUserComplete()
{
    if (!_starImg || _starImg->isVisible()) return;
    _starImg->setVisible(true);
    _starImg->setPosition(_starImg->getPosition() + Vec2(150.f, 300.f));
    _starImg->runAction(engine::MoveBy::create(0.2f, Vec2(-150.f, -300.f)));
    GameForm* form = gameForm();
    if (form && form->role) form->role->runRoleAnimation(PlayerControl::kExpressionPleased);
    if (_itemId == 10) return;
    TurnPos(_homePos, nullptr);
    if (form) form->isTouching = false;
    ItemShowImg();
}

// ---- hints ----

void ItemWidget::showTips()
{
    if (!_arrowImg) return;
    _arrowImg->setVisible(true);
    if (_arrowImg->getActionByTag(kTipsActionTag)) return;
    engine::Action* wave = engine::RepeatForever::create(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(0.3f, Vec2(-40.f, -50.f)),
                                                       engine::ScaleTo::create(0.3f, 0.8f)),
                                 engine::Spawn::create(engine::MoveBy::create(0.3f, Vec2(40.f, 50.f)),
                                                       engine::ScaleTo::create(0.3f, 1.f))));
    wave->setTag(kTipsActionTag);
    _arrowImg->runAction(wave);
    if (_itemImg) {
        _itemImg->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseExponentialOut::create(engine::RotateTo::create(0.2f, 20.f)),
            engine::EaseExponentialOut::create(engine::RotateTo::create(0.2f, -20.f)))));
    }
}

void ItemWidget::hideTips()
{
    if (_arrowImg) {
        _arrowImg->setVisible(false);
        _arrowImg->stopAllActions();
        const engine::Size size = getContentSize();
        _arrowImg->setPosition(Vec2(0.9f * size.width, 0.9f * size.height));
    }
    if (_itemImg) {
        _itemImg->stopAllActions();
        _itemImg->setRotation(0.f);
        _itemImg->setPosition(_homePos);
    }
}
