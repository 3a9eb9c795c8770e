#include "GUI/HomeScene.h"

bool HomeScene::init()
{
    return engine::Scene::init();
}
