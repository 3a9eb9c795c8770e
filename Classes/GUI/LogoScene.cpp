#include "GUI/LogoScene.h"

#include "GUI/LogoForm.h"
#include "GUI/UIFactory.h"

bool LogoScene::init()
{
    if (!engine::Scene::init()) return false;
    // The logo is shown once per launch, so the factory never refuses here; a form whose init
    // failed leaves an empty scene rather than no scene at all.
    if (LogoForm* form = UIFactory::getInstance()->showLogoForm()) addChild(form, 0);
    return true;
}
