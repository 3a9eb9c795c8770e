/*
 * Builds the sea, boat, line and hook, then runs a timed round on three scheduled calls: one adds
 * fish, one counts the seconds down and one moves the line and looks for a catch every frame. The
 * hook is a child of the line and slides along it, and the line takes its length from the hook's
 * position, so moving the hook is what shoots and reels. playStage decides whether a tap may
 * shoot. The pause list of the base class doubles as the register of swimming fish, so a fish that
 * stops swimming must leave that list too.
 */
#include "MiniGame/MiniFishingScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "MiniGame/Fish.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniPlayEffects.h"
#include "action/ActionManager.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Animate.h"
#include "anim/Animation.h"
#include "anim/AnimationCache.h"
#include "anim/ParticleBatchNode.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "core/Director.h"
#include "render/SpriteFrameCache.h"
#include "scene/NineSliceSprite.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/AtlasLabel.h"
#include "ui/Widget.h"

namespace {

const char* const kLayoutFile = "Minigames/Mini_Game_Fishing.json";
const char* const kSheet = "Minigames/Fishing/Fishing.plist";
const char* const kBubbles = "Minigames/Fishing/effect_diaoyu_paopao.plist";
const char* const kRope = "Minigames/Fishing/fishrope.png";
const char* const kBoat = "fishing_ani_chuang.png";
const char* const kHook = "fishing_ani_hook.png";
const char* const kFlash = "fish_attack_effect.png";
const char* const kTimeInfo = "Minigames/Common/mini_ui_info_time.png";
const char* const kGainAnimation = MiniGTools::kFishingGainAnimation;
const char* const kLossAnimation = MiniGTools::kFishingLossAnimation;

constexpr float kWaveInterval = 2.f;
// The boat's corner, and where the line leaves it and the catch lands, from that corner.
constexpr float kBoatY = 670.f;
// With the boat's corner at (W / 2, 670), the line starts at (W / 2 + 5, 835) and the catch lands
// at (W / 2 + 188, 758).
const engine::Vec2 kLineFromBoat(5.f, 165.f);
const engine::Vec2 kCatchFromBoat(188.f, 88.f);
// The line: its swing between 45 and 135 degrees (90 is straight down), its length at rest and out.
constexpr float kSwingFrom = 135.f;
constexpr float kSwingTo = 45.f;
constexpr float kSwingTime = 2.5f;
constexpr float kLineAtRest = 100.f;
// The hook travels from 100 to 800 points along the line, 700 each way, which is the distance
// kReelLength stands for.
constexpr float kLineOut = 800.f;
constexpr float kShotTime = 3.f;
// Reeling in takes 5 s for 700 points of line (times the fish's factor).
constexpr float kReelTime = 5.f;
constexpr float kReelLength = 700.f;
// Fish swim between about 100 and 630.
constexpr float kSeaBottom = 100.f;
constexpr float kSeaSpan = 530.f;
// Enough draws to space a row from the last one; a sea too small for that keeps the last draw.
constexpr int kMaxHeightDraws = 1000;
constexpr int kFishZ = 5;
constexpr int kTopZ = 10;

engine::Widget* seek(engine::Widget* root, const char* name)
{
    return MiniAreaLayout::seek(root, name, kLayoutFile);
}

engine::ActionManager* actions()
{
    return engine::Director::getInstance()->getActionManager();
}

// A looping frame animation of the cache on a new sprite; null when the animation is not there.
engine::Sprite* animated(const char* name)
{
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(name);
    if (!animation) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create();
    engine::Animate* animate = engine::Animate::create(animation);
    if (!sprite || !animate) return nullptr;
    if (!animation->getFrames().empty()) sprite->setSpriteFrame(animation->getFrames().front().spriteFrame);
    // addAnimation() stores these animations with a single loop, so RepeatForever is what keeps
    // them going.
    sprite->runAction(engine::RepeatForever::create(animate));
    return sprite;
}

} // namespace

// The sheet is loaded here, before init(), because createUI() makes the boat and the hook from its
// frames by name. Each new scene loads it again, which is needed after returnGameMainScene() has
// dropped the sheet and both animations.
MiniFishingScene::MiniFishingScene()
{
    gameIndex = 2;
    _lineSound = -1;
    preLoadResource();
}

MiniFishingScene::~MiniFishingScene()
{
    MiniGTools::getInstance()->stopAllSound();
}

void MiniFishingScene::preLoadResource()
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    MiniGTools* tools = MiniGTools::getInstance();
    // 99 is an upper bound, not a frame count: addAnimation() tries 01 to 98 and stops at the
    // first number without a frame.
    tools->addAnimation("fish_ani_zengyi_", kGainAnimation, 99);
    tools->addAnimation("fish_ani_jianyi_", kLossAnimation, 99);
}

engine::Scene* MiniFishingScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MiniFishingScene* layer = MiniFishingScene::create()) scene->addChild(layer);
    return scene;
}

// A missing boat, line or hook does not fail init(). The game still starts and its clock runs, but
// without the line and hook no tap is accepted.
bool MiniFishingScene::init()
{
    if (!MiniBaseLayer::init()) return false;
    createUI();
    return true;
}

void MiniFishingScene::createUI()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;

    engine::Widget* root = loadGameLayout(kLayoutFile);

    float seaHeight = 0.f;
    if (engine::Widget* sea = seek(root, "Image_Sea")) {
        MiniAreaLayout::stretchToWidth(sea, W);
        seaHeight = sea->getContentSize().height;
    }
    if (engine::Widget* sky = seek(root, "Image_Sky")) {
        MiniAreaLayout::stretchToWidth(sky, W);
        // The sky covers what the sea leaves plus 40 points: with H 1136, a sea of 700 and a sky
        // picture 238 high, the scale is 476 / 238 = 2. The check avoids a division by zero.
        if (sky->getContentSize().height > 0.f)
            sky->setScaleY((H - seaHeight + 40.f) / sky->getContentSize().height);
        sky->setPositionY(H);
    }

    _boat = engine::Sprite::createWithSpriteFrameName(kBoat);
    const engine::Vec2 boatAt(W / 2.f, kBoatY);
    if (_boat) {
        _boat->setAnchorPoint(engine::Vec2(0.f, 0.f));
        _boat->setPosition(boatAt);
        if (root)
            root->addChild(_boat, 2);
        else
            addChild(_boat, 2);
    } else {
        engine::Log::write(engine::LogLevel::Error, "MiniFishingScene: no boat frame '%s'", kBoat);
    }
    // Set even when the boat could not be made, because the line, hookPoint() and the landing jump
    // rely on these two points.
    _lineOrigin = boatAt + kLineFromBoat;
    _catchPoint = boatAt + kCatchFromBoat;

    _timeLabel = seek(root, "Label_Time");
    _coinLabel = seek(root, "Label_Coin");
    if (auto* target = dynamic_cast<engine::AtlasLabel*>(seek(root, "Label_Target")))
        target->setString(std::to_string(getTargetScore()));

    listenForTaps([this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); });

    if (engine::ParticleSystem* bubbles = engine::ParticleSystem::create(kBubbles)) {
        if (engine::ParticleBatchNode* batch =
                engine::ParticleBatchNode::createWithTexture(bubbles->getTexture(), 500)) {
            bubbles->setPosition(W / 2.f, 0.f);
            batch->addChild(bubbles);
            if (root)
                root->addChild(batch, kTopZ);
            else
                addChild(batch, kTopZ);
        }
    }

    _line = engine::NineSliceSprite::create(kRope, engine::Rect(1.f, 0.f, 6.f, 2.f));
    if (_line) {
        _line->setContentSize(engine::Size(kLineAtRest, 2.f));
        // Anchored at the middle of its left end, the line turns about the boat end and grows away
        // from it as its width changes.
        _line->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        _line->setAliasTexParameters();
        _line->setPosition(_lineOrigin);
        _line->setColor(engine::Color3B(0, 0, 0));
        _line->setRotation(90.f);
        addChild(_line, kTopZ);
        // The line starts at 90, so the first leg turns only 45 degrees in 2.5 s; each later leg
        // covers the full 90 in the same time.
        _line->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::RotateTo::create(kSwingTime, kSwingFrom),
                                     engine::RotateTo::create(kSwingTime, kSwingTo))));

        _hook = engine::Sprite::createWithSpriteFrameName(kHook);
        if (_hook) {
            // The hook hangs by its top from the far end of the line. Its -90 cancels the line's
            // 90, so it is upright when the line points straight down and tilts with it otherwise.
            _hook->setAnchorPoint(engine::Vec2(0.5f, 1.f));
            _hook->setRotation(-90.f);
            _hook->setPosition(_line->getContentSize().width, _line->getContentSize().height / 2.f);
            _line->addChild(_hook);
        }
    }
    if (!_line || !_hook)
        engine::Log::write(engine::LogLevel::Error,
                           "MiniFishingScene: no line or hook; the hook cannot be shot");

    // Starts before startGame() and, unlike the two timers made there, is not unscheduled by
    // cunDownTick().
    schedule([this](float dt) { tick(dt); }, "tick");
    startGame();
}

void MiniFishingScene::startGame()
{
    score = 0;
    playStage = kStageCountdown;
    _timeLeft = kPlayTime;
    _countdownStep = 0;
    refresh();
    // Each pass shows a picture, waits and then advances the step; the last advance frees the
    // hook.
    runAction(engine::Repeat::create(
        engine::Sequence::create(engine::CallFunc::create(this, &MiniFishingScene::showCountdown),
                                 engine::DelayTime::create(kCountdownStep),
                                 engine::CallFunc::create(this, &MiniFishingScene::advanceCountdown)),
        kCountdownSteps));
    // Fish come and the time runs during the countdown already.
    schedule([this](float dt) { createWaveFish(dt); }, kWaveInterval, "createWaveFish");
    schedule([this](float dt) { cunDownTick(dt); }, 1.f, "cunDownTick");
}

void MiniFishingScene::showCountdown()
{
    showCountdownPicture(_countdownStep, EFFECT_MUSIC_FISHBG);
}

// The step grows before the comparison, so the hook is ready only after the last picture has had
// its full time. The stage check keeps a play that has already left the countdown, such as one
// that is over, from being set back to ready.
void MiniFishingScene::advanceCountdown()
{
    if (++_countdownStep == kCountdownSteps && playStage == kStageCountdown) playStage = kStageHookReady;
}

// _timeLeft may already be 0 on entry, when a time-loss fish took the rest, so it is tested before
// the decrement and the play ends on this tick. Both timers are unscheduled before the panel is
// shown, so no further wave comes and this call does not repeat.
void MiniFishingScene::cunDownTick(float)
{
    if (_timeLeft > 0) --_timeLeft;
    refresh();
    if (_timeLeft != 0) return;
    unschedule("createWaveFish");
    unschedule("cunDownTick");
    showGameOverPanel();
}

void MiniFishingScene::createWaveFish(float)
{
    int count = 1;
    // Waves 0, 1 and 2 bring one fish each; waves 3, 6, 9 and so on bring two or three, by the low
    // bit of the draw.
    if (_waveCount >= 1 && _waveCount % 3 == 0) count = 2 + (std::rand() & 1);
    for (int i = 0; i < count; ++i) addFish(i);
    ++_waveCount;
}

bool MiniFishingScene::addFish(int index)
{
    const int id = Fish::idForDraw(std::rand() % 100);
    const FishLevelData& data = Fish::dataOf(id);
    Fish* fish = Fish::create(data.picture, id);
    if (!fish) return false;
    addChild(fish, kFishZ);

    const engine::Size size = fish->getContentSize();
    // The mark is a child of the fish and so swims along with it; catchFish() takes it off again.
    if (data.kind == FISH_KIND_TIME_LOSS) {
        if (engine::Sprite* mark = animated(kLossAnimation)) {
            mark->setPosition(0.7f * size.width, 0.44f * size.height);
            fish->addChild(mark);
        }
    } else if (data.kind == FISH_KIND_TIME_GAIN) {
        if (engine::Sprite* mark = animated(kGainAnimation)) {
            mark->setPosition(size.width / 2.f, size.height / 2.f);
            fish->addChild(mark);
        }
    }

    // A row clear of the last fish's; a fish taller than the sea has a single row.
    const float h = size.height;
    // A fish 130 high gives a spread of 400, so its centre lies between 165 and 564 and its body
    // between 100 and 629. The minimum of 1 keeps the modulo from dividing by zero.
    const int spread = std::max(static_cast<int>(kSeaSpan - h), 1);
    auto drawY = [h, spread] { return h / 2.f + static_cast<float>(std::rand() % spread) + kSeaBottom; };
    float y = drawY();
    // Draws again while the two fish would overlap in height: after one at 300 with half height
    // 40, a fish 60 high needs a y of at most 230 or at least 370. The first fish is compared with
    // 0 and 0 and passes at once.
    for (int draws = 1; draws < kMaxHeightDraws && std::fabs(y - _lastFishY) < _lastFishHalfHeight + h / 2.f;
         ++draws)
        y = drawY();
    _lastFishY = y;
    _lastFishHalfHeight = h / 2.f;

    const float W = engine::Director::getInstance()->getWinSize().width;
    // The path starts and ends half a fish outside the screen: with W 640 and a fish 100 wide it
    // runs from -50 to 690, which is 740 points.
    float travel = W + size.width;
    // Draws 5 to 9 send the fish right, an even chance. The picture is mirrored for that
    // direction, and catchFish() undoes it.
    if (std::rand() % 10 > 4) {
        fish->setDirection(FISH_DIRECTION_RIGHT);
        fish->setScaleX(-1.f);
        fish->setPosition(-size.width / 2.f, y);
    } else {
        fish->setDirection(FISH_DIRECTION_LEFT);
        fish->setPosition(W + size.width / 2.f, y);
        travel = -travel;
    }
    // The first fish of a wave starts at once, the others 0.10 to 0.39 s later.
    const float delay = index == 0 ? 0.f : static_cast<float>(std::rand() % 30) / 100.f + 0.1f;
    fish->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::MoveBy::create(data.swimTime, engine::Vec2(travel, 0.f)),
        engine::CallFuncN::create([this](engine::Node* node) { onFishFinishAction(node); })));
    // Puts the fish where getFishes() finds it; without this tick() could neither catch it nor
    // clear it after the crossing.
    addToPauseList(fish);
    return true;
}

// Called from the fish's own running action, so the fish is only marked and hidden here; tick()
// removes it.
void MiniFishingScene::onFishFinishAction(engine::Ref* sender)
{
    auto* fish = dynamic_cast<Fish*>(sender);
    if (!fish) return;
    fish->setFinished(true);
    fish->setVisible(false);
}

// Meant for a landed fish, which catchFish() has already taken off the pause list. A swimming fish
// has to go through removePoolFish() instead.
void MiniFishingScene::removeFish(engine::Ref* sender)
{
    if (auto* node = dynamic_cast<engine::Node*>(sender)) node->removeFromParentAndCleanup(true);
}

void MiniFishingScene::removePoolFish(engine::Ref* sender)
{
    auto* fish = dynamic_cast<Fish*>(sender);
    if (!fish) return;
    // Kept alive until both the layer and the pause list have let go.
    fish->retain();
    fish->removeFromParentAndCleanup(true);
    removeFromPauseList(fish);
    fish->release();
}

// Builds a new list, so tick() can take fish off the pause list while it walks through the result.
std::vector<Fish*> MiniFishingScene::getFishes() const
{
    std::vector<Fish*> fishes;
    for (engine::Node* node : getPauseList()) {
        if (auto* fish = dynamic_cast<Fish*>(node)) fishes.push_back(fish);
    }
    return fishes;
}

// Being a child of the hook is the only record of a catch, so there is no flag to keep in step.
Fish* MiniFishingScene::getHookedFish() const
{
    if (!_hook) return nullptr;
    for (engine::Node* child : _hook->getChildren()) {
        if (auto* fish = dynamic_cast<Fish*>(child)) return fish;
    }
    return nullptr;
}

// Rotation runs clockwise, hence the minus on y. With 200 points of line and a hook 40 high the
// reach is 220: at 90 degrees the point lies 220 straight below the origin, at 45 about 156 to the
// right and 156 below.
engine::Vec2 MiniFishingScene::hookPoint() const
{
    if (!_line || !_hook) return _lineOrigin;
    const float reach = _line->getContentSize().width + _hook->getContentSize().height / 2.f;
    const float theta = _line->getRotation() * static_cast<float>(M_PI) / 180.f;
    return engine::Vec2(_lineOrigin.x + reach * std::cos(theta), _lineOrigin.y - reach * std::sin(theta));
}

bool MiniFishingScene::onTouchBegan(engine::Touch*, engine::Event*)
{
    if (playStage != kStageHookReady || !_line || !_hook) return false;
    // Pausing the line freezes the swing, so the shot keeps the angle it had at the tap. The moves
    // below run along x in the line's own space.
    actions()->pauseTarget(_line);
    playStage = kStageHookOut;
    const float middle = _line->getContentSize().height / 2.f;
    engine::Action* shot =
        engine::Sequence::create(engine::MoveTo::create(kShotTime, engine::Vec2(kLineOut, middle)),
                                 engine::MoveTo::create(kShotTime, engine::Vec2(kLineAtRest, middle)),
                                 engine::CallFunc::create(this, &MiniFishingScene::onEmptyReturn));
    shot->setTag(kTagShoot);
    _hook->runAction(shot);
    return true;
}

void MiniFishingScene::tick(float)
{
    // Comes first because hookPoint() measures the reach from this length.
    if (_line && _hook)
        _line->setContentSize(engine::Size(_hook->getPositionX(), _line->getContentSize().height));

    if (playStage == kStageHookOut && _line && _hook) {
        const float length = _line->getContentSize().width;
        const float l = _hook->getContentSize().height;
        const engine::Vec2 at = hookPoint();
        const float W = engine::Director::getInstance()->getWinSize().width;
        // The tag limits this to the shot: once a reel-in has replaced it, a hook still beyond the
        // edge does not start another. From 450 points the way home takes 350 / 700 * 5 = 2.5 s.
        if (_hook->getActionByTag(kTagShoot) && (at.x <= 0.f || at.x >= W)) {
            _hook->stopActionByTag(kTagShoot);
            reelIn((length - kLineAtRest) / kReelLength * kReelTime, &MiniFishingScene::onEmptyReturn);
        }
        // Both squares take the height as their side, so only the middle part of a long fish can
        // be hooked. An empty hook on its way back still catches.
        const engine::Rect hookSquare(at.x - l / 2.f, at.y - l / 2.f, l, l);
        const std::vector<Fish*> fishes = getFishes();
        // Goes from the newest fish back and takes at most one, as a fish on the hook ends the
        // loop.
        for (auto it = fishes.rbegin(); it != fishes.rend(); ++it) {
            if (getHookedFish()) break;
            Fish* fish = *it;
            const float h = fish->getContentSize().height;
            const engine::Vec2& p = fish->getPosition();
            if (hookSquare.intersectsRect(engine::Rect(p.x - h / 2.f, p.y - h / 2.f, h, h))) catchFish(fish);
        }
    }

    // Asks again instead of reusing the list above, since a fish caught in this frame now belongs
    // to the hook.
    for (Fish* fish : getFishes()) {
        if (fish->getFinished()) removePoolFish(fish);
    }
}

void MiniFishingScene::catchFish(Fish* fish)
{
    const FishLevelData& data = fish->data();
    // The extra reference carries the fish over the moment when it has no parent. The cleanup
    // stops its swim, so onFishFinishAction() is not called for a caught fish.
    fish->retain();
    fish->removeFromParentAndCleanup(true);
    _hook->addChild(fish);
    fish->setPosition(0.f, _hook->getContentSize().height / 2.f);
    fish->setAnchorPoint(engine::Vec2(data.hookAnchorX, data.hookAnchorY));
    fish->setScaleX(1.f);
    fish->setRotation(data.hookRotation);
    removeFromPauseList(fish);
    fish->removeAllChildren();
    fish->release();

    // A shot or an empty reel-in may be running; left alone, it would move the hook against the
    // new reel-in and end in onEmptyReturn().
    _hook->stopAllActions();
    const float length = _line->getContentSize().width;
    // With a factor of 2 and 450 points of line this gives 2 * 5 * 350 / 700 = 5 s, so a higher
    // factor means a slower catch.
    reelIn(data.reelFactor * kReelTime * (length - kLineAtRest) / kReelLength, &MiniFishingScene::onLanding);
}

void MiniFishingScene::reelIn(float seconds, void (MiniFishingScene::*whenBack)())
{
    const engine::Vec2 home(kLineAtRest, _line->getContentSize().height / 2.f);
    engine::Action* reel = engine::Sequence::create(engine::MoveTo::create(std::max(seconds, 0.f), home),
                                                    engine::CallFunc::create(this, whenBack));
    reel->setTag(kTagReel);
    _hook->runAction(reel);
    restartLineSound();
}

void MiniFishingScene::restartLineSound()
{
    MiniGTools* tools = MiniGTools::getInstance();
    // The rope sound loops, so one still running is stopped before the next starts. That happens
    // when a hook already being reeled in catches a fish.
    if (_lineSound != -1) {
        tools->stopEffect(_lineSound);
        engine::Log::write(engine::LogLevel::Debug, "_soundid stop step20 =%d", _lineSound);
    }
    _lineSound = static_cast<int>(tools->playEffect(EFFECT_MUSIC_ROPE, true));
    engine::Log::write(engine::LogLevel::Debug, "_soundid  2 =%d", _lineSound);
}

void MiniFishingScene::stopLineSound()
{
    if (_lineSound != -1) MiniGTools::getInstance()->stopEffect(_lineSound);
    _lineSound = -1;
}

// Both ways home end here. Only a hook that is out becomes ready, so a play that ended meanwhile
// stays over, while the swing and the sound are dealt with in either case.
void MiniFishingScene::hookReady()
{
    if (_line) actions()->resumeTarget(_line);
    if (playStage == kStageHookOut) playStage = kStageHookReady;
    stopLineSound();
}

void MiniFishingScene::onEmptyReturn()
{
    hookReady();
}

void MiniFishingScene::onLanding()
{
    if (Fish* fish = getHookedFish()) {
        const FishLevelData& data = fish->data();
        // Worked out while the fish still hangs on the hook, because its position is in the hook's
        // space and is needed in the layer's.
        const engine::Vec2 at = convertToNodeSpace(_hook->convertToWorldSpace(fish->getPosition()));
        fish->retain();
        fish->removeFromParentAndCleanup(true);
        addChild(fish, kFishZ);
        fish->setPosition(at);
        fish->release();

        if (data.kind == FISH_KIND_TICKET)
            landTickets(at, data.value);
        else
            landTime(at, data);

        // Jump, shrink and turn share one second, then the fish is removed. The hook does not wait
        // for this and is ready again at once.
        fish->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::JumpTo::create(1.f, _catchPoint, 200.f, 1),
                                  engine::ScaleTo::create(1.f, 0.f), engine::RotateBy::create(1.f, 360.f)),
            engine::CallFuncN::create([this](engine::Node* node) { removeFish(node); })));
    }
    hookReady();
}

void MiniFishingScene::landTickets(const engine::Vec2& at, int tickets)
{
    MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_COIN2);
    // One flight per ticket, so a fish worth 3 sends three to the coin label.
    for (int i = 0; i < tickets; ++i) flyTicket(at, _coinLabel, 0.2f);
}

void MiniFishingScene::landTime(const engine::Vec2& at, const FishLevelData& data)
{
    const bool gain = data.kind == FISH_KIND_TIME_GAIN;
    const bool five = data.value == 5;
    const char* label = gain ? (five ? "fish_add_5s.png" : "fish_add_10s.png")
                             : (five ? "fish_sub_5s.png" : "fish_sub_10s.png");
    if (!gain) {
        if (engine::Sprite* flash = MiniPlayEffects::picture(kFlash)) {
            const engine::Size win = engine::Director::getInstance()->getWinSize();
            const engine::Size size = flash->getContentSize();
            flash->setPosition(win.width / 2.f, win.height / 2.f);
            // Each axis is stretched on its own to fill the window; the check avoids a division by
            // zero for an empty picture.
            if (size.width > 0.f && size.height > 0.f)
                flash->setScale(win.width / size.width, win.height / size.height);
            addChild(flash, kTopZ);
            flash->runAction(engine::Sequence::create(
                engine::Repeat::create(
                    engine::Sequence::create(engine::FadeOut::create(0.1f), engine::FadeIn::create(0.1f)), 3),
                engine::RemoveSelf::create()));
        }
        MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_DAMAGE);
    }
    // Copied out so that the callback carries the number itself and not a reference to data.
    const int seconds = data.value;
    MiniPlayEffects::flyTimeInfo(this, engine::Sprite::create(kTimeInfo), MiniPlayEffects::picture(label), at,
                                 labelPoint(_timeLabel), 0.2f, [this, gain, seconds] {
                                     // The play may be over by the time this runs; then neither
                                     // the clock nor the sounds are touched.
                                     if (playStage == kPlayStageOver) return;
                                     if (gain) {
                                         onAddTimeCallback(seconds);
                                         MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_INCREASETIME);
                                     } else {
                                         onSubTimeCallback(seconds);
                                         MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_DECREASETIME);
                                     }
                                 });
}

// Capped at a full play: 115 s plus 10 gives 120.
void MiniFishingScene::onAddTimeCallback(int seconds)
{
    if (playStage == kPlayStageOver) return;
    _timeLeft = std::min(_timeLeft + seconds, kPlayTime);
    refresh();
}

// Stops at 0: 3 s less 5 gives 0, and the next cunDownTick() ends the play.
void MiniFishingScene::onSubTimeCallback(int seconds)
{
    if (playStage == kPlayStageOver) return;
    _timeLeft = std::max(_timeLeft - seconds, 0);
    refresh();
}

void MiniFishingScene::refresh()
{
    if (auto* time = dynamic_cast<engine::AtlasLabel*>(_timeLabel))
        time->setString(MiniGTools::intToTime(_timeLeft));
    if (auto* coins = dynamic_cast<engine::AtlasLabel*>(_coinLabel)) coins->setString(std::to_string(score));
}

// Starts over with a whole new scene, so the fields need no reset by hand. If none can be made,
// the current scene is not replaced.
void MiniFishingScene::restartGame()
{
    MiniBaseLayer::restartGame();
    if (engine::Scene* scene = createScene()) engine::Director::getInstance()->replaceScene(scene);
}

void MiniFishingScene::pauseMiniGame()
{
    MiniBaseLayer::pauseMiniGame();
    // The swing runs on the line and the shot or reel-in on the hook, so each is paused as a
    // target of its own.
    if (_line) actions()->pauseTarget(_line);
    if (_hook) actions()->pauseTarget(_hook);
}

void MiniFishingScene::resumeMiniGame()
{
    MiniBaseLayer::resumeMiniGame();
    // The base thaws the whole layer; the line keeps still while the hook is out.
    if (_line && _hook && _hook->getNumberOfRunningActions() > 0) actions()->pauseTarget(_line);
}
