/*
 * Runs a drag puzzle of clots and spots. init pairs them by name, records each clot's home, sets
 * the clots wandering and starts the hand. Touches enter through onItemTouchListener, which sets
 * _currentClot; TouchMove, CheckTrigger and onHitComplete then work on that index. Once every
 * entry of _placed is 1, playCompleteAction schedules onSuccessFinish, which removes the form and
 * reports to GameForm.
 */
#include "GUI/Game/XueXiaoBanForm.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "App/DesignResolution.h"
#include "App/SoundManage.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameParticles.h"
#include "GUI/ScreenParts.h"
#include "Util/KeshAssert.h"
#include "Util/KeshString.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "base/Log.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"

namespace {

using engine::Vec2;
using TouchType = engine::Widget::TouchEventType;

const char* const kLayoutFile = "UI_XueXiaoBan.json";
const char* const kHandFrame = "shou.png";
const char* const kBurstParticles = "Particles/dange.plist";
const char* const kCelebrationParticles = "Particles/yizu2.plist";
const char* const kFinishKey = "XueXiaoBanForm_finish";

constexpr float kGlideHome = 0.5f;
constexpr float kFinishDelay = 3.f;
constexpr int kCelebrationZ = 11;

// One wobble of a wandering clot: squashed, stretched, round again, as long as a wander step.
engine::Sequence* wobble()
{
    // The three parts of 0.3 s add up to WANDER_STEP_TIME. Change one and the other must follow,
    // or the shorter half of the Spawn waits for the longer.
    return engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.1f, 0.9f),
                                    engine::ScaleTo::create(0.3f, 0.9f, 1.1f),
                                    engine::ScaleTo::create(0.3f, 1.f, 1.f));
}

} // namespace

// The four vectors of a row must add up to zero, because the moves are relative and repeat for
// ever: any remainder would carry the clot away. The fifth row, scaled by 3, passes through (30,
// 15), (30, -15) and (15, -15) and returns to (0, 0).
const Vec2 XueXiaoBanForm::WANDER_TABLE[WANDER_ROWS][WANDER_STEPS] = {
    {{-10, 0}, {0, 10}, {10, 0}, {0, -10}}, {{10, 0}, {0, -10}, {-10, 0}, {0, 10}},
    {{5, 0}, {0, -5}, {-5, 0}, {0, 5}},     {{-5, 0}, {0, 5}, {5, 0}, {0, -5}},
    {{10, 5}, {0, -10}, {-5, 0}, {-5, 5}},  {{-10, -5}, {0, 10}, {5, 0}, {5, -5}},
    {{5, 10}, {-10, 0}, {0, -5}, {5, -5}},  {{3, 0}, {0, -6}, {-3, 0}, {0, 6}},
};

bool XueXiaoBanForm::init()
{
    if (!Form::init()) return false;
    if (!loadRootLayout(kLayoutFile, 1)) return false;
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();

    engine::Widget* bg = seekWidget("Image_bg");
    if (!bg) return true;
    // Centred on any screen, as the layout centres it on 640 x 960.
    ScreenParts::toScaledPosition(bg);
    Form::BulgeNode(bg, Vec2(0.f, 0.f), Vec2(bg->getScaleX(), bg->getScaleY()));

    for (int i = 0; i < CLOT_COUNT; ++i) {
        // The layout counts from one: index 0 is the clot Image_21 and the spot Image_11.
        const std::string number = kesh::KeshString::int2String(i + 1);
        _clots[i] = seekWidget<engine::ImageView>("Image_2" + number, bg);
        _spots[i] = seekWidget<engine::ImageView>("Image_1" + number, bg);
        if (!_clots[i] || !_spots[i]) {
            // Without its clot or its spot a pair cannot be played; it counts as done so the board
            // can still be finished.
            KESH_ASSERT(false,
                        ("blood-clot pair " + number + " is incomplete in UI_XueXiaoBan.json").c_str());
            if (_clots[i]) _clots[i]->setVisible(false);
            // With the slot null, hasClot refuses this index, so the getters give nothing for the
            // pair even if its spot exists.
            _clots[i] = nullptr;
            _placed[i] = 1;
            continue;
        }
        engine::ImageView* clot = _clots[i];
        clot->setTouchEnabled(true);
        clot->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onItemTouchListener(sender, type); });
        // The tag is the clot's index into the arrays; onItemTouchListener reads it back to know
        // which clot was touched.
        clot->setTag(i);
        // Read before XuekuaiAction sets the clot moving, since drags, the glide home and the hand
        // all measure from this point.
        _clotHomes[i] = clot->getPosition();
        _placed[i] = 0;
        XuekuaiAction(clot, true);
        // A visible spot also means a filled one: onHitComplete uses this to tell a first arrival
        // from a later move.
        _spots[i]->setVisible(false);
    }

    // Without its picture the demonstration is skipped.
    const bool hasHand = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kHandFrame) != nullptr;
    KESH_ASSERT(hasHand, "the demonstrating hand shou.png is missing");
    if (hasHand) _hand = engine::Sprite::createWithSpriteFrameName(kHandFrame);
    if (_hand) {
        _hand->setName(kHandFrame); // by its picture's name, for scripts that look for it
        bg->addChild(_hand);
        // Must follow the loop above, which fills the first clot, spot and home that the hand's
        // path is made of.
        runHandAnimation(true);
    }
    return true;
}

engine::ImageView* XueXiaoBanForm::getClot(int index) const
{
    return hasClot(index) ? _clots[index] : nullptr;
}

engine::ImageView* XueXiaoBanForm::getSpot(int index) const
{
    return hasClot(index) ? _spots[index] : nullptr;
}

const Vec2& XueXiaoBanForm::getClotHome(int index) const
{
    // Static because a reference is returned; a local would be gone by the time the caller read
    // it.
    static const Vec2 kNowhere;
    return hasClot(index) ? _clotHomes[index] : kNowhere;
}

bool XueXiaoBanForm::isPlaced(int index) const
{
    // Looks at _placed without asking hasClot, so a pair given up as incomplete also reports true.
    return index >= 0 && index < CLOT_COUNT && _placed[index] == 1;
}

// Restarts a clot's wander on a randomly drawn row. Dividing by RAND_MAX + 1.0 keeps the quotient
// below 1, so the row ends at 7; a draw of exactly half gives row 4. The row is drawn and recorded
// even when the clot is null or animate is false, and in the latter case the clot is just stopped.
void XueXiaoBanForm::XuekuaiAction(engine::ImageView* clot, bool animate)
{
    // A uniform row of eight: the top three bits of the draw.
    int row = static_cast<int>(std::rand() / (static_cast<double>(RAND_MAX) + 1.0) * WANDER_ROWS);
    if (row < 0 || row >= WANDER_ROWS) row = 0;
    _lastWanderRow = row;
    if (!clot) return;
    clot->stopAllActions();
    if (!animate) return;
    std::vector<engine::FiniteTimeAction*> steps;
    for (const Vec2& step : WANDER_TABLE[row]) {
        steps.push_back(
            engine::Spawn::create(wobble(), engine::MoveBy::create(WANDER_STEP_TIME, step * WANDER_SCALE)));
    }
    // One round takes 4 x 0.9 = 3.6 s.
    clot->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}

void XueXiaoBanForm::runHandAnimation(bool run)
{
    if (!_hand) return;
    _hand->stopAllActions();
    // The demonstration needs both halves of the first pair; if either is absent the hand is
    // hidden, as when it is told to stop.
    if (!run || !_clots[0] || !_spots[0]) {
        _hand->setVisible(false);
        return;
    }
    // Uses the stored home, not the clot's present position, which shifts as it wanders. A hand 90
    // high starts 30 below that home.
    const Vec2 start(_clotHomes[0].x, _clotHomes[0].y - _hand->getContentSize().height / 3.f);
    _hand->setVisible(true);
    _hand->setScale(1.f);
    _hand->setPosition(start);
    // A round lasts 3 s: wait 1, shrink 0.5, travel 1, grow 0.5. Place then jumps back to the
    // start without a visible return trip.
    _hand->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(1.f), engine::ScaleTo::create(0.5f, 0.5f),
                                 engine::MoveTo::create(1.f, _spots[0]->getPosition()),
                                 engine::ScaleTo::create(0.5f, 1.f), engine::Place::create(start))));
}

void XueXiaoBanForm::onItemTouchListener(engine::Ref* sender, TouchType type)
{
    auto* clot = dynamic_cast<engine::ImageView*>(sender);
    if (!clot || !hasClot(clot->getTag())) return;
    _currentClot = clot->getTag();
    switch (type) {
    case TouchType::BEGAN:
        // The demonstration ends for good at the first touch.
        runHandAnimation(false);
        break;
    case TouchType::MOVED:
        TouchMove();
        break;
    case TouchType::ENDED:
    case TouchType::CANCELED:
        clot->setRotation(0.f);
        clot->stopAllActions();
        // Runs after a successful drop too, but by then onHitComplete has hidden the clot, so only
        // an unplaced one is seen gliding back.
        clot->runAction(engine::MoveTo::create(kGlideHome, _clotHomes[_currentClot]));
        break;
    }
}

void XueXiaoBanForm::TouchMove()
{
    if (!hasClot(_currentClot)) return;
    engine::ImageView* clot = _clots[_currentClot];
    // Adds the whole drag to the home instead of adding small steps to the current position, so no
    // error builds up. With home (100, 200), a finger going from (110, 210) to (150, 240) puts the
    // clot at (140, 230).
    clot->setPosition(_clotHomes[_currentClot] +
                      (clot->getTouchMovePosition() - clot->getTouchBeganPosition()));
    if (CheckTrigger()) {
        _placed[_currentClot] = 1;
        onHitComplete();
    }
}

bool XueXiaoBanForm::CheckTrigger()
{
    if (!hasClot(_currentClot)) return false;
    // Both local origins are turned into world points so that they compare directly. For a spot at
    // (300, 400) a clot at (315, 410) or exactly (320, 420) counts, while (299, 410) does not: the
    // reach extends right and up only.
    const Vec2 corner = _clots[_currentClot]->convertToWorldSpace(Vec2(0.f, 0.f));
    const Vec2 spot = _spots[_currentClot]->convertToWorldSpace(Vec2(0.f, 0.f));
    return corner.x >= spot.x && corner.x <= spot.x + PLACE_REACH && corner.y >= spot.y &&
           corner.y <= spot.y + PLACE_REACH;
}

void XueXiaoBanForm::onHitComplete()
{
    if (!hasClot(_currentClot)) return;
    engine::ImageView* spot = _spots[_currentClot];
    // The finger may go on moving over the spot: the arrival is celebrated once.
    if (!spot->isVisible() && !spot->getChildByTag(BURST_TAG)) {
        SoundManage::getInstance()->playSound(RES_SOUND_ITEM_COMPLETE);
        const engine::Size size = spot->getContentSize();
        GameParticles::add(spot, kBurstParticles, Vec2(size.width / 2.f, size.height / 2.f), 0, BURST_TAG);
    }
    _clots[_currentClot]->setVisible(false);
    spot->setVisible(true);
    // Any pair not yet placed ends the method here.
    for (int placed : _placed) {
        if (placed != 1) return;
    }
    // Further moves of the same drag come through here again; the flag keeps them from starting a
    // second celebration and a second timer.
    if (_finished) return;
    playCompleteAction();
    _finished = true;
}

void XueXiaoBanForm::playCompleteAction()
{
    // An earlier celebration goes first, so that the tag names one child.
    if (getChildByTag(CELEBRATION_TAG)) removeChildByTag(CELEBRATION_TAG);
    GameParticles::add(this, kCelebrationParticles, Vec2(DESIGN_W * 0.5f, 50.f), kCelebrationZ,
                       CELEBRATION_TAG);
    SoundManage::getInstance()->playSound(RES_SOUND_MENU_COMPLETE);
    scheduleOnce([this](float dt) { onSuccessFinish(dt); }, kFinishDelay, kFinishKey);
}

void XueXiaoBanForm::onSuccessFinish(float)
{
    // Gone from the screen first; the treatment screen then finishes the plate.
    retain();
    removeFromParentAndCleanup(true);
    if (auto* game = dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME))) {
        game->onXuexiaoBanFinish();
    } else {
        engine::Log::write(engine::LogLevel::Error,
                           "XueXiaoBanForm: no treatment screen to finish the plate");
    }
    // Balances the retain above, which keeps the form alive through its own removal and the call
    // to GameForm. This may destroy the form, so it stays last.
    release();
}
