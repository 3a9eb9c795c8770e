/*
 * Runs the box-guessing game as a chain of delayed actions: startGame counts down, createBoxWave
 * sets out a level's boxes, randomSwapeBox and afterSwap alternate until the level's swaps are
 * done, and pick leads either to the next wave or to the game-over panel. The delays are actions
 * of the layer itself, so freezing the layer holds the chain where it stands. playStage gates the
 * input: a tap counts only in kStagePicking. The base's pause list doubles as the register of the
 * boxes in play, and a box's target number, not its position, tells which slot it belongs to.
 */
#include "MiniGame/MiniFindCatScene.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "MiniGame/Box.h"
#include "MiniGame/MiniGTools.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/ArmatureDataManager.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Touch.h"
#include "render/SpriteFrameCache.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "ui/AtlasLabel.h"
#include "ui/Widget.h"

namespace {

const char* const kLayoutFile = "Minigames/Mini_Game_FindCat.json";
const char* const kSheet = "Minigames/FindCat/FindCatAni.plist";
const char* const kArmatureFile = "Minigames/FindCat/FindCatAni.json";
const char* const kArmature = "FindCatAni";

// How long the cat is seen before the swaps, and the pause after a pick.
constexpr float kShowTime = 2.f;
// Longer than kRevealDelay and kStarDelay: boxes opened 0.5 s after a wrong pick have 1.5 s left
// before the panel comes.
constexpr float kAfterPick = 2.f;
constexpr float kLayerScaleTime = 0.2f;
constexpr float kBounceTime = 0.2f;
// The other boxes open a little after a wrong pick.
constexpr float kRevealDelay = 0.5f;
// Stars show a little after the cat.
constexpr float kStarDelay = 0.5f;
// Marks the boxes' swap moves and the box layer's scaling, so either can be stopped without
// touching the node's other actions.
constexpr int kMoveTag = 0xCA7;
constexpr int kBoxZOrder = 10;

// Slot points as fractions of the window, and the box layer's scale, by box count.
struct SlotTable {
    int boxes;
    float scale;
    float points[MiniFindCatScene::kMaxBoxes][2];
};
// setSlots copies only the first `boxes` points of a row, so the zero pairs are padding. Each box
// count used in catLevelDatas needs a row here.
const SlotTable kSlotTables[] = {
    {2, 1.0f, {{0.25f, 0.4f}, {0.75f, 0.4f}, {0.f, 0.f}, {0.f, 0.f}}},
    {3, 0.9f, {{0.25f, 0.2f}, {0.75f, 0.2f}, {0.5f, 0.6f}, {0.f, 0.f}}},
    {4, 0.8f, {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.6f}, {0.8f, 0.6f}}},
};
// Where the slots stand before the first level.
const float kFirstPoints[MiniFindCatScene::kMaxBoxes][2] = {
    {0.25f, 0.2f}, {0.75f, 0.55f}, {0.25f, 0.55f}, {0.75f, 0.2f}};
const float kIntroPoints[2][2] = {{0.25f, 0.4f}, {0.75f, 0.4f}};

// Turns a fraction pair into a point of the window: in a window of 640 by 960, {0.25, 0.4} gives
// (160, 384).
engine::Vec2 onWindow(const float fraction[2])
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(fraction[0] * win.width, fraction[1] * win.height);
}

// A null widget, or one that is not an AtlasLabel, fails the cast and is passed over, so callers
// need not check what the layout gave them.
void setNumber(engine::Widget* widget, int value)
{
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(widget)) label->setString(std::to_string(value));
}

} // namespace

// Columns follow CatLevelData: level, boxes, swaps, seconds per swap, tickets. Rows must stay in
// level order, because levelData picks them by position and not by the level field. Level 6 makes
// 4 swaps of 0.5 s, so its boxes move for about 2 s.
const CatLevelData MiniFindCatScene::catLevelDatas[_levelDataCounts] = {
    {1, 2, 1, 0.75f, 1}, {2, 2, 2, 0.75f, 1}, {3, 2, 3, 0.75f, 1}, {4, 2, 3, 0.75f, 2}, {5, 2, 4, 0.75f, 2},
    {6, 3, 4, 0.5f, 2},  {7, 3, 4, 0.5f, 3},  {8, 3, 5, 0.5f, 3},  {9, 3, 5, 0.5f, 3},  {10, 3, 5, 0.5f, 3},
    {11, 3, 5, 0.5f, 3}, {12, 3, 5, 0.5f, 3}, {13, 3, 5, 0.5f, 3}, {14, 3, 6, 0.5f, 3}, {15, 3, 6, 0.5f, 3},
    {16, 4, 6, 0.3f, 4}, {17, 4, 6, 0.3f, 4}, {18, 4, 6, 0.3f, 4}, {19, 4, 7, 0.3f, 4}, {20, 4, 7, 0.3f, 4},
    {21, 4, 7, 0.3f, 4}, {22, 4, 7, 0.3f, 4}, {23, 4, 7, 0.3f, 4}, {24, 4, 7, 0.3f, 4}, {25, 4, 7, 0.3f, 4},
    {26, 4, 8, 0.3f, 4}, {27, 4, 8, 0.3f, 4}, {28, 4, 8, 0.3f, 4}, {29, 4, 8, 0.3f, 4}, {30, 4, 8, 0.3f, 5},
};
// Lower slots are drawn in front.
const int MiniFindCatScene::_zOrers[kMaxBoxes] = {2, 2, 1, 1};
// The order in which a tap is tested against the slots. The first hit wins, so the front slots 0
// and 1 come first and take a tap where boxes overlap.
const int MiniFindCatScene::_checkSeq[kMaxBoxes] = {0, 1, 2, 3};

const CatLevelData& MiniFindCatScene::levelData(int level)
{
    // Clamped to the table at both ends: level 0 reads row 1, level 31 reads row 30.
    const int row = std::min(std::max(level, 1), _levelDataCounts);
    return catLevelDatas[row - 1];
}

MiniFindCatScene::MiniFindCatScene()
{
    gameIndex = 1;
    // Box::create is given the armature by name, so its frames and data are loaded here, ahead of
    // init.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile);
}

MiniFindCatScene::~MiniFindCatScene()
{
    MiniGTools::getInstance()->stopAllSound();
}

engine::Scene* MiniFindCatScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MiniFindCatScene* layer = MiniFindCatScene::create()) scene->addChild(layer);
    return scene;
}

bool MiniFindCatScene::init()
{
    if (!MiniBaseLayer::init()) return false;
    createUI();
    return true;
}

void MiniFindCatScene::createUI()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Widget* root = loadGameLayout(kLayoutFile);
    auto seek = [root](const char* name) { return MiniAreaLayout::seek(root, name, kLayoutFile); };

    if (engine::Widget* field = seek("Image_Bg")) {
        field->setPosition(win.width / 2.f, win.height / 2.f);
        const engine::Size size = field->getContentSize();
        // Stretches each axis on its own to fill the window; the check keeps an empty picture from
        // causing a division by zero.
        if (size.width > 0.f && size.height > 0.f)
            field->setScale(win.width / size.width, win.height / size.height);
    }
    _roundLabel = seek("Label_Round");
    _coinLabel = seek("Label_Coin");
    setNumber(seek("Label_Target"), getTargetScore());

    _boxLayer = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 0));
    if (_boxLayer) {
        // The layer's colour has alpha 0; passed down to the children, that opacity would make the
        // boxes invisible.
        _boxLayer->setCascadeOpacityEnabled(false);
        addChild(_boxLayer, 10);
    }
    for (int i = 0; i < kMaxBoxes; ++i) _points[i] = onWindow(kFirstPoints[i]);

    listenForTaps([this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); });
    // Comes last, since it fills the labels found above through refresh().
    startGame();
}

void MiniFindCatScene::startGame()
{
    _countdownStep = 0;
    _level = 1;
    score = 0;
    // Keeps taps out during the countdown; afterSwap is what opens picking.
    playStage = kStageBusy;
    refresh();

    engine::Layer* intro = engine::Layer::create();
    if (intro) {
        intro->setTag(kIntroTag);
        addChild(intro, 9);
        for (const auto& point : kIntroPoints) {
            Box* box = Box::create(kArmature, Box::BOXSTATE_EMPTY);
            if (!box) continue;
            box->setPosition(onWindow(point));
            intro->addChild(box);
            box->playInitAnimation();
        }
    }
    // Four passes of 0.6 s, about 2.4 s in all. Each pass shows its picture first and counts up
    // after the wait, so showCountdown sees steps 0 to 3.
    runAction(engine::Repeat::create(
        engine::Sequence::create(engine::CallFunc::create(this, &MiniFindCatScene::showCountdown),
                                 engine::DelayTime::create(kCountdownStep),
                                 engine::CallFunc::create(this, &MiniFindCatScene::advanceCountdown)),
        kCountdownSteps));
}

void MiniFindCatScene::showCountdown()
{
    showCountdownPicture(_countdownStep, EFFECT_MUSIC_CATBG);
}

void MiniFindCatScene::advanceCountdown()
{
    // Compares the step just finished: the calls see 0, 1, 2 and 3, and only the last one clears
    // the intro boxes and builds the first level.
    const int was = _countdownStep++;
    if (was != kCountdownSteps - 1) return;
    removeChildByTag(kIntroTag);
    createBoxWave();
}

bool MiniFindCatScene::setSlots(int boxes)
{
    for (const SlotTable& table : kSlotTables) {
        if (table.boxes != boxes) continue;
        for (int i = 0; i < boxes; ++i) _points[i] = onWindow(table.points[i]);
        if (_boxLayer) {
            // Ends a scaling still under way, so two of them never pull at the layer together.
            _boxLayer->stopActionByTag(kMoveTag);
            engine::Action* scale = engine::ScaleTo::create(kLayerScaleTime, table.scale);
            scale->setTag(kMoveTag);
            _boxLayer->runAction(scale);
        }
        return true;
    }
    engine::Log::write(engine::LogLevel::Error, "MiniFindCatScene: no slots for %d boxes", boxes);
    return false;
}

std::vector<Box*> MiniFindCatScene::getBoxes() const
{
    std::vector<Box*> boxes;
    for (engine::Node* node : getPauseList()) {
        if (auto* box = dynamic_cast<Box*>(node)) boxes.push_back(box);
    }
    return boxes;
}

// Looks up by target number, which randomSwapeBox changes as a move starts; a box in motion is
// therefore already found under the slot it is heading for.
Box* MiniFindCatScene::getBoxByIndex(int target) const
{
    for (Box* box : getBoxes()) {
        if (box->getTarget() == target) return box;
    }
    return nullptr;
}

void MiniFindCatScene::createBoxWave()
{
    // A copy, because removeFromPauseList changes the list during the loop. The extra retain keeps
    // the node alive until both its parent and the list have let go of it.
    const std::vector<engine::Node*> old = getPauseList();
    for (engine::Node* node : old) {
        node->retain();
        node->removeFromParentAndCleanup(true);
        removeFromPauseList(node);
        node->release();
    }

    const CatLevelData& data = levelData(_level);
    _boxCount = data.boxes;
    _swapCount = data.swaps;
    _swapTime = data.swapTime;
    setSlots(_boxCount);

    // The slot where the cat starts. It is not updated by the swaps; later the cat is known by its
    // box's state.
    _catSlot = std::rand() % _boxCount;
    for (int i = 0; i < _boxCount; ++i) {
        Box* box = Box::create(kArmature, i == _catSlot ? Box::BOXSTATE_CAT : Box::BOXSTATE_EMPTY);
        if (!box) continue;
        box->setPosition(_points[i]);
        box->setTarget(i);
        if (_boxLayer) _boxLayer->addChild(box, kBoxZOrder);
        // Replaces the order given to addChild with that of the slot.
        box->setLocalZOrder(_zOrers[i]);
        addToPauseList(box);
    }

    playStage = kStageBusy;
    _rightPick = false;
    _swapsDone = 0;
    for (Box* box : getBoxes()) box->playInitAnimation();

    runAction(engine::Sequence::create(engine::DelayTime::create(kShowTime),
                                       engine::CallFunc::create(this, &MiniFindCatScene::randomSwapeBox)));
    // From here on _level names the next level, so code dealing with the level in play uses _level
    // - 1.
    ++_level;
}

// The wait between swaps and the moves have the same length, so a move may still lack its last
// step when the next swap begins. Putting the box on its slot lets the new move start from the
// exact point and keeps two moves off one box.
void MiniFindCatScene::settle(Box* box)
{
    if (!box || !box->getActionByTag(kMoveTag)) return;
    box->stopActionByTag(kMoveTag);
    const int target = box->getTarget();
    if (target < 0 || target >= kMaxBoxes) return;
    box->setPosition(_points[target]);
    box->setLocalZOrder(_zOrers[target]);
}

void MiniFindCatScene::randomSwapeBox()
{
    // The first swap of a level always moves the cat's box.
    const int drawn = std::rand();
    // `drawn` is taken even when the cat's slot is used instead, so the first swap consumes random
    // numbers like the later ones.
    const int a = _swapsDone == 0 ? _catSlot : drawn % _boxCount;
    // Redrawn until it differs from `a`; with two boxes and a = 0 it can only end as 1.
    int b = std::rand() % _boxCount;
    while (b == a && _boxCount > 1) b = std::rand() % _boxCount;

    Box* boxA = getBoxByIndex(a);
    Box* boxB = getBoxByIndex(b);
    settle(boxA);
    settle(boxB);
    if (boxA && boxB && a != b) {
        ++_swapsDone;
        // Targets are exchanged before the moves are made, as the loop below reads each box's
        // destination and drawing order from its new target.
        boxA->setTarget(b);
        boxB->setTarget(a);
        for (Box* box : {boxA, boxB}) {
            engine::Action* move = engine::MoveTo::create(_swapTime, _points[box->getTarget()]);
            move->setTag(kMoveTag);
            box->runAction(move);
            box->setLocalZOrder(_zOrers[box->getTarget()]);
        }
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(_swapTime),
                                       engine::CallFunc::create(this, &MiniFindCatScene::afterSwap)));
}

void MiniFindCatScene::afterSwap()
{
    // With one swap in level 1, _swapsDone is 1 at the first call and picking opens, about 2.75 s
    // after the boxes appeared.
    if (_swapsDone < _swapCount) {
        randomSwapeBox();
        return;
    }
    playStage = kStagePicking;
    for (Box* box : getBoxes()) {
        // Named while they may be picked, so a replay finds the cat on any rand() sequence.
        box->setName(box->getState() == Box::BOXSTATE_CAT ? kCatBoxName : kEmptyBoxName);
        box->runAction(engine::Sequence::create(engine::ScaleTo::create(kBounceTime, 1.1f),
                                                engine::ScaleTo::create(kBounceTime, 1.f)));
        if (box->getState() == Box::BOXSTATE_CAT)
            engine::Log::write(engine::LogLevel::Info, "MiniFindCatScene: level %d, the cat is on slot %d",
                               _level - 1, box->getTarget());
    }
}

bool MiniFindCatScene::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (playStage != kStagePicking) return false;
    // Boxes are placed in the space of the box layer, which is scaled down to 0.8 with four boxes,
    // so the touch must be converted before it is compared with their rectangles.
    const engine::Vec2 at =
        _boxLayer ? _boxLayer->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    for (int slot : _checkSeq) {
        Box* box = getBoxByIndex(slot);
        if (box && box->collisionRect().containsPoint(at)) {
            pick(box);
            break;
        }
    }
    // A tap beside the boxes is claimed too, but leaves picking open.
    return true;
}

void MiniFindCatScene::pick(Box* box)
{
    MiniGTools* tools = MiniGTools::getInstance();
    // Set before anything else happens, so a second tap during the animations is refused.
    playStage = kStageBusy;
    for (Box* other : getBoxes()) other->setName(kArmature);
    box->setSelected(true);
    const bool right = box->getState() == Box::BOXSTATE_CAT;
    if (right) {
        box->playOpenAnimation(0.f);
        _rightPick = true;
        tools->playEffect(EFFECT_MUSIC_CATMIAOMIAO);
        // flyTicket expects a point of this layer, so the box's position goes from the scaled box
        // layer through world space.
        const engine::Vec2 from = _boxLayer
                                      ? convertToNodeSpace(_boxLayer->convertToWorldSpace(box->getPosition()))
                                      : box->getPosition();
        const int tickets = levelData(_level - 1).tickets;
        // The score is not touched here: each star adds its ticket when it lands.
        for (int i = 0; i < tickets; ++i) flyTicket(from, _coinLabel, kStarDelay, true);
    } else {
        box->playOpenWrongAnimation(0.f);
        tools->playEffect(EFFECT_MUSIC_JUNK);
        // Shows where the cat was.
        for (Box* other : getBoxes()) {
            if (other != box) other->playOpenAnimation(kRevealDelay);
        }
    }
    engine::Log::write(engine::LogLevel::Info, "MiniFindCatScene: level %d, slot %d picked, %s", _level - 1,
                       box->getTarget(), right ? "right" : "wrong");
    // `right` is captured by value because the callback runs 2 s after this method has returned.
    runAction(engine::Sequence::create(engine::DelayTime::create(kAfterPick),
                                       engine::CallFunc::create([this, right] {
                                           if (right)
                                               createBoxWave();
                                           else
                                               showGameOverPanel();
                                       })));
}

void MiniFindCatScene::refresh()
{
    setNumber(_roundLabel, _level);
    setNumber(_coinLabel, score);
}

void MiniFindCatScene::restartGame()
{
    MiniBaseLayer::restartGame();
    // A restart builds a whole new scene instead of resetting this one; if that fails, the current
    // scene stays.
    if (engine::Scene* scene = createScene()) engine::Director::getInstance()->replaceScene(scene);
}

void MiniFindCatScene::pauseMiniGame()
{
    MiniBaseLayer::pauseMiniGame();
}

void MiniFindCatScene::resumeMiniGame()
{
    MiniBaseLayer::resumeMiniGame();
}
