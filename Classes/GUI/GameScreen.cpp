/*
 * Works out which screen is showing, from the outside in: the director's scene stack, then
 * Morvel's current scene id, then the open forms. A pushed scene goes to miniGameScreen, which
 * judges by the children of the running scene. Nothing is stored between calls, so each answer
 * reflects the state at that moment.
 */
#include "GUI/GameScreen.h"

#include "App/Morvel.h"
#include "GUI/UIManager.h"
#include "MiniGame/MiniBaseLayer.h"
#include "MiniGame/MiniFindCatScene.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "core/Director.h"
#include "scene/Scene.h"

namespace {

bool isOpen(WINDOW_ID id)
{
    // Without a UI manager every form counts as closed.
    return UIManager::hasInstance() && UIManager::getInstance()->findForm(id) != nullptr;
}

// A pushed scene is one of the mini-games' screens; the games themselves are a layer in it.
GameScreen miniGameScreen(engine::Scene* running)
{
    if (running) {
        for (engine::Node* child : running->getChildren()) {
            auto* game = dynamic_cast<MiniBaseLayer*>(child);
            // The state is asked before the class: a child that is both a MiniBaseLayer in its
            // game-over state and a MiniHitMouseScene gives MiniGameOver, not HitMouse. The first
            // child that matches decides.
            if (game && game->getState() == MiniBaseLayer::STATE_GAME_OVER) return GameScreen::MiniGameOver;
            if (dynamic_cast<MiniHitMouseScene*>(child)) return GameScreen::HitMouse;
            if (dynamic_cast<MiniFindCatScene*>(child)) return GameScreen::FindCat;
            if (dynamic_cast<MiniFishingScene*>(child)) return GameScreen::Fishing;
        }
    }
    // Reached with no running scene, or with no child that matched above.
    return GameScreen::MiniGameList;
}

} // namespace

GameScreen currentGameScreen()
{
    if (!Morvel::hasInstance()) return GameScreen::None;
    engine::Director* director = engine::Director::getInstance();
    // Tested before the scene id, so a scene pushed over the treatment is not reported as
    // Treatment.
    if (director->getSceneStackSize() > 1) return miniGameScreen(director->getRunningScene());
    switch (Morvel::getInstance()->currentSceneId) {
    case SCENE_ID_LOGO:
        return GameScreen::Logo;
    case SCENE_ID_HOME:
        return GameScreen::Home;
    case SCENE_ID_SELECT:
        // Either form is enough for Reward; Selection is the answer only when both are closed.
        return isOpen(WINDOW_ID_GOODJOB) || isOpen(WINDOW_ID_UNLOCKROLE) ? GameScreen::Reward
                                                                         : GameScreen::Selection;
    case SCENE_ID_GAME:
        // The later screens open over the earlier ones, so they are asked for first.
        if (isOpen(WINDOW_ID_PHOTO)) return GameScreen::Photo;
        if (isOpen(WINDOW_ID_DRAW)) return GameScreen::Drawing;
        if (isOpen(WINDOW_ID_COMPLETE)) return GameScreen::Celebration;
        if (isOpen(WINDOW_ID_XUEXIAOBAN)) return GameScreen::ClotBoard;
        if (isOpen(WINDOW_ID_CHOOSEBOX) || isOpen(WINDOW_ID_CONGRATS)) return GameScreen::ChestLottery;
        // The fallback when none of the forms above is open. With drawing and photo both open, the
        // earlier test has already answered Photo.
        return GameScreen::Treatment;
    default:
        return GameScreen::None;
    }
}

const char* gameScreenName(GameScreen screen)
{
    // The switch has no default, so a compiler can warn when a new enumerator lacks a name. A
    // value outside the enum falls through to the empty string. The names are literals, so callers
    // keep the pointer without freeing it.
    switch (screen) {
    case GameScreen::None:
        return "no screen";
    case GameScreen::Logo:
        return "logo";
    case GameScreen::Home:
        return "home";
    case GameScreen::Selection:
        return "selection";
    case GameScreen::Reward:
        return "good job / unlock";
    case GameScreen::Treatment:
        return "treatment";
    case GameScreen::ClotBoard:
        return "clot board";
    case GameScreen::Celebration:
        return "celebration";
    case GameScreen::Drawing:
        return "drawing";
    case GameScreen::Photo:
        return "photo";
    case GameScreen::ChestLottery:
        return "chest lottery";
    case GameScreen::MiniGameList:
        return "mini-game list";
    case GameScreen::HitMouse:
        return "hit the mouse";
    case GameScreen::FindCat:
        return "find the cat";
    case GameScreen::Fishing:
        return "fishing";
    case GameScreen::MiniGameOver:
        return "mini-game over";
    }
    return "";
}
