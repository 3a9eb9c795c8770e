#include "GUI/SelectScene.h"

#include "GUI/SelectForm.h"
#include "GUI/UIFactory.h"

bool SelectScene::init()
{
    if (!engine::Scene::init()) return false;
    // Null while another selection form still exists (the old scene is released a frame later).
    if (SelectForm* form = UIFactory::getInstance()->showSelectForm()) addChild(form, 0);
    return true;
}
