#include "GUI/Game/ItemWidget.h"

// The operations are filled in as the tools are built.

ItemWidget::ItemWidget() = default;
ItemWidget::~ItemWidget() = default;

bool ItemWidget::init(EGameItemType id)
{
    _itemId = id;
    return false;
}

void ItemWidget::addMonsterWidget(MonsterWidget* monster)
{
    if (monster) _monsters.push_back(monster);
}
void ItemWidget::removeHitMonster(MonsterWidget*) {}
void ItemWidget::setOrder(int d)
{
    setLocalZOrder(getLocalZOrder() + d);
}
void ItemWidget::TouchBegin() {}
void ItemWidget::TouchMove() {}
void ItemWidget::TouchEnd() {}
void ItemWidget::TargetBegin() {}
void ItemWidget::TargetMove() {}
void ItemWidget::TargetEnd() {}
void ItemWidget::CheckItemMoveRange(engine::Vec2&) {}
bool ItemWidget::CheckTrigger()
{
    return true;
}
bool ItemWidget::onTriggerMomster()
{
    return true;
}
void ItemWidget::MoveTarget(engine::CallFunc*) {}
void ItemWidget::TurnPos(const engine::Vec2&, engine::CallFunc*) {}
void ItemWidget::setTushijingPos(const engine::Vec2&, bool) {}
void ItemWidget::onItemTouch() {}
void ItemWidget::onItemTrigger() {}
void ItemWidget::onItemHit() {}
void ItemWidget::onItemRelease() {}
void ItemWidget::ItemShowImg() {}
void ItemWidget::setUserComplete() {}
void ItemWidget::propUserEnd() {}
void ItemWidget::moveUp() {}
void ItemWidget::bandAidEnd() {}
void ItemWidget::showTips() {}
void ItemWidget::hideTips() {}
void ItemWidget::setItemVideo() {}
void ItemWidget::setItemLock() {}
void ItemWidget::AnimationMovementEventListener(engine::Armature*, engine::MovementEventType, const std::string&) {}
void ItemWidget::onFrameEventListener(engine::Bone*, const std::string&, int, int) {}
void ItemWidget::playSoundFor(int, bool) {}
bool ItemWidget::hasMovement(int) const
{
    return false;
}
void ItemWidget::playMovement(int) {}
void ItemWidget::burstLockIcon() {}
void ItemWidget::showArmature(bool) {}
