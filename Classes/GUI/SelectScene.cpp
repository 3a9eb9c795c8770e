#include "GUI/SelectScene.h"

bool SelectScene::init()
{
    return engine::Scene::init();
}
