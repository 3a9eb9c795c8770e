#include "GUI/Game/MonsterWidget.h"

#include <new>

#include "Entity/Monster.h"

// The operations are filled in as the spots are built.

MonsterWidget* MonsterWidget::create(Monster* record)
{
    MonsterWidget* widget = new (std::nothrow) MonsterWidget(record);
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

MonsterWidget::MonsterWidget(Monster* record) : _monster(record), _doneNum(record ? record->doneNum : 0) {}
MonsterWidget::~MonsterWidget() = default;

bool MonsterWidget::init()
{
    return BaseControl::init();
}

void MonsterWidget::runAnimation(bool) {}
void MonsterWidget::onHitStart(ItemWidget*, EGameItemHitProcessId, bool) {}
void MonsterWidget::onHitComplete() {}
void MonsterWidget::onComplete() {}
void MonsterWidget::onHitCompleteCallback(float) {}
void MonsterWidget::onCompleteCallback(float) {}
void MonsterWidget::onRemoveFormParent(engine::Node*) {}
void MonsterWidget::runProcess(EGameItemHitProcessId) {}
