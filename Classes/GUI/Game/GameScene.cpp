#include "GUI/Game/GameScene.h"

bool GameScene::init()
{
    return engine::Scene::init();
}
