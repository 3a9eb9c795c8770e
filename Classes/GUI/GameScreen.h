#pragma once

// What the player is looking at, finer than the game's four scenes: the treatment scene holds the
// clot board, the drawing and photo screens and the celebration as forms, the selection the reward
// screens, and the mini-games run in scenes pushed over either. For measuring what each screen costs.
enum class GameScreen : int {
    None = 0,
    Logo,
    Home,
    Selection,
    Reward, // the good job and the unlock panel over the selection
    Treatment,
    ClotBoard,
    Celebration,
    Drawing,
    Photo,
    ChestLottery,
    MiniGameList, // the mini-games' loading, list and preview screens
    HitMouse,
    FindCat,
    Fishing,
    MiniGameOver, // a mini-game's game-over panel
};

// The screen on show now (None before the logo and after the teardown).
GameScreen currentGameScreen();
// A short name for people reading figures ("selection", "hit the mouse").
const char* gameScreenName(GameScreen screen);
