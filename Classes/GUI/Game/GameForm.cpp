/*
 * Runs the treatment screen: it builds the scene for the current patient, pages the tools in and
 * out of a box, and turns touches into calls on the tool in hand. A touch reaches
 * onItemTouchListener, where targetState decides whether currentItem gets Touch or Target calls;
 * the rest of the game moves targetState on through the notifications registered in the
 * constructor. Page changes run as a chain: an arrow sets page and plays the box's opening, whose
 * end closes the old tools and then brings out the new ones. When the last page is complete,
 * progress is saved and the screen gives way to the completion form or, through the arrow, the
 * drawing form. Both receive _boardLayers before this form drops its own reference.
 */
#include "GUI/Game/GameForm.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/CompleteForm.h"
#include "GUI/Game/BandAidForm.h"
#include "GUI/Game/BoardLayers.h"
#include "GUI/Game/DrawForm.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/Game/SceneForm.h"
#include "GUI/MenuControl.h"
#include "GUI/UIFactory.h"
#include "GUI/VideoForm.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniGameForm.h"
#include "action/EaseActions.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "core/Device.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerAcceleration.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/NotificationCenter.h"
#include "core/Touch.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

using engine::Node;
using engine::Vec2;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr const char* kLayout = "UI_Game.json";

constexpr int kShakeAnimation = 95;
constexpr int kTimeAnimation = 96;
constexpr int kColdAnimation = 98;
constexpr int kPropBoxAnimation = 207;
constexpr int kFractureAnimation = 211;

constexpr const char* kBoardLayersKey = "makeBoardLayers";
// Movement names are compared in AnimationMovementEventListener, so they must match the names
// inside the armature data or the chain that opens and closes the tool pages stops.
constexpr const char* kPropOpen = "Ani_prop_open";
constexpr const char* kPropClose = "Ani_prop_close";
constexpr const char* kTimeMovement = "Ani_time";
constexpr const char* kColdMovement = "Ani_leng";

// Lets playCompleteAction find and remove an earlier burst of stars before it adds a new one.
constexpr int kCelebrationTag = 100017;
// Above the form's other layers: the menu is at 3, the clock and shake armatures at 10, the stars
// at 11.
constexpr int kPopUpZ = 100;
// The blanket's drag limits and the heights that decide where a release leaves it.
constexpr float kBlanketTop = 730.f;
// Released at 576 or lower the blanket slides home, at 696 or higher it covers the patient, and in
// between it stays where it was let go: 600 stays, 700 covers.
constexpr float kBlanketSlidesHome = 576.f;
constexpr float kBlanketCovers = 696.f;
// A free touch must move this far before the eyes follow it.
constexpr float kEyeThreshold = 20.f;

// Can be null, so callers test the result before they use it.
Player* player()
{
    return EntityMgr::getInstance()->getPlayer();
}

void logError(const char* text)
{
    engine::Log::write(engine::LogLevel::Error, "GameForm: %s", text);
}

// The screen goes on without the picture.
void logMissingFrame(const char* frame)
{
    engine::Log::write(engine::LogLevel::Error, "GameForm: no sprite frame \"%s\"", frame);
}

// Hides first and then stops the actions, so a repeating wobble or bob does not go on running on
// an invisible node. Null is accepted.
void stopAndHide(Node* node)
{
    if (!node) return;
    node->setVisible(false);
    node->stopAllActions();
}

// A null form is ignored, which lets callers pass a factory result straight in. Without a running
// scene the form is not added anywhere.
void addToRunningScene(Node* form, int zOrder = 0)
{
    if (!form) return;
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
        running->addChild(form, zOrder);
}

// Prefers the scene recorded in Morvel and falls back to the director's running scene when none is
// recorded.
void addToCurrentScene(Node* form, int zOrder)
{
    if (!form) return;
    engine::Scene* scene = Morvel::getInstance()->currentScene;
    if (!scene) scene = engine::Director::getInstance()->getRunningScene();
    if (scene) scene->addChild(form, zOrder);
}

// A cancelled touch counts as a release; otherwise a tool whose touch is interrupted would stay in
// its held state.
bool isRelease(TouchType type)
{
    return type == TouchType::ENDED || type == TouchType::CANCELED;
}

} // namespace

// Entry i is handled by entry i of the handlers table in the constructor. A new name needs a
// handler at the same index and a new size in both arrays and in the registration loop.
const char* const GameForm::kObservedNames[20] = {
    "ItemTargetTrigger",
    "ItemTargetNormal",
    "ItemTargetBandAid",
    "ItemTargetStop",
    "ItemTargetMax",
    "SetBandAidImg",
    "ItemTargetShake",
    "ItemMoveUP",
    "BoneCure",
    "ShowJieshi",
    "MonsterComplete",
    "JiguangComplete",
    "xiweiqiComplete",
    "ShowWeijing",
    "dianjiqiComplete",
    "showItemTips",
    "hideItemTips",
    "ENotify_Finish_WatchVideo",
    "ENotify_Item_Finish_UnLock",
    "NOT_POPAD_SHOW",
};

GameForm::GameForm() : Form(WINDOW_ID_GAME)
{
    // Created here rather than in init, so the slots are never null: the destructor, getItem users
    // and the notification handlers can use them even if init fails early or a patient lists too
    // few tools.
    for (ItemWidget*& item : _items) item = new ItemWidget();

    using Handler = void (GameForm::*)(engine::Ref*);
    static const Handler handlers[20] = {
        &GameForm::onItemTargerTrigger, &GameForm::onItemTargerRelease, &GameForm::onItemBandAid,
        &GameForm::onItemTargerStop,    &GameForm::onItemTargerMax,     &GameForm::bandAidCallback,
        &GameForm::onItemShakeDevice,   &GameForm::moveUpCallback,      &GameForm::cureBone,
        &GameForm::showJieshi,          &GameForm::playCompleteAction,  &GameForm::jiguangComplete,
        &GameForm::weijingComplete,     &GameForm::showWeijing,         &GameForm::dianjiqiComplete,
        &GameForm::showItemUserTip,     &GameForm::hideItemUserTip,     &GameForm::onLockVideoNot,
        &GameForm::onLockGameNot,       &GameForm::onPopAdShow,
    };
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    for (int i = 0; i < 20; ++i) {
        const Handler handler = handlers[i];
        // The callback captures this, so the destructor has to remove each name again before the
        // form is gone.
        center->addObserver(
            this, [this, handler](engine::Ref* object) { (this->*handler)(object); }, kObservedNames[i]);
    }
}

GameForm::~GameForm()
{
    engine::safeRelease(_boardLayers);
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    for (const char* name : kObservedNames) center->removeObserver(this, name);
    // Non-null here means a shake was still awaited. The listener callback also captures this, so
    // it is detached before the form's reference is released, and the accelerometer is switched
    // off with it.
    if (accListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(accListener);
        engine::safeRelease(accListener);
        engine::Device::setAccelerometerEnabled(false);
    }
    if (SoundManage::hasInstance()) SoundManage::getInstance()->stopSound();
    // The panels still hold the tools: take them out before the references go.
    for (ItemWidget*& item : _items) {
        item->removeFromParentAndCleanup(true);
        engine::safeRelease(item);
    }
}

void GameForm::onEnter()
{
    Form::onEnter();
}

// Returns null for a slot outside the array, which lets onItemTouchListener pass an unchecked tag.
ItemWidget* GameForm::getItem(int slot) const
{
    return slot >= 0 && slot < ITEM_SLOT_COUNT ? _items[slot] : nullptr;
}

// ---- Building the screen ------------------------------------------------------------------------

std::vector<int> GameForm::animationIds(const Player* p)
{
    // Five shared animations come first, then the patient's own, then those of each listed tool
    // and the plate. Ids are appended as found, so one used by two tools appears twice. Without a
    // patient the result is just the shared five.
    std::vector<int> ids = {kPropBoxAnimation, kColdAnimation, kFractureAnimation, kTimeAnimation,
                            kShakeAnimation};
    const Role* patient = p ? p->getCurrRole() : nullptr;
    if (!patient) return ids;
    ids.insert(ids.end(), patient->aniIds.begin(), patient->aniIds.end());
    std::vector<int> tools = patient->itemIds;
    // The plate is not part of the patient's list but is on the screen for each patient, so its
    // animations are added by hand.
    tools.push_back(PLATE_SLOT);
    for (int id : tools) {
        if (const Item* item = p->itemList ? p->itemList->getItemByID(id) : nullptr)
            ids.insert(ids.end(), item->aniIds.begin(), item->aniIds.end());
    }
    return ids;
}

// The order matters: the tools are initialised before addMonsters, which hangs spots on them and
// uses their ids, and the patient is created before the X-ray, which may take it as a child.
// Missing pictures and widgets are tolerated one by one; the result is false only when the base
// class fails.
bool GameForm::init()
{
    if (!Form::init()) return false;
    Player* p = player();
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* bg = engine::Sprite::createWithSpriteFrameName("game_bg.jpg");
    if (bg) {
        bg->setAnchorPoint(Vec2(0.5f, 0.5f));
        bg->setPosition(win.width / 2.f, win.height / 2.f);
        bg->setScale(SCALE_W, SCALE_H);
    } else {
        logMissingFrame("game_bg.jpg");
    }

    loadRootLayout(kLayout, 1);
    addBannerStrip();
    KeshJni::getInstance()->showBannerAD();
    // Attached only now because _rootLayout does not exist until the layout is loaded. Order -1
    // keeps the background behind the layout's other widgets.
    if (bg) {
        if (_rootLayout) {
            _rootLayout->addChild(bg, -1);
        } else {
            addChild(bg, -1);
        }
    }

    tipsImg = seekWidget<engine::ImageView>("Image_tips");
    if (tipsImg) tipsImg->setVisible(false);

    menu = MenuControl::create();
    if (menu) addChild(menu, 3);

    diaopingImg = seekWidget<engine::ImageView>("Image_diaoping");
    if (diaopingImg) diaopingImg->setPositionX(diaopingImg->getPositionX() * SCALE_W);
    miniButton = seekWidget<engine::Button>("Button_mini");
    if (miniButton) {
        miniButton->setPosition(miniButton->getPositionX() * SCALE_W, miniButton->getPositionY() * SCALE_H);
        miniButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onMiniButtonClicked(sender, type); });
    }
    engine::Button* propButton = seekWidget<engine::Button>("Button_prop");
    if (propButton) {
        propButton->setPositionY(propButton->getPositionY() * SCALE_H);
        propButton->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onBoxButtonClicked(sender, type); });
        // The button stays unseen but still takes touches; the box armature placed at its position
        // below is what the player sees.
        propButton->setOpacity(0);
    }
    propPanel1 = seekWidget("Panel_prop1");
    propPanel2 = seekWidget("Panel_prop2");
    propPanel3 = seekWidget("Panel_prop3");
    for (Node* panel : {propPanel1, propPanel2}) {
        if (panel) panel->setPositionY(panel->getPositionY() * SCALE_H);
    }
    if (propPanel3) propPanel3->setPositionX(propPanel3->getPositionX() * SCALE_W);

    // Binds a tool picture to the shared touch handler. It must run after the tool's init, since
    // the picture comes from the widget.
    const auto hookTool = [this](int slot, bool touchable) {
        engine::Widget* image = _items[slot]->getItemImage();
        if (!image) return;
        // The tag holds the slot, not the tool id; onItemTouchListener turns it back into a widget
        // with getItem.
        image->setTag(slot);
        image->setTouchEnabled(touchable);
        image->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onItemTouchListener(sender, type); });
    };

    // For the plate the slot number doubles as its tool id. It is touchable from the start because
    // propOpen and propClose switch touches just for slots 0 to 11.
    _items[PLATE_SLOT]->init(PLATE_SLOT);
    if (propPanel3) propPanel3->addChild(_items[PLATE_SLOT]);
    hookTool(PLATE_SLOT, true);

    const Role* patient = p ? p->getCurrRole() : nullptr;
    std::vector<int> itemIds = patient ? patient->itemIds : std::vector<int>();
    if (itemIds.size() < static_cast<size_t>(PATIENT_ITEM_COUNT)) {
        // Slots past the list stay empty rather than reading past it.
        engine::Log::write(
            engine::LogLevel::Error,
            "GameForm: patient %d lists %d tool ids; twelve are needed, the missing slots stay empty",
            p ? p->currentRole : -1, static_cast<int>(itemIds.size()));
    }
    for (int i = 0; i < PATIENT_ITEM_COUNT && i < static_cast<int>(itemIds.size()); ++i) {
        ItemWidget* item = _items[i];
        item->init(itemIds[static_cast<size_t>(i)]);
        // Slots 0 to 5 go to the first page and 6 to 11 to the second, the same split that
        // propOpen and propClose use for their base.
        if (Node* panel = i < 6 ? propPanel1 : propPanel2) panel->addChild(item);
        // Transparent and untouchable until propOpen brings the tool's page out.
        item->setOpacity(0);
        hookTool(i, false);
    }

    propArmature = p ? p->getAnimationArmature(kPropBoxAnimation) : nullptr;
    if (propArmature) {
        if (propButton) propArmature->setPosition(propButton->getPosition());
        (_rootLayout ? static_cast<Node*>(_rootLayout) : this)->addChild(propArmature);
        propArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType t, const std::string& id) {
                AnimationMovementEventListener(a, t, id);
            });
        // Starts the first page: when this movement completes, AnimationMovementEventListener
        // calls propOpen.
        propArmature->getAnimation()->play(kPropOpen);
    }

    if (engine::Widget* touchPanel = seekWidget("Panel_touch")) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Touches are not swallowed, so watching the free touches for the eyes does not take them
        // away from other listeners.
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
            return onTouchBeginListener(t, e);
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoveListener(t, e); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEndListener(t, e); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, touchPanel);
    }

    personPanel = seekWidget("Panel_person");
    role = PlayerControl::create();
    Vec2 monsterOrigin;
    if (personPanel) {
        personPanel->setPosition(personPanel->getPositionX() * SCALE_W,
                                 personPanel->getPositionY() * SCALE_H);
        // The panel's own position expressed in its own space. The ailment records are placed
        // relative to this point, so it is worked out after the panel has been scaled to the
        // screen.
        monsterOrigin = personPanel->convertToNodeSpace(personPanel->getPosition());
    }
    // With an X-ray the patient goes inside the clip that buildXray creates; otherwise it is a
    // direct child of the panel.
    if (hasXray(p)) {
        buildXray(win);
    } else if (personPanel && role) {
        personPanel->addChild(role);
    }

    addMonsters(monsterOrigin);

    coldArmature = p ? p->getAnimationArmature(kColdAnimation) : nullptr;
    if (coldArmature) {
        if (personPanel) coldArmature->setPosition(personPanel->getPosition());
        (_rootLayout ? static_cast<Node*>(_rootLayout) : this)->addChild(coldArmature);
        coldArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType t, const std::string& id) {
                AnimationMovementEventListener(a, t, id);
            });
        // Hidden until showCoolAction shows it for the first cold spell.
        coldArmature->setVisible(false);
    }

    beiziImg = seekWidget<engine::ImageView>("Image_beizi");
    if (beiziImg) {
        beiziImg->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onBeiziTouchListener(sender, type); });
        beiziImg->setPosition(beiziImg->getPositionX() * SCALE_W, beiziImg->getPositionY() * SCALE_H);
        // Recorded after scaling: this is the lowest point of a drag and the place each slide home
        // ends.
        beiziHome = beiziImg->getPosition();
    }
    // The stand's x is scaled a second time: it waits off to the right until a drip needs it.
    if (diaopingImg) diaopingImg->setPositionX(diaopingImg->getPositionX() * SCALE_W);

    scheduleOnce([this](float dt) { showSceneForm(dt); }, 0.3f, "showSceneForm");
    // Repeats every 30 seconds for as long as the form is scheduled; showCoolAction itself skips
    // the turn while the patient is covered.
    schedule([this](float dt) { showCoolAction(dt); }, 30.f, "showCoolAction");
    return true;
}

// The first patient, number 0, is the one with the X-ray; a null player has none.
bool GameForm::hasXray(const Player* player)
{
    return player && player->currentRole == 0;
}

// Returns null if either node cannot be made, and buildXray then shows the patient without a
// window.
engine::ClippingNode* GameForm::createXrayClip(const Vec2 window[4])
{
    engine::DrawNode* stencil = engine::DrawNode::create();
    if (!stencil) return nullptr;
    const engine::Color4F yellow(1.f, 1.f, 0.f, 1.f);
    stencil->drawPolygon(window, 4, yellow, 0.f, yellow);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    // Inverted clipping draws the contents everywhere except inside the stencil. The patient is
    // therefore cut away within the window, and the skeleton behind it shows through.
    if (clip) clip->setInverted(true);
    return clip;
}

// Stacks the skeleton first and the clipped patient after it, so the patient covers the bones
// until the stencil is moved over it. It relies on hasXray having passed, which guarantees that
// the player is not null.
void GameForm::buildXray(const engine::Size& win)
{
    if (!personPanel) return;
    Player* p = player();
    skeletonImg = engine::Sprite::createWithSpriteFrameName("boy_guge.png");
    if (!skeletonImg) {
        logMissingFrame("boy_guge.png");
    } else {
        personPanel->addChild(skeletonImg);
        // Children are placed from the picture's lower left corner, so the offsets are added to
        // its centre. For a 400 by 600 skeleton the centre is (200, 300) and the healed bone sits
        // at (54, 322).
        const Vec2 centre(skeletonImg->getContentSize().width * 0.5f,
                          skeletonImg->getContentSize().height * 0.5f);
        boneCuredImg = engine::Sprite::createWithSpriteFrameName("guge_youshou_01.png");
        if (boneCuredImg) {
            boneCuredImg->setPosition(centre + Vec2(-146.f, 22.f));
            boneCuredImg->setVisible(false);
            // Order 2 puts the healed bone above the fracture at order 1, so cureBone just has to
            // show it and need not hide the fracture.
            skeletonImg->addChild(boneCuredImg, 2, 0);
        } else {
            logMissingFrame("guge_youshou_01.png");
        }
        if (engine::Armature* fracture = p->getAnimationArmature(kFractureAnimation)) {
            skeletonImg->addChild(fracture, 1, 1);
            fracture->setPosition(centre + Vec2(-148.f, 26.f));
            fracture->getAnimation()->play(p->getAnimationName(kFractureAnimation));
            fracture->setVisible(false);
        }
    }

    xrayDownImg = engine::Sprite::createWithSpriteFrameName("prop_Xguangyi_down_02.png");
    if (xrayDownImg) {
        // Parked a full screen to the lower left, out of sight until it is needed.
        xrayDownImg->setPosition(-win.width, -win.height);
        personPanel->addChild(xrayDownImg, -1);
    } else {
        logMissingFrame("prop_Xguangyi_down_02.png");
    }

    const float sx = getScaleX();
    const float sy = getScaleY();
    // At scale 1 the window runs from -130 to 125 across and -110 to 110 up, 255 by 220 units. The
    // extra 5 on the left is not scaled: at 0.8 the left edge is -105 and the right edge 100.
    const Vec2 window[4] = {Vec2(-5.f - 125.f * sx, -110.f * sy), Vec2(-5.f - 125.f * sx, 110.f * sy),
                            Vec2(125.f * sx, 110.f * sy), Vec2(125.f * sx, -110.f * sy)};
    xrayClip = createXrayClip(window);
    if (!xrayClip) {
        // Without a clip the patient still has to be shown, so it goes straight on the panel.
        if (role) personPanel->addChild(role);
        return;
    }
    xrayStencil = static_cast<engine::DrawNode*>(xrayClip->getStencil());
    xrayStencil->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Off the screen, so the patient is whole at first. Moving this stencil is what moves the
    // hole.
    xrayStencil->setPosition(-win.width, -win.height);
    xrayClip->setContentSize(win);
    xrayClip->setAnchorPoint(Vec2(0.f, 0.f));
    xrayClip->setPosition(0.f, 0.f);
    if (role) xrayClip->addChild(role);
    personPanel->addChild(xrayClip);
}

// Needs the tools and the patient to exist already: each spot becomes a child of the patient, so
// it moves with it, and is also listed in the tool that treats it.
void GameForm::addMonsters(const Vec2& origin)
{
    Player* p = player();
    MonsterTypeMap* kinds = p && p->monsterList ? p->monsterList->getMonsterType(-1) : nullptr;
    if (!kinds) return;
    if (!role) {
        logError("no patient to carry the ailment spots");
        return;
    }
    for (auto& kind : *kinds) {
        for (Monster* record : kind.second) {
            // The type of a record is used as an index into _items, so a bad value is logged and
            // skipped instead of reading outside the array.
            if (record->type < 0 || record->type >= ITEM_SLOT_COUNT) {
                engine::Log::write(engine::LogLevel::Error,
                                   "GameForm: ailment %d names tool slot %d, which does not exist; skipped",
                                   record->ID, record->type);
                continue;
            }
            MonsterWidget* spot = MonsterWidget::create(record);
            if (!spot) continue;
            role->addChild(spot, record->zOrder);
            spot->setPosition(record->pos + origin);
            ItemWidget* tool = _items[record->type];
            // Named after the tool that treats it, counted in that tool's order.
            spot->setName("Spot_" + std::to_string(tool->getItemId()) + "_" +
                          std::to_string(tool->getMonsterWidgets().size()));
            // Added after the name is built, since the name uses the count so far: the third spot
            // of tool 14 is "Spot_14_2".
            tool->addMonsterWidget(spot);
        }
    }
}

void GameForm::showSceneForm(float)
{
    addToRunningScene(UIFactory::getInstance()->showSceneForm());
}

// ---- Tool pages ---------------------------------------------------------------------------------

void GameForm::propOpen(float delay)
{
    // Page 1 shows slots 6 to 11; any other page value selects slots 0 to 5.
    const int base = page == 1 ? 6 : 0;
    for (int k = 0; k < 6; ++k) {
        ItemWidget* item = _items[base + k];
        item->stopAllActions();
        // The tools stack downwards by their own height plus a gap of 2. With a height of 100,
        // slot k = 0 stops at -102 and k = 5 at -612.
        const float h = item->getContentSize().height;
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::DelayTime::create(std::max(0.f, delay - 0.05f * static_cast<float>(k))),
            engine::FadeIn::create(0.f),
            engine::EaseBackOut::create(
                engine::MoveTo::create(0.5f, Vec2(0.f, -((h + 2.f) * static_cast<float>(k + 1))))),
        };
        // Tool 0 waits longest: with a delay of 0.5 it starts at 0.5 seconds and tool 5 at 0.25.
        // It is the last to arrive, so the box is shut after all six are out.
        if (k == 0) steps.push_back(engine::CallFunc::create([this] { propOpenCallback(); }));
        item->runAction(engine::Sequence::create(steps));
        if (engine::Widget* image = item->getItemImage()) image->setTouchEnabled(true);
    }
    SoundManage::getInstance()->playSound(RES_SOUND_DAOJULAN_OPEN);
}

// Runs when the last tool has arrived and shuts the box. The end of that movement clears
// isOpenNext, so the next opening closes tools first.
void GameForm::propOpenCallback()
{
    if (propArmature) propArmature->getAnimation()->play(kPropClose);
    SoundManage::getInstance()->playSound(RES_SOUND_DAOJULAN_CLOSE);
}

void GameForm::propClose(float delay)
{
    // page already holds the new page, so this picks the six tools being left: going to page 1
    // closes slots 0 to 5, going to page 0 or 2 closes slots 6 to 11.
    const int base = page == 0 || page == 2 ? 6 : 0;
    for (int k = 0; k < 6; ++k) {
        ItemWidget* item = _items[base + k];
        item->stopAllActions();
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::DelayTime::create(delay),
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, Vec2(0.f, 0.f))),
            engine::FadeOut::create(0.f),
        };
        // All six move with the same delay, so one callback on the first tool is enough to
        // continue the chain.
        if (k == 0) steps.push_back(engine::CallFunc::create([this] { propCloseCallback(); }));
        item->runAction(engine::Sequence::create(steps));
        if (engine::Widget* image = item->getItemImage()) image->setTouchEnabled(false);
    }
    SoundManage::getInstance()->playSound(RES_SOUND_DAOJULAN_CLOSE);
}

// The tools are back in the box. For pages 0 and 1 the new page follows at once; page 2 has no
// tools of its own in the box, so the box shuts and the plate's panel slides 400 to the right.
void GameForm::propCloseCallback()
{
    if (page != 2) {
        propOpen(0.5f);
        return;
    }
    if (propArmature) propArmature->getAnimation()->play(kPropClose);
    SoundManage::getInstance()->playSound(RES_SOUND_DAOJULAN_CLOSE);
    if (propPanel3) propPanel3->runAction(engine::MoveBy::create(0.5f, Vec2(400.f, 0.f)));
}

// Shared by the box, cold and clock armatures; only completed movements of the box and the clock
// lead to anything.
void GameForm::AnimationMovementEventListener(engine::Armature* armature, engine::MovementEventType type,
                                              const std::string& movementID)
{
    if (type != engine::MovementEventType::COMPLETE) return;
    if (armature == propArmature) {
        if (movementID == kPropOpen) {
            // isOpenNext separates the first opening, which has no tools to put away, from later
            // ones, which must close the old page first. The closing movement clears it, and no
            // method here sets it again.
            if (isOpenNext) {
                propOpen(0.5f);
            } else {
                propClose(0.2f);
            }
        } else if (movementID == kPropClose) {
            isOpenNext = false;
        }
    } else if (armature == timeArmature && movementID == kTimeMovement) {
        if (!currentItem) return;
        // The end of the clock animation is what frees the player to pick another tool after a
        // timed treatment.
        targetState = TARGET_FREE;
        stopAndHide(tipsImg);
        if (menu) menu->setVisible(true);
        timeArmature->getAnimation()->stop();
        timeArmature->setVisible(false);
    }
}

// From page 0 or 1 it moves on and hides the right arrow until playCompleteAction shows it again.
// On the last page it hands over to the drawing form and removes this one.
void GameForm::onNextButtonClicked(engine::Ref* sender, TouchType type)
{
    if (!releasedAfterSquash(sender, type)) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    switch (page) {
    case 0:
        page = 1;
        if (menu) menu->setRightBtnVisible(false);
        if (propArmature) propArmature->getAnimation()->play(kPropOpen);
        break;
    case 1:
        page = 2;
        if (propArmature) propArmature->getAnimation()->play(kPropOpen);
        if (menu) menu->setRightBtnVisible(false);
        break;
    default: {
        // The drawing form is created while _boardLayers is still held; dropping the form's
        // reference first could destroy the layers before they are handed over.
        addToRunningScene(UIFactory::getInstance()->showDrawForm(_boardLayers));
        dropBoardLayers();
        // The press is still being delivered inside this form: it goes at the end of the frame.
        retain();
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
            if (getParent() == running) running->removeChild(this, true);
        }
        autorelease();
        break;
    }
    }
}

void GameForm::onReturnButtonClicked(engine::Ref* sender, TouchType type)
{
    if (!releasedAfterSquash(sender, type)) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    // Going back is possible from the second page alone; the last page has no way back.
    if (page != 1) return;
    page = 0;
    if (menu) menu->setLeftBtnVisible(false);
    if (propArmature) propArmature->getAnimation()->play(kPropOpen);
}

void GameForm::onBoxButtonClicked(engine::Ref* sender, TouchType type)
{
    if (type != TouchType::ENDED) return;
    SoundManage::getInstance()->playSound(RES_SOUND_YAOXIANG);
    if (!propArmature) return;
    // A second press can catch the box in mid-jump. Stopping the jump and putting the box back at
    // the button keeps the offsets from adding up; the two jumps of 20 up and 20 down then end
    // where they began.
    propArmature->stopAllActions();
    if (auto* button = dynamic_cast<Node*>(sender)) propArmature->setPosition(button->getPosition());
    propArmature->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.2f, Vec2(0.f, 20.f)), engine::MoveBy::create(0.1f, Vec2(0.f, -20.f)),
        engine::MoveBy::create(0.2f, Vec2(0.f, 20.f)), engine::MoveBy::create(0.1f, Vec2(0.f, -20.f))));
}

// ---- Tool touches -------------------------------------------------------------------------------

void GameForm::onItemTouchListener(engine::Ref* sender, TouchType type)
{
    auto* image = dynamic_cast<Node*>(sender);
    if (!image) return;
    const int slot = image->getTag();
    ItemWidget* touched = getItem(slot);
    if (!touched) return;

    // While working, touches drive the Target calls of the tool in hand. While a shake or a
    // running treatment is awaited they are dropped. While held, just a few tools may be taken up.
    // In any other state the touched tool becomes the current one below.
    switch (targetState) {
    case TARGET_WORKING:
        if (!currentItem) return;
        // Compares a slot with a tool id. Touches from slots 10 and up pass whatever the id, and
        // they still act on currentItem, not on the touched widget.
        if (slot < 10 && slot != currentItem->getItemId()) return;
        if (isRelease(type)) {
            currentItem->TargetEnd();
            isTouching = false;
        } else if (type == TouchType::BEGAN) {
            isTouching = true;
            currentItem->TargetBegin();
        } else {
            currentItem->TargetMove();
        }
        return;
    case TARGET_SHAKE:
    case TARGET_RUNNING:
        return;
    case TARGET_HELD: {
        const int id = touched->getItemId();
        // These four ids can be taken up even though another tool is being held in place on the
        // patient.
        if (id != 11 && id != 15 && id != 17 && id != 21) return;
        break;
    }
    default:
        break;
    }

    // The old tool is lowered before the new one is raised. The sequence also works when both are
    // the same widget, which ends at 10.
    if (currentItem) currentItem->setOrder(-10);
    currentItem = touched;
    currentItem->setOrder(10);

    Player* p = player();
    if (currentItem->isItemLock() || currentItem->isItemVideo()) {
        // Remembered so that onLockVideoNot and onLockGameNot can check that the reward belongs to
        // the tool still in hand.
        if (p) p->pendingUnlockItem = currentItem->getItemId();
        Form* offer = nullptr;
        // A locked tool is won through the mini-game. A video tool takes the video, or the
        // mini-game as well when no video is available.
        if (currentItem->isItemLock() || currentItem->isVideoUnavailable()) {
            offer = UIFactory::getInstance()->showMiniGameForm(false);
        } else {
            offer = UIFactory::getInstance()->showVideoForm();
        }
        if (offer) addChild(offer, kPopUpZ);
        return;
    }

    if (isRelease(type)) {
        isTouching = false;
        stopAndHide(tipsImg);
        if (menu) menu->setVisible(true);
        currentItem->TouchEnd();
        if (role) role->stopRoleAnimation();
    } else if (type == TouchType::BEGAN) {
        showTips();
        isTouching = true;
        currentItem->TouchBegin();
        if (role && currentItem->getItemData())
            role->playRoleAnimation(currentItem->getItemData()->roleAniType);
        // Taking up a tool uncovers the patient: the blanket goes home wherever it was, and
        // setting isUncovered lets the cold spells return.
        if (beiziImg) {
            beiziImg->stopAllActions();
            beiziImg->runAction(engine::MoveTo::create(0.3f, beiziHome));
        }
        isUncovered = true;
    } else if (isTouching) {
        // Reached only if this tool saw a begin; moves that arrive without one are ignored.
        currentItem->TouchMove();
    }
}

// ---- Hint picture -------------------------------------------------------------------------------

void GameForm::showTips()
{
    if (!tipsImg) return;
    tipsImg->setVisible(true);
    const Item* record = currentItem ? currentItem->getItemData() : nullptr;
    if (record) {
        // A failed load is logged and the rest goes on, so the hint is still placed and wobbles
        // with whatever texture it has.
        if (!tipsImg->loadTexture(record->tips)) {
            engine::Log::write(engine::LogLevel::Error, "GameForm: tool %d has no hint picture \"%s\"",
                               record->ID, record->tips.c_str());
        }
        tipsImg->setPosition(record->tipsPos.x * SCALE_W, record->tipsPos.y * SCALE_H);
    }
    // Without this, each new touch would add another endless wobble on top of the running one.
    tipsImg->stopAllActions();
    tipsImg->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(0.1f, 3.f), engine::RotateTo::create(0.1f, -3.f))));
    // The menu gives way to the hint, so whatever hides the hint must also show the menu again, as
    // hideTips does.
    if (menu) menu->setVisible(false);
}

void GameForm::hideTips()
{
    stopAndHide(tipsImg);
    if (menu) menu->setVisible(true);
}

// ---- Blanket and cold spells --------------------------------------------------------------------

void GameForm::showCoolAction(float)
{
    // A covered patient does not feel the cold. isUncovered is cleared by pulling the blanket up
    // and set again by taking a tool or by the blanket going home.
    if (!isUncovered) return;
    if (role) role->runRoleAnimation(3);
    if (coldArmature) {
        coldArmature->setVisible(true);
        coldArmature->getAnimation()->play(kColdMovement);
    }
    // The blanket bobs as a hint only while it rests at home; one left halfway up is not
    // disturbed.
    if (beiziImg && beiziImg->getPositionY() <= beiziHome.y) {
        beiziImg->stopAllActions();
        beiziImg->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.5f, Vec2(0.f, 20.f)), engine::MoveBy::create(0.5f, Vec2(0.f, -20.f)))));
    }
}

// Drags the blanket between its home and kBlanketTop, then uses the height at release to decide
// whether it covers the patient.
void GameForm::onBeiziTouchListener(engine::Ref*, TouchType type)
{
    if (!beiziImg) return;
    if (type == TouchType::BEGAN) {
        beiziLastTouch = beiziImg->getTouchBeganPosition();
        return;
    }
    if (type == TouchType::MOVED) {
        const Vec2 touch = beiziImg->getTouchMovePosition();
        // Both the step and the result are cut to whole units: from 600, a finger move of 12.7
        // gives 612, and a move of 0.6 gives no change.
        const float y = static_cast<float>(static_cast<int>(
            beiziImg->getPositionY() + static_cast<float>(static_cast<int>(touch.y - beiziLastTouch.y))));
        if (y <= kBlanketTop && y >= beiziHome.y) {
            beiziImg->stopAllActions();
            beiziImg->setPositionY(y);
        } else if (y < beiziHome.y) {
            beiziImg->stopAllActions();
            beiziImg->setPositionY(beiziHome.y);
        }
        // Updated even when the move was refused at the top, so the blanket follows again as soon
        // as the finger turns back down. From 725, a step of 10 would give 735 and is refused, and
        // the next step of -5 gives 720.
        beiziLastTouch = touch;
        return;
    }
    const float y = beiziImg->getPositionY();
    // A release while the patient is already covered sends the blanket home at any height, so
    // touching it again is how it is taken off.
    if (y <= kBlanketSlidesHome || !isUncovered) {
        beiziImg->stopAllActions();
        beiziImg->runAction(engine::MoveTo::create(0.3f, beiziHome));
        isUncovered = true;
    } else if (y >= kBlanketCovers) {
        if (role) role->runRoleAnimation(2);
        if (coldArmature) {
            coldArmature->setVisible(false);
            coldArmature->getAnimation()->stop();
        }
        isUncovered = false;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_GAIBEIZI);
}

// ---- Eyes ---------------------------------------------------------------------------------------

bool GameForm::onTouchBeginListener(engine::Touch*, engine::Event*)
{
    if (menu) menu->MenuClose(0.5f);
    // Returning true claims the touch; without it the move and end callbacks would not come.
    return true;
}

void GameForm::onTouchMoveListener(engine::Touch* touch, engine::Event*)
{
    if (!touch || !role) return;
    // Measured from where the touch began, not from the last move. Either axis is enough: (12,
    // -25) moves the eyes, (12, -15) does not.
    const Vec2 d = touch->getLocation() - touch->getStartLocation();
    if (std::abs(d.x) >= kEyeThreshold || std::abs(d.y) >= kEyeThreshold) role->moveRoleEye(d);
}

void GameForm::onTouchEndListener(engine::Touch*, engine::Event*)
{
    // A zero offset brings the eyes back to the middle once the finger is lifted.
    if (role) role->moveRoleEye(Vec2(0.f, 0.f));
}

// ---- Stand, mini-games, snapshot ----------------------------------------------------------------

void GameForm::onDiaoPingAction(bool show)
{
    // Showing moves to a fixed x, the screen width, so repeating it changes nothing. Hiding is a
    // relative step of 160 to the right, so each call pushes the stand further out.
    if (!diaopingImg) return;
    if (show) {
        const float width = engine::Director::getInstance()->getWinSize().width;
        diaopingImg->runAction(engine::MoveTo::create(0.2f, Vec2(width, diaopingImg->getPositionY())));
    } else {
        diaopingImg->runAction(engine::MoveBy::create(0.2f, Vec2(160.f, 0.f)));
    }
}

void GameForm::onMiniButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED) return;
    if (engine::Scene* mini = MiniGame::loadMiniGame(true)) engine::Director::getInstance()->pushScene(mini);
    Morvel::getInstance()->SetResultCallback_None();
}

// Switches off what should not appear in the snapshot and switches it back on. Null entries are
// skipped, as the X-ray clip exists just for patient 0.
void GameForm::photoSetting(bool visible)
{
    for (Node* node :
         {static_cast<Node*>(propPanel1), static_cast<Node*>(propPanel2), static_cast<Node*>(beiziImg),
          static_cast<Node*>(xrayClip), static_cast<Node*>(propArmature), static_cast<Node*>(propPanel3),
          static_cast<Node*>(miniButton)}) {
        if (node) node->setVisible(visible);
    }
}

// Draws the layout into a screen-sized texture without the tools, blanket and buttons. Returns
// null when the texture cannot be made.
engine::RenderTexture* GameForm::getPictureRender()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::RenderTexture* texture = engine::RenderTexture::create(
        static_cast<int>(win.width), static_cast<int>(win.height), engine::PixelFormat::RGB565);
    if (!texture) return nullptr;
    texture->setPosition(win.width / 2.f, win.height / 2.f);
    texture->begin();
    if (_rootLayout) {
        photoSetting(false);
        texture->visitNode(_rootLayout);
        photoSetting(true);
        Player* p = player();
        if (p && p->currentRole == 0 && role) {
            // The patient stands inside the hidden X-ray clip: draw it where it shows on screen.
            const Vec2 home = role->getPosition();
            // Position and scale are saved because they are overwritten for the drawing and must
            // be put back before the next frame.
            const float sx = role->getScaleX();
            const float sy = role->getScaleY();
            const engine::AffineTransform world = role->getNodeToWorldTransform();
            role->setPosition(Vec2(world.tx, world.ty));
            // a and d of the world transform are the x and y scales as long as the patient is not
            // rotated, and tx and ty are its world position. They stand in for the parents'
            // transforms, which do not apply when the node is drawn by itself.
            role->setScale(world.a, world.d);
            texture->visitNode(role);
            role->setPosition(home);
            role->setScale(sx, sy);
        }
    }
    texture->end();
    return texture;
}

// ---- Timer and shake ----------------------------------------------------------------------------

void GameForm::showTimeAni()
{
    Player* p = player();
    // The clock is built on first use and then kept; AnimationMovementEventListener just hides it
    // at the end, so later calls show the same armature again.
    if (!timeArmature) {
        timeArmature = p ? p->getAnimationArmature(kTimeAnimation) : nullptr;
        if (!timeArmature) return;
        addChild(timeArmature, 10);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        timeArmature->setPosition(visible.width * 0.35f, visible.height * 0.8f);
        timeArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType t, const std::string& id) {
                AnimationMovementEventListener(a, t, id);
            });
        timeArmature->getAnimation()->setFrameEventCallFunc(
            [this](engine::Bone* bone, const std::string& event, int origin, int current) {
                onFrameEventListener(bone, event, origin, current);
            });
    } else {
        timeArmature->setVisible(true);
    }
    timeArmature->getAnimation()->play(p->getAnimationName(kTimeAnimation));
    SoundManage::getInstance()->playSound(RES_SOUND_TIME, true, true);
}

void GameForm::onFrameEventListener(engine::Bone*, const std::string& event, int, int)
{
    // The animation carries a "time" event at the moment the alarm goes off: the ticking is
    // stopped first, then the ring is played.
    if (event != "time") return;
    SoundManage* sound = SoundManage::getInstance();
    sound->stopSound();
    sound->playSound(RES_SOUND_NAOLING);
}

void GameForm::showShakeAni()
{
    Player* p = player();
    // Also built once and reused; the acceleration callback hides it as soon as a shake is
    // recognised.
    if (!shakeArmature) {
        shakeArmature = p ? p->getAnimationArmature(kShakeAnimation) : nullptr;
        if (!shakeArmature) return;
        addChild(shakeArmature, 10);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
        shakeArmature->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    } else {
        shakeArmature->setVisible(true);
    }
    shakeArmature->getAnimation()->play(p->getAnimationName(kShakeAnimation));
}

// ---- Observers ----------------------------------------------------------------------------------

void GameForm::onItemTargerTrigger(engine::Ref*)
{
    targetState = TARGET_WORKING;
}

// The general way back to a free hand: the hint goes, the menu returns and the patient's reaction
// stops.
void GameForm::onItemTargerRelease(engine::Ref*)
{
    targetState = TARGET_FREE;
    hideTips();
    if (role) role->stopRoleAnimation();
}

void GameForm::onItemBandAid(engine::Ref*)
{
    // Stays held while the plaster is chosen on its own form; bandAidCallback takes over when the
    // choice comes back.
    targetState = TARGET_HELD;
    addToCurrentScene(UIFactory::getInstance()->showBandAidForm(), 0);
}

namespace {

// The tools whose work is timed by the alarm clock.
bool isTimedTool(int id)
{
    return id == 0 || id == 5 || id == 11 || id == 12 || id == 18;
}

} // namespace

// No tool can be touched while this lasts. For a timed tool the clock starts, and its end sets the
// state back to free.
void GameForm::onItemTargerStop(engine::Ref*)
{
    targetState = TARGET_RUNNING;
    if (currentItem && isTimedTool(currentItem->getItemId())) showTimeAni();
}

// Starts the clock as onItemTargerStop does, but in the held state, so the few tools allowed there
// can still be taken up.
void GameForm::onItemTargerMax(engine::Ref*)
{
    targetState = TARGET_HELD;
    if (currentItem && isTimedTool(currentItem->getItemId())) showTimeAni();
}

// Follows the plaster form: the tool finishes with the chosen plaster and the clock runs, whose
// end frees the hand.
void GameForm::bandAidCallback(engine::Ref*)
{
    targetState = TARGET_HELD;
    if (!currentItem) return;
    currentItem->bandAidEnd();
    if (role) role->stopRoleAnimation();
    showTimeAni();
}

void GameForm::onItemShakeDevice(engine::Ref*)
{
    engine::Device::setAccelerometerEnabled(true);
    showShakeAni();
    targetState = TARGET_SHAKE;

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // A listener left from an earlier wait is detached first, so one shake cannot trigger two
    // tools.
    if (accListener) {
        dispatcher->removeEventListener(accListener);
        engine::safeRelease(accListener);
    }
    Node* target = currentItem ? currentItem->getItemImage() : nullptr;
    if (!target) {
        logError("a shake is awaited but no tool is in hand");
        return;
    }
    accListener =
        engine::EventListenerAcceleration::create([this](engine::Acceleration* sample, engine::Event*) {
            Player* p = player();
            // accListener is cleared once a shake has been handled, so a sample that still arrives
            // afterwards is ignored.
            if (!p || !accListener) return;
            p->useAcc(sample);
            if (!p->isShake(sample)) return;
            p->stopAcc();
            if (currentItem) currentItem->TargetBegin();
            if (shakeArmature) {
                shakeArmature->getAnimation()->stop();
                shakeArmature->setVisible(false);
            }
            engine::Device::setAccelerometerEnabled(false);
            // Let go at the end of the frame: this call runs inside the listener.
            engine::EventListenerAcceleration* listener = accListener;
            // Cleared before the removal; the autorelease below then gives back the reference
            // taken by the retain when the listener was created.
            accListener = nullptr;
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            listener->autorelease();
        });
    // Held by the form too: the dispatcher frees the listener when the tool's picture is cleaned up,
    // which can come before the form lets go of it.
    accListener->retain();
    // Tied to the tool's picture in the scene graph, so the listener belongs to the tool in hand
    // at the moment the shake was asked for.
    dispatcher->addEventListenerWithSceneGraphPriority(accListener, target);
}

void GameForm::moveUpCallback(engine::Ref*)
{
    targetState = TARGET_FREE;
    if (!currentItem) return;
    currentItem->moveUp();
    hideTips();
}

void GameForm::cureBone(engine::Ref*)
{
    hideTips();
    if (boneCuredImg) boneCuredImg->setVisible(true);
}

// Shows the pictures of all spots treated by slot 11 and leaves the tool held.
void GameForm::showJieshi(engine::Ref*)
{
    targetState = TARGET_HELD;
    if (role) role->stopRoleAnimation();
    for (MonsterWidget* spot : _items[11]->getMonsterWidgets()) {
        if (Node* picture = spot->getPicture()) picture->setVisible(true);
    }
}

// Runs each time a page's ailments are finished. On the first two pages it just brings back the
// right arrow; on the last it celebrates, saves progress and schedules the completion form.
void GameForm::playCompleteAction(engine::Ref*)
{
    if (menu) menu->setRightBtnVisible(true);
    if (page != 2) return;
    CompleteForm::preloadAnimations();
    // The drawing screen's layers, from now on: the next arrow may lead there before the celebration.
    if (!_boardLayers) {
        // The layers take the size of the drawing form's board and are built step by step on this
        // form's schedule under kBoardLayersKey, which spreads the work over the celebration.
        const engine::Rect board = DrawForm::boardRect();
        engine::safeAssign(_boardLayers, BoardLayers::create(static_cast<int>(board.size.width),
                                                             static_cast<int>(board.size.height)));
        if (_boardLayers) _boardLayers->stepOn(this, kBoardLayersKey);
    }

    SoundManage* sound = SoundManage::getInstance();
    sound->playSound(RES_SOUND_MENU_COMPLETE);
    removeChildByTag(kCelebrationTag);
    if (engine::ParticleSystem* stars = engine::ParticleSystem::create("Particles/yizu2.plist")) {
        stars->setPosition(DESIGN_W * 0.5f, 50.f);
        addChild(stars, 11, kCelebrationTag);
    }

    SaveManage* save = SaveManage::getInstance();
    Player* p = player();
    const int reached = save->getIntSave(CURR_ROLE, 0);
    const int patient = p ? p->currentRole : 0;
    // Progress moves only when the furthest patient is treated: with 2 reached, finishing patient
    // 2 opens 3, while replaying patient 1 with 3 reached changes nothing. Once 5 is reached, the
    // branch below just moves the selection to 6.
    if (reached < 5 && reached <= patient) {
        save->setIntSave(CURR_ROLE, patient + 1);
        save->setIntSave(SEL_ROLE, patient + 1);
        if (p) p->newRoleOpened = true;
    } else if (reached == 5) {
        save->setIntSave(SEL_ROLE, 6);
    }
    sound->stopSound();
    // Leaves 2 seconds for the stars. showCompleteForm unschedules itself, so it runs once.
    schedule([this](float dt) { showCompleteForm(dt); }, 2.f, "showCompleteForm");
}

void GameForm::dropBoardLayers()
{
    // The building steps run on this form's schedule and work on the layers, so they are stopped
    // before the reference is released.
    if (isScheduled(kBoardLayersKey)) unschedule(kBoardLayersKey);
    engine::safeRelease(_boardLayers);
}

void GameForm::showCompleteForm(float)
{
    unschedule("showCompleteForm");
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    // Everything on the scene goes, this form included: it must outlive its own removal here.
    retain();
    // A copy is needed because removing a child changes the scene's own list during the loop.
    std::vector<Node*> children = running->getChildren();
    // Keeps the removed nodes alive until the completion form has been created and the layers
    // handed over; the releases below balance this.
    for (Node* child : children) child->retain();
    for (Node* child : children) running->removeChild(child, true);
    addToRunningScene(UIFactory::getInstance()->showCompleteForm(_boardLayers));
    dropBoardLayers();
    for (Node* child : children) child->release();
    // Balances the retain above but at the end of the frame, since this method is still running
    // inside the form.
    autorelease();
}

void GameForm::jiguangComplete(engine::Ref*)
{
    targetState = TARGET_FREE;
    // Slides the pictures of slot 10's spots 500 to the right, clear of the patient.
    for (MonsterWidget* spot : _items[10]->getMonsterWidgets()) {
        if (Node* picture = spot->getPicture())
            picture->runAction(engine::MoveBy::create(0.5f, Vec2(500.f, 0.f)));
    }
}

// Called once per spot treated with slot 10. It takes one hit spot off the list and finishes the
// whole treatment when fewer than two are left.
void GameForm::weijingComplete(engine::Ref*)
{
    ItemWidget* scope = _items[10];
    // A copy, so that removeHitMonster may change the tool's own list while this loop is on it.
    const std::vector<MonsterWidget*> spots = scope->getMonsterWidgets();
    for (MonsterWidget* spot : spots) {
        if (spot->getMonster() && spot->getMonster()->flag == 1) {
            scope->removeHitMonster(spot);
            break;
        }
    }
    // With four spots and one removed per call, the calls that leave three and two return here,
    // and the one that leaves a single spot goes on. That last spot's picture is slid away with no
    // treatment of its own.
    if (scope->getMonsterWidgets().size() >= 2) return;

    targetState = TARGET_FREE;
    if (Player* p = player()) {
        // These two numbers are passed to the player's record, while the widgets are reached by
        // slots 10 and 11 below; the two numberings must not be mixed.
        p->setItemUse(16, ITEM_USE_DONE);
        p->setItemUse(17, ITEM_USE_DONE);
    }
    for (MonsterWidget* spot : scope->getMonsterWidgets()) {
        if (Node* picture = spot->getPicture())
            picture->runAction(engine::MoveBy::create(0.5f, Vec2(500.f, 0.f)));
    }
    _items[11]->ItemShowImg();
    scope->setUserComplete();
    _items[11]->setUserComplete();
    if (role) role->stopRoleAnimation();
    hideTips();
}

void GameForm::showWeijing(engine::Ref*)
{
    targetState = TARGET_HELD;
    hideTips();
    if (role) role->stopRoleAnimation();
}

void GameForm::dianjiqiComplete(engine::Ref*)
{
    _items[4]->onItemHit();
}

void GameForm::showItemUserTip(engine::Ref*)
{
    Player* p = player();
    // tipSlot is -1 when no tip is shown; the range check keeps that value from being used as an
    // index.
    if (!p || p->tipSlot < 0 || p->tipSlot >= PATIENT_ITEM_COUNT) return;
    _items[p->tipSlot]->showTips();
}

void GameForm::hideItemUserTip(engine::Ref*)
{
    Player* p = player();
    if (!p || p->tipSlot < 0 || p->tipSlot >= PATIENT_ITEM_COUNT) return;
    _items[p->tipSlot]->hideTips();
    // Marks the tip as gone, so a second hide notification does nothing.
    p->tipSlot = -1;
}

void GameForm::onLockVideoNot(engine::Ref*)
{
    Player* p = player();
    // The reward counts only if the tool in hand is still the one whose touch opened the offer; a
    // late or unrelated notification changes nothing.
    if (!p || !currentItem || currentItem->getItemId() != p->pendingUnlockItem) return;
    p->setIsVideoItem(p->currentRole, false);
    p->pendingUnlockItem = -1;
    currentItem->setItemVideo();
}

void GameForm::onLockGameNot(engine::Ref*)
{
    Player* p = player();
    if (!p || !currentItem || currentItem->getItemId() != p->pendingUnlockItem) return;
    // The save ids for the patients must stay consecutive from IS_LOCK_0 in patient order: patient
    // 3 uses IS_LOCK_0 + 3.
    SaveManage::getInstance()->setBoolSave(static_cast<SAVE_ID>(IS_LOCK_0 + p->currentRole), true);
    p->pendingUnlockItem = -1;
    currentItem->setItemLock();
}

void GameForm::onPopAdShow(engine::Ref*)
{
    KeshJni::getInstance()->showPopAD(true);
}

void GameForm::onXuexiaoBanFinish()
{
    ItemWidget* plate = _items[PLATE_SLOT];
    plate->TargetEnd();
    // The action runs on the form, which holds the plate until its own destructor, so the captured
    // pointer stays valid for the half second. The wait lets the plate's end step play before it
    // is marked as done.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([plate] {
                                           plate->setUserComplete();
                                           if (Player* p = player()) p->setItemUse(PLATE_SLOT, ITEM_USE_DONE);
                                       })));
}
