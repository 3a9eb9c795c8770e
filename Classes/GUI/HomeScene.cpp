#include "GUI/HomeScene.h"

#include "GUI/HomeForm.h"
#include "GUI/UIFactory.h"

bool HomeScene::init()
{
    if (!engine::Scene::init()) return false;
    // Null while another home form still exists (the old scene is released a frame later).
    if (HomeForm* form = UIFactory::getInstance()->showHomeForm()) addChild(form, 0);
    return true;
}
