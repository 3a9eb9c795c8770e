/*
 * Shows one game's preview and turns its start button into a running game. createScene stores the
 * game index in the new layer before the layer enters the stage, and the first onEnter builds the
 * screen from that index. The start button uses the same index to create the game layer, loads the
 * effects, records that a game was started and replaces the preview with the game's scene.
 */
#include "MiniGame/MiniGamePreview.h"

#include "GUI/ScreenSheets.h"
#include "MiniGame/MiniFindCatScene.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniGameTable.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/SettingsStore.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

namespace {

const char* const kLayoutFile = "Minigames/Mini_UI_Select.json";

void showPicture(engine::Widget* widget, const char* file)
{
    if (auto* image = dynamic_cast<engine::ImageView*>(widget))
        image->loadTexture(file, engine::Widget::TextureSource::FILE);
}

} // namespace

engine::Scene* MiniGamePreview::createScene(int gameIndex)
{
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MiniGamePreview* layer = MiniGamePreview::create()) {
        layer->setGameIndex(gameIndex);
        scene->addChild(layer);
    }
    return scene;
}

// The case numbers must agree with the row order of MiniGameTable: index 1 is FindCat here and
// there. A game added to the table needs its case here, or its start button does nothing.
MiniBaseLayer* MiniGamePreview::createGameLayer(int gameIndex)
{
    switch (gameIndex) {
    case 0:
        return MiniHitMouseScene::create();
    case 1:
        return MiniFindCatScene::create();
    case 2:
        return MiniFishingScene::create();
    default:
        return nullptr;
    }
}

void MiniGamePreview::onEnter()
{
    engine::Layer::onEnter();
    _keyboard.enable(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
    // A layer can enter the stage more than once, for instance when a scene pushed above it is
    // popped; the flag keeps a second entry from adding the whole screen again.
    if (_built) return;
    _built = true;
    build();
}

void MiniGamePreview::onExit()
{
    _keyboard.disable();
    engine::Layer::onExit();
}

// Runs from onEnter and not from init, because create calls init before createScene can set
// _gameIndex, and the pictures would be those of game 0.
void MiniGamePreview::build()
{
    // From here to the play's end nothing draws the treatment's sheets.
    ScreenSheets::enterMiniGame(this);
    float topHeight = 0.f;
    engine::Widget* root = MiniAreaLayout::buildMenuScreen(
        this, kLayoutFile, "Button_Start",
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onStartGameClick(sender, type); },
        topHeight);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Centres the picture in the area under the top: with a window 1000 high and a topHeight of
    // 200, y is 500 - 100 = 400, the middle of 0 to 800.
    if (engine::Widget* preview = MiniAreaLayout::seek(root, "Image_Preview", kLayoutFile))
        preview->setPosition(win.width / 2.f, win.height / 2.f - topHeight / 2.f);

    if (const MiniGameInfo* game = MiniGameTable::find(_gameIndex)) {
        showPicture(MiniAreaLayout::seek(root, "Image_Game", kLayoutFile), game->previewPicture);
        showPicture(MiniAreaLayout::seek(root, "Image_Name_Title", kLayoutFile), game->titlePicture);
    }
}

void MiniGamePreview::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*)
{
}

void MiniGamePreview::onStartGameClick(engine::Ref*, engine::Widget::TouchEventType type)
{
    if (type != engine::Widget::TouchEventType::ENDED) return;
    MiniGTools* tools = MiniGTools::getInstance();
    tools->playEffect(EFFECT_MUSIC_BUTTON);

    // Created first, so that an unknown index or a failed init ends here with the preview still on
    // screen and kHasRunKey unchanged.
    MiniBaseLayer* game = createGameLayer(_gameIndex);
    if (!game) return;

    tools->preloadAllEffect();
    // From here on the visit counts as played, and the list's close button reports 0 instead of 2.
    engine::SettingsStore::getInstance()->setBoolForKey(MiniGame::kHasRunKey, true);

    engine::Scene* scene = engine::Scene::create();
    if (!scene) return;
    scene->addChild(game);
    engine::Director::getInstance()->replaceScene(scene);
}
