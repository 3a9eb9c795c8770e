#include "GUI/LogoScene.h"

bool LogoScene::init()
{
    return engine::Scene::init();
}
