#pragma once

#include "Util/Singleton.h"

namespace engine {
class Scene;
}

// The four scenes of the game's flow.
enum ESceneID : int {
    SCENE_ID_NONE = 0,
    SCENE_ID_LOGO = 1,
    SCENE_ID_HOME = 2,
    SCENE_ID_SELECT = 3,
    SCENE_ID_GAME = 4,
};

// The game controller: the one-time start, the scene switches, and the teardown of the game's
// managers and the engine's shared services.
class Morvel : public kesh::Singleton<Morvel, kesh::SingletonBase> {
    friend class kesh::Singleton<Morvel, kesh::SingletonBase>;

public:
    // Search paths, first-run settings, then the logo scene.
    void onGameInit();
    // Starts the logo scene unless it is current.
    void onStartGame();
    // Switches to scene `id` at once; the current scene and unknown ids change nothing on screen.
    void onStatusChanged(ESceneID id);
    // Before a mini-game opened from the treatment or drawing screen: hides the host's advertising and
    // has the toolkit restart the in-game music, a frame after the player leaves the mini-games.
    void SetResultCallback_None();
    // Before a mini-game opened from the mini-game list: a won game (result 1) then opens the chest
    // lottery, any other result the list again, a frame after the player leaves; the in-game music
    // restarts either way.
    void SetResultCallback();

    // Fills the mini-game toolkit's hooks with the game's sound switch and the host's advertising
    // (part of onGameInit; tests that skip the launch call it themselves).
    void installMiniGameServices();

    ESceneID currentSceneId = SCENE_ID_NONE;
    // The running scene of the flow, which forms attach themselves to; owned by the director.
    engine::Scene* currentScene = nullptr;

private:
    Morvel();
    ~Morvel() override;

    void startLogoScene();
    void show(engine::Scene* scene);
    void setMiniGameReturn(bool showReward);
    static void showMiniGameReward(int result);
};
