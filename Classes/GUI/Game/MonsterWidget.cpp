/*
 * Shows one ailment spot and plays the treatment that a tool applies to it. A hit enters through
 * onHitStart, which remembers the tool, counts the application down in _doneNum and lets
 * runProcess animate the picture. The animations end in a callback that, once nothing is left to
 * apply, hides the picture and reports back to the remembered tool, in most cases half a second
 * later. Actions tagged kBusyTag on the picture mark a running application, and hits that arrive
 * meanwhile are not counted.
 */
#include "GUI/Game/MonsterWidget.h"

#include <algorithm>
#include <new>

#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/Player.h"
#include "GUI/Game/GameParticles.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/Game/XueXiaoBanForm.h"
#include "GUI/UIFactory.h"
#include "action/EaseActions.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"

using engine::Vec2;

namespace {

constexpr const char* kGuideFile = "Particles/effect_yindao.plist";
constexpr const char* kBurstFile = "Particles/dange.plist";
constexpr const char* kCompleteKey = "MonsterWidget_complete";
// ID of the tool record whose hits also open the board form.
constexpr int kPlateId = 22;
constexpr int kGuideZ = 10;
// A spot whose record carries this flag is drawn at opacity 180. PROCESS_CLEAN reads the same
// record field as an index into kStains.
constexpr int kFaintFlag = 10;
constexpr int kBoardZ = 2;

// The ointment's layers, by the applications still to come (the last one takes the first).
const char* const kLayers[MonsterWidget::kLayerCount] = {"yaogaotumo04.png", "yaogaotumo03.png",
                                                         "yaogaotumo02.png", "yaogaotumo01.png"};
const char* const kStains[MonsterWidget::kStainCount] = {"wugou_cashang_01_1.png", "wugou_cashang_02_1.png",
                                                         "wugou_cashang_03_1.png"};

// Index `i` held inside a list of `count`; outside it is logged, naming the spot, and clamped.
int clampIndex(int i, int count, const Monster* record, const char* what)
{
    if (i >= 0 && i < count) return i;
    const int clamped = std::clamp(i, 0, count - 1);
    engine::Log::write(engine::LogLevel::Error,
                       "MonsterWidget: spot %d (kind %d) has %s %d outside 0-%d; %d is used",
                       record ? record->ID : -1, record ? record->type : -1, what, i, count - 1, clamped);
    return clamped;
}

uint8_t opacityOf(int remaining, int total)
{
    // The fraction is cut, not rounded: 1 left of 2 gives 127. `total` must be positive and
    // `remaining` between 0 and `total` for the result to fit the byte.
    return static_cast<uint8_t>(static_cast<float>(remaining) / static_cast<float>(total) * 255.f);
}

Player* player()
{
    return EntityMgr::getInstance()->getPlayer();
}

} // namespace

MonsterWidget* MonsterWidget::create(Monster* record)
{
    // A widget whose init fails is deleted here; otherwise it is autoreleased, so the caller has
    // to add it to a parent or retain it to keep it.
    MonsterWidget* widget = new (std::nothrow) MonsterWidget(record);
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

// _doneNum starts as the record's count of applications: above 0 it is what remains, 0 is
// finished, and below 0 the spot never runs out and only counts further down.
MonsterWidget::MonsterWidget(Monster* record) : _monster(record), _doneNum(record ? record->doneNum : 0)
{
}

MonsterWidget::~MonsterWidget() = default;

bool MonsterWidget::init()
{
    if (!BaseControl::init()) return false;
    if (!_monster) {
        engine::Log::write(engine::LogLevel::Error, "MonsterWidget: no ailment record");
        // Without a record the widget still counts as created, but it has no picture and therefore
        // ignores every hit.
        return true;
    }
    // The text "null" in the record means a spot without a picture.
    if (_monster->picture != "null") {
        _picture = engine::ImageView::create(_monster->picture);
        if (_picture) {
            addChild(_picture);
            _picture->setVisible(_monster->visible);
            _picture->setRotation(static_cast<float>(_monster->rotation));
            if (_monster->flag == kFaintFlag) _picture->setOpacity(180);
        }
    }
    if (_monster->aniId != 0) {
        // The guide effect is built hidden and waits for runAnimation to show it.
        _guide = GameParticles::add(this, kGuideFile, Vec2(0.f, 0.f), kGuideZ, engine::Node::INVALID_TAG);
        if (_guide) _guide->setVisible(false);
    }
    return true;
}

void MonsterWidget::runAnimation(bool show)
{
    if (_guide) _guide->setVisible(show);
}

void MonsterWidget::onHitStart(ItemWidget* tool, EGameItemHitProcessId id, bool releaseWhenDone)
{
    if (!_picture) return;
    // Stored before the busy check, so even a hit that is not counted redirects the pending
    // completion to this tool and its release setting.
    _hitItem = tool;
    _releaseWhenDone = releaseWhenDone;

    // Counts without any animation of its own: onHitComplete runs after each application but
    // returns early until _doneNum has reached 0.
    if (id == PROCESS_COUNT) {
        if (_doneNum > 0) {
            --_doneNum;
            _picture->runAction(engine::CallFunc::create(this, &MonsterWidget::onHitComplete));
        } else if (_doneNum < 0) {
            --_doneNum;
        }
    } else if (id == PROCESS_PILL || id == PROCESS_FINISH) {
        runProcess(id);
    } else {
        engine::Action* running = _picture->getActionByTag(kBusyTag);
        // While applications remain, an action that is done but still registered does not block
        // the next one.
        const bool busy = running && (_doneNum == 0 || !running->isDone());
        if (!busy) {
            const int n = _doneNum;
            // A finished spot stays finished: counting on from 0 would turn it into a spot that
            // never runs out (-1).
            if (n != 0) _doneNum = n - 1;
            // runProcess reads the lowered _doneNum, so it sees what remains after this
            // application. An endless spot (n below 0) is counted but plays nothing.
            if (n > 0) runProcess(id);
        }
    }

    // Stands outside the branches above, so the board opens even for a hit that was not counted as
    // an application.
    if (tool && tool->getItemData() && tool->getItemData()->ID == kPlateId) {
        XueXiaoBanForm* board = UIFactory::getInstance()->showXueXiaoBanForm();
        engine::Scene* scene = Morvel::getInstance()->currentScene;
        if (board && scene) scene->addChild(board, kBoardZ);
    }
}

void MonsterWidget::runProcess(EGameItemHitProcessId id)
{
    const int total = _monster ? _monster->doneNum : 1;
    const int r = _doneNum;
    const engine::Size size = _picture->getContentSize();
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    auto ending = [this] { return engine::CallFunc::create(this, &MonsterWidget::onHitComplete); };
    // The tag goes on the action that spans the whole application, so onHitStart finds it on the
    // picture until the ending has run.
    auto tagged = [this](engine::Action* action) {
        action->setTag(kBusyTag);
        _picture->runAction(action);
    };

    switch (id) {
    case PROCESS_SHRINK:
        // With 4 applications in total, the first leaves r = 3 and shrinks the picture to 0.75;
        // the last leaves 0 and shrinks it away.
        tagged(engine::Sequence::create(
            engine::ScaleTo::create(0.5f, static_cast<float>(r) / static_cast<float>(total)), ending()));
        break;
    case PROCESS_FADE:
        tagged(engine::Sequence::create(engine::FadeTo::create(0.5f, opacityOf(r, total)), ending()));
        break;
    case PROCESS_LAYERS: {
        // For a spot of 4 applications r runs 3, 2, 1, 0, which walks kLayers from its end to its
        // start. A larger count starts with clamped, repeated layers.
        const int index = clampIndex(r, kLayerCount, _monster, "ointment layer");
        engine::Sprite* layer = engine::Sprite::createWithSpriteFrameName(kLayers[index]);
        if (layer) {
            layer->setPosition(centre);
            layer->setScale(0.f);
            _picture->addChild(layer);
            layer->runAction(engine::EaseExponentialIn::create(engine::ScaleTo::create(1.f, 1.f)));
        }
        // The last layer needs 1 second to grow, stays until second 4 and fades by second 5, when
        // the spot completes. Earlier layers only need the spot kept busy while they grow, hence
        // the bare delay.
        if (r == 0) {
            tagged(engine::Sequence::create(engine::DelayTime::create(4.f), engine::FadeOut::create(1.f),
                                            ending()));
        } else {
            tagged(engine::DelayTime::create(1.f));
        }
        break;
    }
    case PROCESS_BANDAID: {
        Player* p = player();
        engine::Sprite* aid = p ? engine::Sprite::createWithSpriteFrameName(p->getBandAidImg()) : nullptr;
        if (aid) {
            aid->setPosition(Vec2(50.f, -50.f));
            aid->setScale(1.f);
            aid->setRotation(-90.f);
            _picture->addChild(aid);
            // The three moves run together for 0.3 seconds and turn the plaster from -90 to 90
            // degrees while it halves in size.
            aid->runAction(engine::Spawn::create(engine::MoveTo::create(0.3f, centre),
                                                 engine::ScaleTo::create(0.3f, 0.5f),
                                                 engine::RotateBy::create(0.3f, 180.f)));
        }
        // Runs even when no plaster could be shown, so the treatment still reaches its ending.
        tagged(engine::Sequence::create(engine::DelayTime::create(4.f), engine::FadeOut::create(0.5f),
                                        ending()));
        break;
    }
    case PROCESS_SLIDE:
        tagged(engine::Sequence::create(
            engine::EaseExponentialIn::create(engine::MoveBy::create(0.5f, Vec2(0.f, -150.f))), ending()));
        break;
    case PROCESS_PILL: {
        engine::Action* running = _picture->getActionByTag(kBusyTag);
        if (running && !running->isDone()) break;
        engine::Sprite* pill = engine::Sprite::createWithSpriteFrameName("Ani_item_yao_01.png");
        if (!pill) break;
        pill->setPosition(Vec2(50.f, 40.f));
        // The pill is a child of this widget, not of the picture, so its flight can aim at the
        // picture's own position.
        addChild(pill, 10);
        engine::Action* flight = engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(0.5f, _picture->getPosition() + Vec2(0.f, 6.f)),
                                  engine::ScaleTo::create(0.5f, 0.2f)),
            engine::CallFuncN::create(this, &MonsterWidget::onRemoveFormParent));
        flight->setTag(kBusyTag);
        pill->runAction(flight);
        break;
    }
    case PROCESS_CLEAN: {
        const int flag = clampIndex(_monster ? _monster->flag : 0, kStainCount, _monster, "stain flag");
        // The stain texture is chosen by the record's flag, not by progress; progress shows only
        // in the opacity the picture fades to.
        _picture->loadTexture(kStains[flag]);
        tagged(engine::Sequence::create(engine::FadeTo::create(1.f, opacityOf(r, total)), ending()));
        break;
    }
    case PROCESS_NAIL: {
        engine::Sprite* nail = engine::Sprite::createWithSpriteFrameName("zhijia.png");
        if (nail) {
            nail->setPosition(Vec2(size.width * 0.5f, size.height * 0.48f));
            _picture->addChild(nail);
            nail->runAction(engine::MoveBy::create(1.f, Vec2(0.f, -250.f)));
        }
        tagged(engine::Sequence::create(engine::FadeOut::create(0.2f), ending()));
        break;
    }
    case PROCESS_FINISH:
        _picture->runAction(engine::CallFunc::create(this, &MonsterWidget::onComplete));
        break;
    default:
        break;
    }
}

void MonsterWidget::onHitComplete()
{
    // Reached after each counted application that ends in this callback; only the one that brings
    // the count to 0 goes on.
    if (_doneNum > 0) return;
    SoundManage::getInstance()->playSound(RES_SOUND_ITEM_COMPLETE);
    // The burst hangs on the widget, so hiding the picture below does not hide it, and the
    // half-second delay gives it time before the tool removes the spot.
    GameParticles::add(this, kBurstFile, Vec2(0.f, 0.f), 0, engine::Node::INVALID_TAG);
    if (_picture) _picture->setVisible(false);
    scheduleOnce([this](float dt) { onHitCompleteCallback(dt); }, 0.5f, kCompleteKey);
    if (_releaseWhenDone && _hitItem) _hitItem->TargetEnd();
}

void MonsterWidget::onHitCompleteCallback(float)
{
    // The tool takes the spot off the patient, which may free it: nothing may follow.
    if (_hitItem) _hitItem->removeHitMonster(this);
}

// Ending of PROCESS_FINISH: it ignores _doneNum, ends the tool's touch at once and, unlike
// onHitComplete, never asks the tool to remove this spot.
void MonsterWidget::onComplete()
{
    SoundManage::getInstance()->playSound(RES_SOUND_ITEM_COMPLETE);
    if (_picture) _picture->setVisible(false);
    scheduleOnce([this](float dt) { onCompleteCallback(dt); }, 0.5f, kCompleteKey);
    if (_hitItem) _hitItem->TouchEnd();
}

void MonsterWidget::onCompleteCallback(float)
{
    if (!_hitItem) return;
    // The player's record is updated before the tool is told, so setUserComplete already finds the
    // tool marked as done.
    if (Player* p = player(); p && _hitItem->getItemData())
        p->setItemUse(_hitItem->getItemData()->ID, ITEM_USE_DONE);
    _hitItem->setUserComplete();
}

void MonsterWidget::onRemoveFormParent(engine::Node* node)
{
    // The pill goes first, even when no tool is remembered. Removal may free it, so `node` is not
    // used afterwards.
    if (node) node->removeFromParentAndCleanup(true);
    if (!_hitItem) return;
    if (Player* p = player(); p && _hitItem->getItemData())
        p->setItemUse(_hitItem->getItemData()->ID, ITEM_USE_DONE);
    _hitItem->setUserComplete();
    // Unlike the PROCESS_FINISH ending, this one runs without a delay and also calls the tool's
    // moveUp.
    _hitItem->moveUp();
}
