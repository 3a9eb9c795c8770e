/*
 * Runs a chest draw of one touch and leads on to the screen that follows from it. init hooks the
 * chests up while hidden, and initBox places those the patient gets. A touch asks drawPrize for
 * the winning chest, updates the player's loss count and starts runLotteryAction, which moves and
 * opens the chest. The end of the opening reaches AnimationMovementEventListener, which takes the
 * outcome from the movement's name and replaces this form.
 */
#include "GUI/ChooseBoxForm.h"

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/CongratsForm.h"
#include "GUI/ScreenParts.h"
#include "GUI/UIFactory.h"
#include "MiniGame/MiniGameForm.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Armature.h"
#include "scene/Scene.h"

namespace {

using TouchType = engine::Widget::TouchEventType;

constexpr int kFullChestAnimation = 214;
constexpr int kEmptyChestAnimation = 215;
// The listener tells a win from a loss by these names alone, so they must equal the movement names
// of the two chest animations; otherwise the form would stay open after the opening.
const char* const kFullChestMovement = "Ani_baoxiang_dakai_youbao";
const char* const kEmptyChestMovement = "Ani_baoxiang_dakai_meibao";
// Shared by the move and the fades, so the other chests are gone just as the chosen one arrives.
constexpr float kTravel = 0.5f;

} // namespace

ChooseBoxForm::ChooseBoxForm() : Form(WINDOW_ID_CHOOSEBOX)
{
}

ChooseBoxForm::~ChooseBoxForm() = default;

bool ChooseBoxForm::init()
{
    if (!Form::init()) return false;
    loadRootLayout("UI_ChooseBox.json", 1);
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();

    background = seekWidget("Image_bg");
    if (background) {
        ScreenParts::toScaledPosition(background);
        background->setCascadeOpacityEnabled(true);
    }
    for (int i = 0; i < kBoxCount; ++i) {
        boxes[i] = seekWidget("Image_box_" + std::to_string(i));
        if (!boxes[i]) continue;
        ScreenParts::attach(boxes[i], this, &ChooseBoxForm::onBoxBtnClicked);
        // onBoxBtnClicked reads the chest's index back from this tag.
        boxes[i]->setTag(i);
        // Out of sight until placed for the patient, so no chest of another patient can be drawn.
        boxes[i]->setVisible(false);
    }
    if (background) {
        BulgeNode(background, 0.f, 1.f, [this] { initBox(); });
    } else {
        initBox();
    }
    return true;
}

void ChooseBoxForm::initBox()
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    const int p = player ? player->currentRole : 0;
    struct Place {
        bool shown;
        float x, y;
    };
    // One chest is the default, which also serves patient 0 and a missing player. The y values are
    // still unscaled here; SCALE_H is applied on placing.
    Place places[kBoxCount] = {{true, 320.f, 500.f}, {false, 0.f, 0.f}, {false, 0.f, 0.f}};
    if (p == 1 || p == 2) {
        places[0] = {true, 210.f, 490.f};
        places[1] = {true, 430.f, 490.f};
    } else if (p >= 3) {
        places[0] = {true, 320.f, 600.f};
        places[1] = {true, 180.f, 380.f};
        places[2] = {true, 450.f, 380.f};
    }
    for (int i = 0; i < kBoxCount; ++i) {
        if (!boxes[i]) continue;
        boxes[i]->setVisible(places[i].shown);
        if (places[i].shown) boxes[i]->setPosition(places[i].x, places[i].y * SCALE_H);
    }
}

int ChooseBoxForm::drawPrize(int patient, int touched, int lossesInRow) const
{
    if (patient == 1 || patient == 2) {
        // Either of the two chests shown may hold the prize, with equal chances.
        return ScreenParts::randomIndex(2);
    }
    // Patient 0 is shown only chest 0, so returning 0 makes that draw a sure win.
    if (patient < 3) return 0;
    // (76 + 2m) percent: certain from twelve losses in a row.
    const int threshold = 75 + 2 * lossesInRow;
    // After three losses the threshold is 81, so rolls 0 to 81 win, which is 82 percent.
    const int roll = ScreenParts::randomIndex(100);
    return threshold >= 1 && threshold >= roll ? touched : -1;
}

void ChooseBoxForm::onBoxBtnClicked(engine::Ref* sender, TouchType type)
{
    // A touchedIndex other than -1 locks the form: later touches are dropped, so the loss count
    // changes once per form.
    if (type != TouchType::ENDED || touchedIndex != -1) return;
    Player* player = EntityMgr::getInstance()->createPlayer();
    if (!player) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);

    const int t = static_cast<engine::Node*>(sender)->getTag();
    touchedIndex = t;
    const int w = drawPrize(player->currentRole, t, player->boxLossCount);
    if (w == t) {
        player->boxLossCount = 0;
        prizeIndex = w;
        runLotteryTrueAction();
    } else {
        // The count is kept in the player and so outlasts this form. Misses of patients 1 and 2
        // add to it too, although only the draw for patients from 3 on uses it.
        ++player->boxLossCount;
        prizeIndex = t;
        runLotteryFlaseAction();
    }
}

void ChooseBoxForm::runLotteryTrueAction()
{
    runLotteryAction(kFullChestAnimation, RES_SOUND_EFFECT_OPENSUCCESS);
}

void ChooseBoxForm::runLotteryFlaseAction()
{
    runLotteryAction(kEmptyChestAnimation, RES_SOUND_EFFECT_OPENFAIL);
}

void ChooseBoxForm::runLotteryAction(int aniId, int soundId)
{
    for (engine::Widget* box : boxes)
        if (box) box->setTouchEnabled(false);
    if (touchedIndex < 0 || touchedIndex >= kBoxCount || !boxes[touchedIndex]) return;

    // The opening's file is read on the workers while the chest travels, so that its arrival only
    // registers it.
    if (Player* player = EntityMgr::getInstance()->createPlayer()) player->preloadAnimation(aniId);
    engine::Widget* chosen = boxes[touchedIndex];
    chosen->runAction(engine::Sequence::create(
        engine::MoveTo::create(kTravel, engine::Vec2(320.f, 500.f)),
        engine::CallFunc::create([this, chosen, aniId, soundId] {
            chosen->setVisible(false);
            // The move has ended by now, so the hidden chest's position is where the opening
            // belongs.
            openingArmature = ScreenParts::addArmature(this, aniId, chosen->getPosition(), 10);
            if (openingArmature) {
                ScreenParts::listenToMovements(openingArmature, this,
                                               &ChooseBoxForm::AnimationMovementEventListener);
                ScreenParts::playAnimation(openingArmature, aniId);
            } else {
                // Without the opening the outcome comes at once, so the lottery can still be left.
                AnimationMovementEventListener(nullptr, engine::MovementEventType::COMPLETE,
                                               aniId == kFullChestAnimation ? kFullChestMovement
                                                                            : kEmptyChestMovement);
                // The direct call above has already removed the form, which may have destroyed it
                // together with this callback's captures, so nothing may follow; the opening sound
                // is skipped.
                return;
            }
            SoundManage::getInstance()->playSound(static_cast<RES_SOUND_ID>(soundId));
        })));
    for (engine::Widget* box : boxes)
        if (box && box != chosen) box->runAction(engine::FadeOut::create(kTravel));
    if (background) background->runAction(engine::FadeOut::create(kTravel));
}

void ChooseBoxForm::AnimationMovementEventListener(engine::Armature*, engine::MovementEventType type,
                                                   const std::string& movementName)
{
    if (type != engine::MovementEventType::COMPLETE) return;
    Form* next = nullptr;
    if (movementName == kFullChestMovement) {
        next = UIFactory::getInstance()->showCongratsForm();
    } else if (movementName == kEmptyChestMovement) {
        next = UIFactory::getInstance()->showMiniGameForm(true);
    } else {
        return;
    }
    engine::Scene* current = Morvel::getInstance()->currentScene;
    if (next && current) current->addChild(next, 100);
    // Comes last because it may destroy this form; it also runs when no next form could be made.
    removeFromParent();
}
