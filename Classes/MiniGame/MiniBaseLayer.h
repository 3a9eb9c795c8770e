#pragma once

#include <functional>
#include <vector>

#include "MiniGame/MiniAreaLayout.h"
#include "MiniGame/MiniGTools.h"
#include "base/Vec2.h"
#include "scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
class Widget;
} // namespace engine

// Step length of the pop-in of delayShowNode.
enum MINI_FORM_SHOW_SPEED : int {
    MINI_FORM_SHOW_SPEED_FAST = 0,   // 0.05 s
    MINI_FORM_SHOW_SPEED_NORMAL = 1, // 0.1 s
    MINI_FORM_SHOW_SPEED_SLOW = 2,   // 0.15 s
};

// The base of the mini-game screens: the score and state of a play, the pause and game-over panels
// with their advertising, the sound muted while paused, the game's nodes frozen while paused, the
// back key, and how a play ends (out of the mini-games after a win, back to the list otherwise).
//
// A game sets gameIndex in its constructor, builds its playfield in init, stores its pause button's
// world position in pauseButtonPoint, adds its moving nodes to the pause list, redraws its labels in
// refresh(), and restarts by calling MiniBaseLayer::restartGame() and replacing the running scene.
class MiniBaseLayer : public engine::Layer {
public:
    enum State { STATE_PLAYING = 0, STATE_PAUSED = 1, STATE_GAME_OVER = 2 };
    // The play stage the game-over panel sets.
    static constexpr int kPlayStageOver = 6;
    // The countdown before a play: a picture every kCountdownStep seconds (3, 2, 1, go).
    static constexpr int kCountdownSteps = 4;
    static constexpr float kCountdownStep = 0.6f;

    // Stops the node's actions, shrinks it to 0 and pops it in after `delay`.
    static void delayShowNode(engine::Node* node, float delay, MINI_FORM_SHOW_SPEED speed);
    static float showStep(MINI_FORM_SHOW_SPEED speed);

    virtual void showPausePanel();
    virtual void showGameOverPanel();
    virtual void resumeGame();
    virtual void restartGame();
    virtual void quitGame();
    // Redraws the game's score and time; nothing in the base.
    virtual void refresh();
    // Mutes both volumes (saving them) and freezes the game.
    virtual void pauseMiniGame();
    virtual void resumeMiniGame();

    void onEnter() override;
    void onExit() override;
    // Back: pause a running play, resume a paused one, quit a finished one.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    int getScore() const { return score; }
    void setScore(int tickets) { score = tickets; }
    int getState() const { return state; }
    int getGameIndex() const { return gameIndex; }
    int getPlayStage() const { return playStage; }
    // The table's target of this game: a play is won at that score or more.
    int getTargetScore() const;
    bool isWon() const { return score >= getTargetScore(); }
    engine::Widget* getPausePanel() const { return pausePanel; }
    engine::Widget* getGameOverPanel() const { return gameOverPanel; }

    // Nodes frozen and thawed with the layer; retained while listed.
    void addToPauseList(engine::Node* node);
    void removeFromPauseList(engine::Node* node);
    const std::vector<engine::Node*>& getPauseList() const { return pauseList; }

protected:
    MiniBaseLayer() = default;
    ~MiniBaseLayer() override;

    // Helpers the games share.
    // The game's layout at z-order 0 with the banner backdrop and the banner; the top panel
    // ("Panel_Top") at the top edge, its bar ("Img_Bar_Bg") as wide as the window, the pause button
    // ("Button_Pause") against the right edge opening the pause panel, its world position stored.
    // Returns the root (null, logged, when the file cannot be read).
    engine::Widget* loadGameLayout(const char* file);
    // The countdown picture of `step` (0 to 3: 3, 2, 1, go) over the window centre with its sound;
    // `music` starts looping with the first picture.
    void showCountdownPicture(int step, EFFECT_MUSIC music);
    // A ticket star from `from` (a point of this layer) to the ticket label: hidden for `hiddenFor`
    // seconds (the coin sound as it shows, when asked), a jump, a rest and a flight to the label;
    // the ticket counts on arrival unless the play has ended meanwhile.
    void flyTicket(const engine::Vec2& from, engine::Widget* coinLabel, float hiddenFor = 0.f,
                   bool coinSoundOnShow = false);
    // A widget's position in this layer's space.
    engine::Vec2 labelPoint(engine::Widget* label) const;
    // Touches of the layer (one by one, scene-graph priority) go to `began`.
    void listenForTaps(std::function<bool(engine::Touch*, engine::Event*)> began);

    float savedMusicVolume = 1.f;
    float savedEffectsVolume = 1.f;
    int score = 0;
    int state = STATE_PLAYING;
    bool audioMuted = false;
    int gameIndex = 0;
    bool panelOpen = false;
    // Shown panels live in the running scene, which owns them.
    engine::Widget* pausePanel = nullptr;
    engine::Widget* gameOverPanel = nullptr;
    std::vector<engine::Node*> pauseList;
    engine::Vec2 pauseButtonPoint;
    int playStage = 0;

private:
    void restoreVolumes();
    // The layer with its whole subtree and every listed node. Timers and actions only: the back key
    // must still reach a paused game.
    void freeze(bool frozen);
    // A panel layout over the whole window, centred; null (logged) when it cannot be read.
    engine::Widget* loadPanel(const char* file);
    static void openBoardForNativeAd(engine::Widget* panel, const char* file);
    static void addToRunningScene(engine::Widget* panel);

    MiniKeyboard _keyboard;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
};
