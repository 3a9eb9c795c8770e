#include "GUI/Game/GameForm.h"

#include "core/NotificationCenter.h"

// The operations are filled in as the screen is built; until then UIFactory does not show it.

const char* const GameForm::kObservedNames[20] = {
    "ItemTargetTrigger", "ItemTargetNormal", "ItemTargetBandAid", "ItemTargetStop",
    "ItemTargetMax",     "SetBandAidImg",    "ItemTargetShake",   "ItemMoveUP",
    "BoneCure",          "ShowJieshi",       "MonsterComplete",   "JiguangComplete",
    "xiweiqiComplete",   "ShowWeijing",      "dianjiqiComplete",  "showItemTips",
    "hideItemTips",      "ENotify_Finish_WatchVideo", "ENotify_Item_Finish_UnLock", "NOT_POPAD_SHOW",
};

GameForm::GameForm() : Form(WINDOW_ID_GAME) {}

GameForm::~GameForm()
{
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

void GameForm::onEnter()
{
    Form::onEnter();
}

bool GameForm::init()
{
    return Form::init();
}

engine::RenderTexture* GameForm::getPictureRender()
{
    return nullptr;
}

ItemWidget* GameForm::getItem(int slot) const
{
    return slot >= 0 && slot < ITEM_SLOT_COUNT ? _items[slot] : nullptr;
}

bool GameForm::onTouchBeginListener(engine::Touch*, engine::Event*)
{
    return true;
}

void GameForm::photoSetting(bool) {}

void GameForm::onMiniButtonClicked(engine::Ref*, engine::Widget::TouchEventType) {}

void GameForm::onBoxButtonClicked(engine::Ref*, engine::Widget::TouchEventType) {}

void GameForm::onNextButtonClicked(engine::Ref*, engine::Widget::TouchEventType) {}

void GameForm::onReturnButtonClicked(engine::Ref*, engine::Widget::TouchEventType) {}

void GameForm::onBeiziTouchListener(engine::Ref*, engine::Widget::TouchEventType) {}

void GameForm::onItemTouchListener(engine::Ref*, engine::Widget::TouchEventType) {}

void GameForm::onTouchMoveListener(engine::Touch*, engine::Event*) {}

void GameForm::onTouchEndListener(engine::Touch*, engine::Event*) {}

void GameForm::propOpen(float) {}

void GameForm::propOpenCallback() {}

void GameForm::propClose(float) {}

void GameForm::propCloseCallback() {}

void GameForm::AnimationMovementEventListener(engine::Armature*, engine::MovementEventType, const std::string&) {}

void GameForm::showTips() {}

void GameForm::hideTips() {}

void GameForm::showSceneForm(float) {}

void GameForm::showCoolAction(float) {}

void GameForm::showCompleteForm(float) {}

void GameForm::showTimeAni() {}

void GameForm::showShakeAni() {}

void GameForm::onFrameEventListener(engine::Bone*, const std::string&, int, int) {}

void GameForm::onDiaoPingAction(bool) {}

void GameForm::onXuexiaoBanFinish() {}

void GameForm::onItemTargerTrigger(engine::Ref*) {}

void GameForm::onItemTargerRelease(engine::Ref*) {}

void GameForm::onItemBandAid(engine::Ref*) {}

void GameForm::onItemTargerStop(engine::Ref*) {}

void GameForm::onItemTargerMax(engine::Ref*) {}

void GameForm::bandAidCallback(engine::Ref*) {}

void GameForm::onItemShakeDevice(engine::Ref*) {}

void GameForm::moveUpCallback(engine::Ref*) {}

void GameForm::cureBone(engine::Ref*) {}

void GameForm::showJieshi(engine::Ref*) {}

void GameForm::playCompleteAction(engine::Ref*) {}

void GameForm::jiguangComplete(engine::Ref*) {}

void GameForm::weijingComplete(engine::Ref*) {}

void GameForm::showWeijing(engine::Ref*) {}

void GameForm::dianjiqiComplete(engine::Ref*) {}

void GameForm::showItemUserTip(engine::Ref*) {}

void GameForm::hideItemUserTip(engine::Ref*) {}

void GameForm::onLockVideoNot(engine::Ref*) {}

void GameForm::onLockGameNot(engine::Ref*) {}

void GameForm::onPopAdShow(engine::Ref*) {}
