/*
 * Runs what the mini-games share: layout, countdown, flying tickets, the pause and game-over
 * panels and the way out. state drives the flow: pauseMiniGame mutes the sound and freezes the
 * nodes, resumeMiniGame undoes both, and showGameOverPanel ends the play. The panels hang on the
 * running scene rather than on this layer, so freezing the layer leaves them moving. score grows
 * as tickets land, and isWon decides what the game-over panel offers and where quitGame leads.
 * Panels, touch listener and pause-list nodes are retained here and released in the destructor.
 */
#include "MiniGame/MiniBaseLayer.h"

#include <algorithm>
#include <string>

#include "App/KeshJni.h"
#include "GUI/ScreenSheets.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniGameTable.h"
#include "action/ActionManager.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "audio/AudioClock.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Scheduler.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/AtlasLabel.h"
#include "ui/Widget.h"

namespace {

using TouchType = engine::Widget::TouchEventType;

const char* const kPauseFile = "Minigames/Mini_Game_Pause.json";
const char* const kGameOverFile = "Minigames/Mini_Game_GameOver.json";
// Over the game and its own pictures.
constexpr int kPanelZOrder = 100;
// Seconds between a panel starting its actions and the ad calls made from it.
constexpr float kAdDelay = 0.5f;
const char* const kStar = "Minigames/Common/ui_minigame_floor_stars.png";
// Indexed by countdown step: 0 shows the three, 3 shows the go picture.
const char* const kCountdownPictures[MiniBaseLayer::kCountdownSteps] = {
    "Minigames/Common/countdown_03.png", "Minigames/Common/countdown_02.png",
    "Minigames/Common/countdown_01.png", "Minigames/Common/countdown_go.png"};

// Direct access to the audio engine goes through here, so the clock has been ensured before each
// use.
engine::AudioEngine* audio()
{
    engine::AudioClock::ensureRunning();
    return engine::AudioEngine::getInstance();
}

// Scheduled callbacks and actions are kept by two separate managers, so both must be told; pausing
// only one would leave the node half running.
void setPaused(engine::Node* node, bool paused)
{
    engine::Director* director = engine::Director::getInstance();
    if (paused) {
        director->getScheduler()->pauseTarget(node);
        director->getActionManager()->pauseTarget(node);
    } else {
        director->getScheduler()->resumeTarget(node);
        director->getActionManager()->resumeTarget(node);
    }
}

// Pausing a target affects that node alone, so the children are walked one by one.
void setPausedTree(engine::Node* node, bool paused)
{
    setPaused(node, paused);
    for (engine::Node* child : node->getChildren()) setPausedTree(child, paused);
}

// A button of a panel: the mini-game click, then `action`, on touch ended.
void onRelease(engine::Widget* button, std::function<void()> action)
{
    if (!button) return;
    button->addTouchEventListener([action](engine::Ref*, TouchType type) {
        if (type != TouchType::ENDED) return;
        // The click comes before `action`, which may remove the panel that holds this button and
        // its listener.
        MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_BUTTON);
        action();
    });
}

void setLabel(engine::Widget* widget, int value)
{
    // A missing widget or one of another type gives null from the cast and is left as it is.
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(widget)) label->setString(std::to_string(value));
}

} // namespace

// Seconds for one of the three scale steps in delayShowNode, so the normal speed takes 0.3 seconds
// in all. An unlisted value counts as normal.
float MiniBaseLayer::showStep(MINI_FORM_SHOW_SPEED speed)
{
    switch (speed) {
    case MINI_FORM_SHOW_SPEED_FAST:
        return 0.05f;
    case MINI_FORM_SHOW_SPEED_NORMAL:
        return 0.1f;
    case MINI_FORM_SHOW_SPEED_SLOW:
        return 0.15f;
    }
    return 0.1f;
}

// Pops a node in: it stays at scale 0 for the delay, overshoots to 1.3, dips to 0.9 and settles at
// 1. With a delay of 0.6 at normal speed it rests after 0.9 seconds.
void MiniBaseLayer::delayShowNode(engine::Node* node, float delay, MINI_FORM_SHOW_SPEED speed)
{
    if (!node) return;
    const float step = showStep(speed);
    // Actions still running could go on changing the scale against the new sequence.
    node->stopAllActions();
    node->setScale(0.f);
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::ScaleTo::create(step, 1.3f),
                                 engine::ScaleTo::create(step, 0.9f), engine::ScaleTo::create(step, 1.f)));
}

// Gives back the references taken by listenForTaps, addToPauseList and the two panel methods; the
// pointers are null when nothing is held.
MiniBaseLayer::~MiniBaseLayer()
{
    if (_touchListener) _touchListener->release();
    for (engine::Node* node : pauseList) node->release();
    pauseList.clear();
    if (pausePanel) pausePanel->release();
    if (gameOverPanel) gameOverPanel->release();
}

int MiniBaseLayer::getTargetScore() const
{
    return MiniGameTable::targetScore(gameIndex);
}

// For nodes outside this layer's tree, which freeze would not reach by itself. Each entry holds
// one reference; a node added twice has two entries and needs two removals.
void MiniBaseLayer::addToPauseList(engine::Node* node)
{
    if (!node) return;
    node->retain();
    pauseList.push_back(node);
}

void MiniBaseLayer::removeFromPauseList(engine::Node* node)
{
    for (auto it = pauseList.begin(); it != pauseList.end(); ++it) {
        if (*it != node) continue;
        // Erased before the release, which may destroy the node. The erase also invalidates the
        // iterator, so the loop must end here.
        pauseList.erase(it);
        node->release();
        return;
    }
}

void MiniBaseLayer::onEnter()
{
    engine::Layer::onEnter();
    // Those the preview had no frames left to give back.
    ScreenSheets::enterMiniGame(this);
    // Needed on every entry, because onExit turns the keyboard off.
    _keyboard.enable(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
}

void MiniBaseLayer::onExit()
{
    _keyboard.disable();
    engine::Layer::onExit();
}

// The back key pauses a running play, resumes a paused one and quits after the game is over. In
// other states it does nothing.
void MiniBaseLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    switch (state) {
    case STATE_PLAYING:
        showPausePanel();
        break;
    case STATE_PAUSED:
        resumeGame();
        break;
    case STATE_GAME_OVER:
        quitGame();
        break;
    default:
        break;
    }
}

// Empty here. flyTicket calls it after each counted ticket, and showGameOverPanel calls it once
// the play has ended.
void MiniBaseLayer::refresh()
{
}

// Unfreezing resumes every node reached, including one that was paused separately beforehand,
// since no earlier pause state is recorded.
void MiniBaseLayer::freeze(bool frozen)
{
    setPausedTree(this, frozen);
    for (engine::Node* node : pauseList) setPausedTree(node, frozen);
}

// Call it once per pause: a second call before the volumes are restored would save the zeros set
// here.
void MiniBaseLayer::pauseMiniGame()
{
    // Tells restartGame and quitGame that there are saved volumes to put back.
    audioMuted = true;
    engine::AudioEngine* engine = audio();
    savedMusicVolume = engine->getBackgroundMusicVolume();
    savedEffectsVolume = engine->getEffectsVolume();
    engine->setBackgroundMusicVolume(0.f);
    engine->setEffectsVolume(0.f);
    freeze(true);
    state = STATE_PAUSED;
}

void MiniBaseLayer::restoreVolumes()
{
    engine::AudioEngine* engine = audio();
    engine->setBackgroundMusicVolume(savedMusicVolume);
    engine->setEffectsVolume(savedEffectsVolume);
}

// Takes back each step of pauseMiniGame and also hides the native ad the pause panel may have
// shown.
void MiniBaseLayer::resumeMiniGame()
{
    audioMuted = false;
    restoreVolumes();
    freeze(false);
    state = STATE_PLAYING;
    MiniGTools::getInstance()->hideNativeAd();
}

// Loads a panel stretched over the window with its centre image in the middle. The result is
// neither attached nor retained: the caller does both.
engine::Widget* MiniBaseLayer::loadPanel(const char* file)
{
    engine::Widget* panel = MiniAreaLayout::load(file);
    if (!panel) return nullptr;
    MiniAreaLayout::coverWindow(panel);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Widget* center = MiniAreaLayout::seek(panel, "Img_Center", file))
        center->setPosition(win.width / 2.f, win.height / 2.f);
    // Keeps the board's own opacity from being passed on to its children.
    if (engine::Widget* board = MiniAreaLayout::seek(panel, "Panel_Board", file))
        board->setCascadeOpacityEnabled(false);
    return panel;
}

// Moves the two halves of the board apart to leave its middle to the ad. On a board 300 high with
// a bottom part 80 high, the top part goes to y = 350 and the bottom part to y = -90.
void MiniBaseLayer::openBoardForNativeAd(engine::Widget* panel, const char* file)
{
    engine::Widget* board = MiniAreaLayout::seek(panel, "Panel_Board", file);
    if (!board) return;
    if (engine::Widget* top = MiniAreaLayout::seek(board, "Panel_Board_Top", file))
        top->setPositionY(board->getContentSize().height + 50.f);
    if (engine::Widget* bottom = MiniAreaLayout::seek(board, "Panel_Board_Bottom", file))
        bottom->setPositionY(-10.f - bottom->getContentSize().height);
}

void MiniBaseLayer::addToRunningScene(engine::Widget* panel)
{
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) {
        engine::Log::write(engine::LogLevel::Error, "MiniBaseLayer: no running scene for the panel");
        return;
    }
    running->addChild(panel, kPanelZOrder);
}

void MiniBaseLayer::showPausePanel()
{
    // Comes first, so the game stands still while the panel is being loaded.
    pauseMiniGame();
    panelOpen = true;
    state = STATE_PAUSED;
    // Drops a panel left from an earlier pause, so that no more than one is held.
    if (pausePanel) {
        pausePanel->removeFromParent();
        pausePanel->release();
        pausePanel = nullptr;
    }

    MiniGTools* tools = MiniGTools::getInstance();
    bool pop = false;
    bool native = false;
    // Chooses what accompanies the panel. Without an available pop only a loaded native ad is
    // shown; with one, the pop is shown, joined by a loaded native ad unless the tools reject the
    // pair.
    if (!tools->isShowRandomPopAvailable()) {
        native = tools->isNativeAdLoaded();
    } else if (tools->isRejectPopAndNative()) {
        pop = true;
    } else {
        pop = true;
        native = tools->isNativeAdLoaded();
    }

    engine::Widget* panel = loadPanel(kPauseFile);
    // Without the panel the game stays paused, and the back key can still resume it because
    // resumeGame accepts a null pausePanel.
    if (!panel) return;
    pausePanel = panel;
    // Keeps the pointer valid until resumeGame, the next pause or the destructor releases it.
    pausePanel->retain();
    if (native) openBoardForNativeAd(panel, kPauseFile);

    onRelease(MiniAreaLayout::seek(panel, "Button_Restart", kPauseFile), [this] { restartGame(); });
    onRelease(MiniAreaLayout::seek(panel, "Button_Quit", kPauseFile), [this] { quitGame(); });
    engine::Widget* close = MiniAreaLayout::seek(panel, "Button_Close", kPauseFile);
    onRelease(close, [this] { resumeGame(); });
    // Exactly over the game's pause button (the panel's root stands at the scene's origin).
    if (close && close->getParent())
        close->setPosition(close->getParent()->convertToNodeSpace(pauseButtonPoint));

    if (pop) tools->showPop1();

    // The parts appear one after another: title at 0.2 seconds, both buttons at 0.6 and the close
    // button at 0.8.
    delayShowNode(MiniAreaLayout::seek(panel, "Img_Title", kPauseFile), 0.2f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(MiniAreaLayout::seek(panel, "Button_Restart", kPauseFile), 0.6f,
                  MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(MiniAreaLayout::seek(panel, "Button_Quit", kPauseFile), 0.6f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(close, 0.8f, MINI_FORM_SHOW_SPEED_NORMAL);

    addToRunningScene(panel);
    // A won play's quit leads back to the treatment: its sheets go to the loader while the panel shows.
    if (isWon()) ScreenSheets::uploadAheadForTreatment(panel);

    if (engine::Widget* board = MiniAreaLayout::seek(panel, "Panel_Board", kPauseFile)) {
        // The action runs on the board itself, so the captured pointer is valid when it fires. The
        // two choices are copied because this method has returned by then.
        board->runAction(engine::Sequence::create(engine::DelayTime::create(kAdDelay),
                                                  engine::CallFunc::create([board, native, pop] {
                                                      MiniGTools* t = MiniGTools::getInstance();
                                                      if (native) t->showNativeAd(board);
                                                      if (pop) t->showPop2AndConfirm();
                                                  })));
    }
}

// Also serves the back key, so it must work when no panel was loaded.
void MiniBaseLayer::resumeGame()
{
    resumeMiniGame();
    if (pausePanel) {
        pausePanel->removeFromParent();
        pausePanel->release();
        pausePanel = nullptr;
    }
}

void MiniBaseLayer::restartGame()
{
    // The saved volumes are filled only by a pause, so without one there is nothing meaningful to
    // restore.
    if (audioMuted) restoreVolumes();
    MiniGTools::getInstance()->hideNativeAd();
}

// Leaves the game by one of two ways: a won play returns to the main scene, a lost one goes to the
// scene from loadMiniGame. The volumes are restored first, because a quit from the pause panel
// would otherwise carry the silence along.
void MiniBaseLayer::quitGame()
{
    if (audioMuted) restoreVolumes();
    MiniGTools* tools = MiniGTools::getInstance();
    tools->hideNativeAd();
    // From here on, another back key cannot start a second quit while the scene changes.
    _keyboard.disable();
    engine::Log::write(engine::LogLevel::Info, "MiniBaseLayer: quit with %d of %d tickets (%s)", score,
                       getTargetScore(), isWon() ? "won" : "lost");
    if (isWon()) {
        tools->returnGameMainScene(1);
        return;
    }
    // Without a loading scene the current one stays on stage.
    if (engine::Scene* loading = MiniGame::loadMiniGame(false))
        engine::Director::getInstance()->replaceScene(loading);
}

void MiniBaseLayer::showGameOverPanel()
{
    if (gameOverPanel) {
        gameOverPanel->removeFromParent();
        gameOverPanel->release();
        gameOverPanel = nullptr;
    }
    // Set before the panel is built: flyTicket checks it when a ticket lands, so the score shown
    // on the panel can no longer change.
    playStage = kPlayStageOver;
    state = STATE_GAME_OVER;
    refresh();

    MiniGTools* tools = MiniGTools::getInstance();
    // Only the native ad is optional here; the pop calls below are made in either case, unlike on
    // the pause panel.
    const bool native = tools->isRejectPopAndNative() ? false : tools->isNativeAdLoaded();

    engine::Widget* panel = loadPanel(kGameOverFile);
    engine::Log::write(engine::LogLevel::Info,
                       "===========   bIsShowPop=%d ,  bIsShowNative=%d   ,  ==================", 1,
                       native ? 1 : 0);
    // state is already STATE_GAME_OVER, so the back key quits even without the panel.
    if (!panel) return;
    gameOverPanel = panel;
    gameOverPanel->retain();
    if (native) openBoardForNativeAd(panel, kGameOverFile);

    const bool won = isWon();
    // The jingle ends the game's own music.
    tools->playBgMusic(won ? EFFECT_MUSIC_GAMEWIN : EFFECT_MUSIC_GAMEOVER, false);

    auto seek = [panel](const char* name) { return MiniAreaLayout::seek(panel, name, kGameOverFile); };
    engine::Widget* success = seek("Img_Success_Title");
    engine::Widget* fail = seek("Img_Fail_Title");
    if (success) success->setVisible(won);
    if (fail) fail->setVisible(!won);

    engine::Widget* wonScore = seek("Label_Ticket_1");
    engine::Widget* lostScore = seek("Label_Ticket_2");
    engine::Widget* target = seek("Label_Ticket_3");
    // Both score labels get the same number; only the one matching the result is made visible
    // below.
    setLabel(wonScore, score);
    setLabel(lostScore, score);
    setLabel(target, getTargetScore());
    if (wonScore) wonScore->setVisible(won);
    if (lostScore) lostScore->setVisible(!won);

    engine::Widget* retry = seek("Button_Retry");
    engine::Widget* quit = seek("Button_Quit");
    onRelease(retry, [this] { restartGame(); });
    onRelease(quit, [this] { quitGame(); });
    engine::Widget* board = seek("Panel_Board");
    if (won) {
        // A won play can only be collected.
        if (retry) retry->setVisible(false);
        // With the retry button hidden, quit moves to the middle of the board: x = 250 on a board
        // 500 wide.
        if (quit && board) quit->setPositionX(board->getContentSize().width / 2.f);
    }

    tools->showPop1();

    // Only the title and score label of the actual result are animated. The delays run from 0.2 to
    // 1.0 seconds, so the last parts settle after 1.3.
    delayShowNode(won ? success : fail, 0.2f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(seek("Img_Board_Bg"), 0.2f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(seek("Img_Bonus"), 0.6f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(won ? wonScore : lostScore, 0.7f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(seek("Img_Target"), 0.8f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(target, 0.9f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(retry, 1.0f, MINI_FORM_SHOW_SPEED_NORMAL);
    delayShowNode(quit, 1.0f, MINI_FORM_SHOW_SPEED_NORMAL);

    addToRunningScene(panel);
    // A won play can only go back to the treatment: its sheets come back while the panel shows.
    if (won) ScreenSheets::bringBackForTreatment(panel);

    if (board) {
        // The native ad waits for the choice made above, since the board was opened for it only in
        // that case.
        board->runAction(engine::Sequence::create(engine::DelayTime::create(kAdDelay),
                                                  engine::CallFunc::create([board, native] {
                                                      MiniGTools* t = MiniGTools::getInstance();
                                                      if (native) t->showNativeAd(board);
                                                      t->showPop2();
                                                  })));
    }
}

// Loads a game's layout into this layer and fits its top bar, bar and pause button to the window.
// The backdrop and banner are set up even when the file cannot be loaded, and null is returned
// then.
engine::Widget* MiniBaseLayer::loadGameLayout(const char* file)
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Widget* root = MiniAreaLayout::load(file);
    if (root) addChild(root, 0);
    MiniAreaLayout::addBannerBackdrop(this);
    KeshJni::getInstance()->showBannerAD();
    if (!root) return nullptr;

    if (engine::Widget* top = MiniAreaLayout::seek(root, "Panel_Top", file))
        top->setPositionY(win.height - top->getContentSize().height);
    if (engine::Widget* bar = MiniAreaLayout::seek(root, "Img_Bar_Bg", file)) {
        if (bar->getContentSize().width > 0.f) bar->setScaleX(win.width / bar->getContentSize().width);
    }
    if (engine::Widget* pause = MiniAreaLayout::seek(root, "Button_Pause", file)) {
        // Half the width in from the edge puts the button flush right, without a margin.
        pause->setPositionX(win.width - pause->getContentSize().width / 2.f);
        onRelease(pause, [this] { showPausePanel(); });
        // Taken after the button has been moved, because showPausePanel puts its close button on
        // this very point.
        pauseButtonPoint = MiniGTools::getInstance()->toWorldPoint(pause);
    }
    return root;
}

// Shows one countdown picture with its sound. Step 0 also starts the game's looping music, so a
// countdown that skips it stays without music.
void MiniBaseLayer::showCountdownPicture(int step, EFFECT_MUSIC music)
{
    MiniGTools* tools = MiniGTools::getInstance();
    // Keeps the step inside the picture table: 7 becomes 3 and -1 becomes 0.
    step = std::min(std::max(step, 0), 3);
    if (step < 3) {
        tools->playEffect(EFFECT_MUSIC_321);
        if (step == 0) tools->playBgMusic(music, true);
    } else {
        tools->playEffect(EFFECT_MUSIC_GO);
    }
    engine::Sprite* picture = engine::Sprite::create(kCountdownPictures[step]);
    if (!picture) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    picture->setPosition(win.width / 2.f, win.height / 2.f);
    picture->setScale(4.f);
    addChild(picture, 10);
    // The picture shrinks from 4 to 1 in half a second, fades in the next half and removes itself
    // after 1.5 seconds in all, so pictures do not pile up.
    picture->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.f), engine::FadeOut::create(0.5f),
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 1.f), engine::FadeOut::create(0.5f)),
        engine::RemoveSelf::create()));
}

// Converts through world space, because label and star have different parents and the star moves
// in this layer's space.
engine::Vec2 MiniBaseLayer::labelPoint(engine::Widget* label) const
{
    if (!label) return engine::Vec2();
    return convertToNodeSpace(MiniGTools::getInstance()->toWorldPoint(label));
}

// Throws a star from `from` to the coin label and counts one ticket when it lands. The star is a
// child of this layer, so a pause holds it in flight and its ticket is counted after the resume.
void MiniBaseLayer::flyTicket(const engine::Vec2& from, engine::Widget* coinLabel, float hiddenFor,
                              bool coinSoundOnShow)
{
    engine::Sprite* star = engine::Sprite::create(kStar);
    if (!star) return;
    star->setPosition(from);
    addChild(star, 10);
    // Scatters the stars so that several thrown together spread out: dx is -50 to 49, dy -130 to
    // -71 and the jump height 70 to 129.
    const float dx = static_cast<float>(std::rand() % 100 - 50);
    const float dy = static_cast<float>(std::rand() % 60 - 30 - 100);
    const float height = static_cast<float>(std::rand() % 60 - 30 + 100);
    std::vector<engine::FiniteTimeAction*> steps;
    // coinSoundOnShow matters only here: a star visible from the start makes no sound on
    // appearing.
    if (hiddenFor > 0.f) {
        star->setVisible(false);
        steps.push_back(engine::DelayTime::create(hiddenFor));
        steps.push_back(engine::Show::create());
        if (coinSoundOnShow)
            steps.push_back(
                engine::CallFunc::create([] { MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_COIN2); }));
    }
    // Jump, rest and flight take 0.3, 0.3 and 0.5 seconds, so a star hidden for 0.4 is counted 1.5
    // seconds after the call.
    steps.push_back(engine::JumpBy::create(0.3f, engine::Vec2(dx, dy), height, 1));
    steps.push_back(engine::DelayTime::create(0.3f));
    // The label's place is worked out now, when the action is built; moving the label later does
    // not redirect the star.
    steps.push_back(engine::Spawn::create(engine::MoveTo::create(0.5f, labelPoint(coinLabel)),
                                          engine::ScaleTo::create(0.5f, 0.2f)));
    steps.push_back(engine::CallFunc::create([this] {
        // Tickets still flying when the play ends are not counted.
        if (playStage == kPlayStageOver) return;
        ++score;
        refresh();
        MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_COIN1);
    }));
    steps.push_back(engine::RemoveSelf::create());
    star->runAction(engine::Sequence::create(steps));
}

// Keeps a single tap listener: a new call replaces the previous handler instead of adding a second
// one that would also answer each touch.
void MiniBaseLayer::listenForTaps(std::function<bool(engine::Touch*, engine::Event*)> began)
{
    if (_touchListener) {
        // Taken out of the dispatcher before our reference is released, while the pointer is still
        // valid.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->retain();
    // The handler's return value tells the dispatcher whether this listener claims the touch.
    _touchListener->onTouchBegan = std::move(began);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener, this);
}
