/*
 * Runs the game in which mice climb four lanes and a tap brings the hammer down on one of them.
 * createUI measures the lanes and startGame runs a countdown, after which two schedules drive the
 * play: tick counts the seconds and createMouseWave sends the mice. Each mouse is in the base
 * class's pause list from addMouse until removeMouse, and hitCheck looks for its targets there. A
 * hit sends tickets flying to the coin label, an escape costs time, and the game ends at the first
 * tick that finds no time left.
 */
#include "MiniGame/MiniHitMouseScene.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "App/KeshJni.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniPlayEffects.h"
#include "MiniGame/Mouse.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Armature.h"
#include "anim/ArmatureDataManager.h"
#include "anim/ParticleBatchNode.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"
#include "render/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/AtlasLabel.h"
#include "ui/Widget.h"

namespace {

const char* const kLayoutFile = "Minigames/Mini_Game_HitMouse.json";
const char* const kSheet = "Minigames/HitMouse/hitmouse.plist";
const char* const kArmatureFile = "Minigames/HitMouse/HitMouseAni.json";
const char* const kArmature = "HitMouseAni";
const char* const kBurstParticles = "Minigames/HitMouse/effect_dalaoshu_bao_add.plist";
const char* const kStarParticles = "Minigames/HitMouse/effect_dalaoshu_star.plist";
const char* const kTimeInfo = "Minigames/Common/mini_ui_info_time.png";
const char* const kPenaltyPictures[3] = {"Minigames/Common/mouse_time_1.png",
                                         "Minigames/Common/mouse_time_2.png",
                                         "Minigames/Common/mouse_time_3.png"};
// Indexed by the hammer's lane, so each lane has its own sound for a miss.
const EFFECT_MUSIC kSwingSounds[MiniHitMouseScene::kLaneCount] = {EFFECT_MUSIC_HIT1, EFFECT_MUSIC_HIT2,
                                                                  EFFECT_MUSIC_HIT3, EFFECT_MUSIC_HIT4};

// Positions of the hammer's movements in the armature data; they must follow the order in that
// file.
constexpr int kHammerBlow = 0;
constexpr int kHammerIdle = 1;
constexpr int kCountdownSteps = 4;
constexpr float kCountdownStep = 0.6f;
constexpr float kWaveInterval = 4.f;
// The hit strips lie at fixed layer heights.
constexpr float kStripBottom = 540.f;
constexpr float kStripHeight = 100.f;
// Mice start below the screen and run until past its top.
constexpr float kStartY = -100.f;
// Added to the field height to give the length of a run: a mouse that starts at -100 ends 50
// points above the field's top.
constexpr float kRunBeyond = 150.f;
// Seconds for a whole run upwards. With a field 1050 high the run is 1200 points, so a slow mouse
// makes 200 points a second, a fast one 800 and a sideways one 400.
constexpr float kSlowRun = 6.f;
constexpr float kFastRun = 1.5f;
constexpr float kSidewaysRun = 3.f;

engine::Widget* seek(engine::Widget* root, const char* name)
{
    return MiniAreaLayout::seek(root, name, kLayoutFile);
}

// The horizontal scale that stretches the widget to the window width.
void stretchToWidth(engine::Widget* widget, float width)
{
    // Works from the unscaled content size, so a second call on the same widget gives the same
    // scale; the width test avoids a division by zero.
    if (widget && widget->getContentSize().width > 0.f)
        widget->setScaleX(width / widget->getContentSize().width);
}

} // namespace

MiniHitMouseScene::MiniHitMouseScene()
{
    gameIndex = 0;
    // The frames and the armature data are loaded in the constructor because create calls init
    // next, and init already builds the hammer from them.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile);
}

MiniHitMouseScene::~MiniHitMouseScene()
{
    _waveLanes.clear();
    MiniGTools::getInstance()->stopAllSound();
}

engine::Scene* MiniHitMouseScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MiniHitMouseScene* layer = MiniHitMouseScene::create()) scene->addChild(layer);
    return scene;
}

bool MiniHitMouseScene::init()
{
    if (!MiniBaseLayer::init()) return false;
    createUI();
    return true;
}

// The order counts: the field's height is needed for the house and the hammer, the board for the
// lanes, and the labels must be found before startGame writes to them. Most widgets may be
// missing; the lanes then fall back to the window's width.
void MiniHitMouseScene::createUI()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float Hwin = win.height;

    engine::Widget* root = loadGameLayout(kLayoutFile);
    _gamePanel = seek(root, "Panel_Game");

    engine::Widget* house = seek(root, "Image_House");
    if (house) {
        house->setPositionX(W / 2.f);
        stretchToWidth(house, W);
    }
    if (engine::Widget* field = seek(root, "Image_Bg")) {
        stretchToWidth(field, W);
        _fieldHeight = field->getContentSize().height;
    }
    if (house) {
        house->setPositionY(Hwin);
        stretchToWidth(house, W);
        // Stretches the house over the height the field leaves free: with a window 1280 high, a
        // field of 1000 and a picture of 140, the scale is 280 / 140 = 2.
        if (house->getContentSize().height > 0.f)
            house->setScaleY((Hwin - _fieldHeight) / house->getContentSize().height);
    }
    if (engine::Widget* line = seek(root, "Image_Line")) {
        line->setPositionX(W / 2.f);
        stretchToWidth(line, W);
    }
    engine::Widget* board = seek(root, "Image_Board");
    if (board) board->setPositionX(W / 2.f);

    _hammer = engine::Armature::create(kArmature);
    if (_hammer) {
        _hammer->setPosition(W / 2.f, _fieldHeight + 10.f);
        addChild(_hammer, 8);
        _hammer->getAnimation()->playWithIndex(kHammerIdle, -1, 1);
    }

    // The lanes are quarters of the board, counted from two lane widths left of its x. A board 600
    // wide at x = 360 gives lanes of 150, edges at 60, 210, 360, 510 and 660, and centres at 135,
    // 285, 435 and 585.
    _laneWidth = board ? board->getContentSize().width / 4.f : W / 4.f;
    const float origin = (board ? board->getPositionX() : W / 2.f) - 2.f * _laneWidth;
    for (int k = 0; k <= kLaneCount; ++k) _laneEdges[k] = origin + k * _laneWidth;
    for (int k = 0; k < kLaneCount; ++k) {
        _laneCenters[k] = origin + (k + 0.5f) * _laneWidth;
        _hitStrips[k] = engine::Rect(origin + k * _laneWidth, kStripBottom, _laneWidth, kStripHeight);
    }

    _timeLabel = seek(root, "Label_Time");
    _coinLabel = seek(root, "Label_Coin");
    if (auto* target = dynamic_cast<engine::AtlasLabel*>(seek(root, "Label_Target")))
        target->setString(std::to_string(getTargetScore()));

    // Each batch takes the texture of its particle file.
    for (auto [file, batch] :
         {std::make_pair(kBurstParticles, &_burstBatch), std::make_pair(kStarParticles, &_starBatch)}) {
        // The sample only lends its texture and is not added to the scene. A file that yields no
        // texture gets no batch, and emitParticles skips a null one.
        engine::ParticleSystem* sample = engine::ParticleSystem::create(file);
        if (!sample || !sample->getTexture()) continue;
        *batch = engine::ParticleBatchNode::createWithTexture(sample->getTexture(), 500);
        if (*batch) addChild(*batch, 9);
    }

    listenForTaps([this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); });

    startGame();
}

void MiniHitMouseScene::startGame()
{
    score = 0;
    _waveCount = 0;
    _countdownStep = 0;
    // -1 stands for no lane chosen yet; hitCheck returns on it before it uses the lane as an array
    // index.
    _hammerLane = -1;
    _timeLeft = kPlayTime;
    refresh();
    playStage = kStageCountdown;
    // Each round shows a picture, waits 0.6 s and moves the step on. The pictures come at 0, 0.6,
    // 1.2 and 1.8 s, and the last advance, at 2.4 s, starts the play.
    runAction(engine::Repeat::create(
        engine::Sequence::create(engine::CallFunc::create(this, &MiniHitMouseScene::showCountdown),
                                 engine::DelayTime::create(kCountdownStep),
                                 engine::CallFunc::create(this, &MiniHitMouseScene::advanceCountdown)),
        kCountdownSteps));
}

void MiniHitMouseScene::showCountdown()
{
    showCountdownPicture(_countdownStep, EFFECT_MUSIC_MOUSEBG);
    // The stage changes when the last picture appears, one step of 0.6 s before the clock and the
    // waves start.
    if (_countdownStep >= kCountdownSteps - 1) playStage = kStagePlaying;
}

void MiniHitMouseScene::advanceCountdown()
{
    // Keeps the step from before the increment: the four calls see 0, 1, 2 and 3, and only the
    // last goes on to start the schedules.
    const int was = _countdownStep++;
    if (was != kCountdownSteps - 1) return;
    unschedule("tick");
    unschedule("createMouseWave");
    schedule([this](float dt) { tick(dt); }, 1.f, "tick");
    schedule([this](float dt) { createMouseWave(dt); }, kWaveInterval, "createMouseWave");
    // The schedule makes its first call after a full interval, so without this the field would
    // stay empty for the first 4 s.
    createMouseWave(0.f);
}

void MiniHitMouseScene::tick(float)
{
    // A penalty may have brought the time to 0 since the last tick. Counting on to -1 would miss
    // the test below, and the game would not end.
    if (_timeLeft > 0) --_timeLeft;
    refresh();
    if (_timeLeft != 0) return;
    // Both schedules stop before the panel opens, so the end is not reached a second time and no
    // new wave sets off behind it.
    unschedule("tick");
    unschedule("createMouseWave");
    showGameOverPanel();
}

void MiniHitMouseScene::createMouseWave(float)
{
    int mice = 1;
    // _waveCount is the number of waves already sent, so the 5th, 9th and 13th wave have an even
    // chance of two mice. The first test rules out 0, which is also divisible by 4.
    if (_waveCount >= 1 && _waveCount % 4 == 0) mice = (std::rand() % 2 == 1) ? 2 : 1;
    // Lanes are kept apart only within one wave; a new wave may use a lane where an earlier mouse
    // is still running.
    _waveLanes.clear();
    for (int i = 0; i < mice; ++i) addMouse(i);
    ++_waveCount;
}

bool MiniHitMouseScene::addMouse(int index)
{
    const int r = std::rand() % 100;
    int kind = Mouse::MOUSE_SLOW;
    // The first four waves are all slow. After that, r from 0 to 49 gives a slow mouse, 50 to 79 a
    // sideways one and 80 to 99 a fast one.
    if (r >= 50 && _waveCount >= 4) kind = r < 80 ? Mouse::MOUSE_SIDEWAYS : Mouse::MOUSE_FAST;
    std::rand();

    Mouse* mouse = Mouse::create(kArmature, kind);
    if (!mouse) return false;
    mouse->playRunAnimation();

    std::rand();
    int lane = std::rand() % kLaneCount;
    // Draws again until the lane is new to this wave. It ends because a wave has at most two mice
    // for four lanes; a wave of more than four would loop here forever.
    while (std::find(_waveLanes.begin(), _waveLanes.end(), lane) != _waveLanes.end())
        lane = std::rand() % kLaneCount;
    _waveLanes.push_back(lane);

    mouse->setPosition(_laneCenters[lane], kStartY);
    // The first mouse sets off at once, a second one 0.2 to 1.19 s later.
    const float delay = index == 0 ? 0.f : static_cast<float>(std::rand() % 100) / 100.f + 0.2f;

    const float H = _fieldHeight;
    const float run = H + kRunBeyond;
    std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(delay)};
    switch (kind) {
    case Mouse::MOUSE_FAST:
        steps.push_back(engine::MoveBy::create(kFastRun, engine::Vec2(0.f, run)));
        break;
    case Mouse::MOUSE_SIDEWAYS: {
        // A field under 4 points high leaves no room for a random turn; it turns at half height.
        const int spread = static_cast<int>(0.25f * H);
        const float y1 = 0.5f * H + static_cast<float>(spread > 0 ? std::rand() % spread : 0);
        const bool right = std::rand() % 2 == 1;
        // In the outer lanes the turn goes inwards, right from lane 0 and left from the last, so
        // that the mouse stays on the board; only the inner lanes use the random side.
        const float direction = lane == 0 ? 1.f : lane == kLaneCount - 1 ? -1.f : (right ? 1.f : -1.f);
        // Each leg's time is proportional to its length, which keeps the speed even round the
        // turns. With run 1000, y1 500 and lanes of 150, the legs take 1.5, 0.45 and 1.5 s, so the
        // way across makes the whole longer than kSidewaysRun.
        steps.push_back(engine::MoveBy::create(y1 / run * kSidewaysRun, engine::Vec2(0.f, y1)));
        steps.push_back(engine::MoveBy::create(_laneWidth / run * kSidewaysRun,
                                               engine::Vec2(_laneWidth * direction, 0.f)));
        steps.push_back(engine::MoveBy::create((run - y1) / run * kSidewaysRun, engine::Vec2(0.f, run - y1)));
        break;
    }
    default:
        steps.push_back(engine::MoveBy::create(kSlowRun, engine::Vec2(0.f, run)));
        break;
    }
    // Reached only by a mouse that got away, since knockOut stops the whole sequence.
    steps.push_back(engine::CallFuncN::create([this](engine::Node* node) { onMouseFinishAction(node); }));

    engine::Node* parent = _gamePanel ? static_cast<engine::Node*>(_gamePanel) : this;
    parent->addChild(mouse, 3);
    mouse->runAction(engine::Sequence::create(steps));
    // hitCheck finds mice through this list alone, so a mouse left out could not be hit;
    // removeMouse takes it out again.
    addToPauseList(mouse);
    return true;
}

// Only the x of the tap matters, so the player may tap at any height. The stage is not checked:
// during the countdown the hammer strikes too, but there are no mice yet.
bool MiniHitMouseScene::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    const float x = touch->getLocation().x;
    if (x < _laneEdges[0] || x > _laneEdges[kLaneCount]) return true;
    // The loop tests the right edges of the first three lanes and the last lane takes the rest. An
    // x on an inner edge belongs to the lane on its right, and one on the outermost right edge to
    // the last lane.
    int lane = kLaneCount - 1;
    for (int k = 0; k < kLaneCount - 1; ++k) {
        if (x < _laneEdges[k + 1]) {
            lane = k;
            break;
        }
    }
    _hammerLane = lane;
    if (_hammer) _hammer->setPositionX(_laneCenters[lane]);
    hitCheck();
    return true;
}

std::vector<Mouse*> MiniHitMouseScene::getMice() const
{
    std::vector<Mouse*> mice;
    for (engine::Node* node : getPauseList()) {
        if (auto* mouse = dynamic_cast<Mouse*>(node)) mice.push_back(mouse);
    }
    return mice;
}

// One blow knocks out every running mouse that touches the strip of the hammer's lane. The miss
// sound belongs to the mouse and not to the blow: it plays for each running mouse left untouched,
// in whatever lane, and a blow with no mouse running makes no sound here.
void MiniHitMouseScene::hitCheck()
{
    if (_hammer) _hammer->getAnimation()->playWithIndex(kHammerBlow);
    if (_hammerLane < 0 || _hammerLane >= kLaneCount) return;
    const std::vector<Mouse*> mice = getMice();
    for (auto it = mice.rbegin(); it != mice.rend(); ++it) {
        Mouse* mouse = *it;
        // A mouse that was hit stays in the list until its die animation has finished; without
        // this test a second tap would pay for it again.
        if (mouse->getState() != Mouse::MOUSESTATE_RUNNING) continue;
        if (_hitStrips[_hammerLane].intersectsRect(mouse->collisionRect())) {
            knockOut(mouse);
        } else {
            MiniGTools::getInstance()->playEffect(kSwingSounds[_hammerLane]);
        }
    }
}

void MiniHitMouseScene::knockOut(Mouse* mouse)
{
    MiniGTools* tools = MiniGTools::getInstance();
    // This also drops the closing step of the run, onMouseFinishAction, so a mouse that was hit
    // can no longer cost time.
    mouse->stopAllActions();
    mouse->setState(Mouse::MOUSESTATE_HIT);
    mouse->playDieAnimation();
    // The mouse is not removed here but when the die animation reports its end through
    // movementCallback.
    mouse->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
            movementCallback(armature, type, name.c_str());
        });
    tools->playEffect(EFFECT_MUSIC_HITMOUSE);
    // The mouse's position is in the panel's coordinates, while the particles and the tickets are
    // placed on this layer.
    const engine::Vec2 at = toLayer(mouse->getPosition());
    emitParticles(at);
    tools->playEffect(EFFECT_MUSIC_COIN2);
    const int tickets = Mouse::ticketsOf(mouse->getMouse());
    for (int i = 0; i < tickets; ++i) flyTicket(at, _coinLabel);
}

void MiniHitMouseScene::emitParticles(const engine::Vec2& at)
{
    for (auto [file, batch] :
         {std::make_pair(kBurstParticles, _burstBatch), std::make_pair(kStarParticles, _starBatch)}) {
        if (!batch) continue;
        // A batch draws all its particles with one texture, so each burst must come from the same
        // file as the batch that takes it.
        engine::ParticleSystem* burst = engine::ParticleSystem::create(file);
        if (!burst) continue;
        // Lets each burst leave its batch when it has finished, so that hits do not pile up spent
        // systems over the game.
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(at);
        batch->addChild(burst);
    }
}

engine::Vec2 MiniHitMouseScene::toLayer(const engine::Vec2& panelPoint) const
{
    // Without a panel the mice are children of this layer and the point is already in its
    // coordinates.
    if (!_gamePanel) return panelPoint;
    return convertToNodeSpace(_gamePanel->convertToWorldSpace(panelPoint));
}

void MiniHitMouseScene::movementCallback(engine::Armature* armature, engine::MovementEventType type,
                                         const char*)
{
    // The animation reports other events too, such as its start; removing the mouse on one of
    // those would cut the die animation short.
    if (type != engine::MovementEventType::COMPLETE) return;
    removeMouse(armature);
}

// Both ways out of the game meet here, the end of the die animation and the escape. Each runs
// inside a callback of the mouse itself, which is why its lifetime matters.
void MiniHitMouseScene::removeMouse(engine::Ref* sender)
{
    auto* mouse = dynamic_cast<Mouse*>(sender);
    if (!mouse) return;
    // Kept alive until both the panel and the pause list have let go.
    mouse->retain();
    mouse->removeFromParentAndCleanup(true);
    removeFromPauseList(mouse);
    mouse->release();
}

void MiniHitMouseScene::onMouseFinishAction(engine::Ref* sender)
{
    auto* mouse = dynamic_cast<Mouse*>(sender);
    if (!mouse) return;
    MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_ESCAPE);

    // Copied because the penalty is applied when the picture arrives at the time label, and by
    // then the mouse has been removed.
    const int kind = mouse->getMouse();
    if (engine::Sprite* info = engine::Sprite::create(kTimeInfo)) {
        info->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        const int pictureIndex = kind >= 0 && kind < 3 ? kind : 0;
        MiniPlayEffects::flyTimeInfo(this, info, engine::Sprite::create(kPenaltyPictures[pictureIndex]),
                                     toLayer(mouse->getPosition()), labelPoint(_timeLabel), 0.f,
                                     [this, kind] {
                                         // The time stops at 0: with 2 seconds left, a penalty of
                                         // 3 gives 0 and not -1. The game then ends at the next
                                         // tick, not here.
                                         _timeLeft = std::max(_timeLeft - Mouse::penaltyOf(kind), 0);
                                         refresh();
                                         MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_DECREASETIME);
                                     });
    }
    // Comes last because the flight above still reads the mouse's position.
    removeMouse(mouse);
}

void MiniHitMouseScene::refresh()
{
    if (auto* time = dynamic_cast<engine::AtlasLabel*>(_timeLabel))
        time->setString(MiniGTools::intToTime(_timeLeft));
    if (auto* coins = dynamic_cast<engine::AtlasLabel*>(_coinLabel)) coins->setString(std::to_string(score));
}

void MiniHitMouseScene::restartGame()
{
    MiniBaseLayer::restartGame();
    // A restart builds a new scene instead of resetting this one, so lanes, schedules and mice all
    // start afresh. If no scene can be made, the current one stays.
    if (engine::Scene* scene = createScene()) engine::Director::getInstance()->replaceScene(scene);
}

void MiniHitMouseScene::pauseMiniGame()
{
    MiniBaseLayer::pauseMiniGame();
}

void MiniHitMouseScene::resumeMiniGame()
{
    MiniBaseLayer::resumeMiniGame();
}
