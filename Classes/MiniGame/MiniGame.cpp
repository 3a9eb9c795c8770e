/*
 * Builds the list screen of the mini-games and links the way in to the way out. loadMiniGame hands
 * the caller a loading scene, init lays out the list, and fillRows clones the layout's row
 * template into a grid of pictures, each carrying its game index as its tag. A tap hands that tag
 * to MiniGamePreview and replaces the scene, while the close button leaves through MiniGTools. The
 * stored flag under kHasRunKey connects these steps: the reset clears it, the preview's start
 * button sets it, and closing reads it.
 */
#include "MiniGame/MiniGame.h"

#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGamePreview.h"
#include "MiniGame/MiniGameTable.h"
#include "MiniGame/MiniLoadingLayer.h"
#include "core/Director.h"
#include "core/SettingsStore.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"

namespace {

const char* const kLayoutFile = "Minigames/Mini_UI_List.json";
constexpr int kRowCount = 3;
constexpr int kItemsPerRow = 3;
// Item centres as fractions of the window width: a window 1000 points wide puts them at 200, 500
// and 800.
const float kItemX[kItemsPerRow] = {0.2f, 0.5f, 0.8f};

} // namespace

engine::Scene* MiniGame::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (MiniGame* layer = MiniGame::create()) scene->addChild(layer);
    return scene;
}

engine::Scene* MiniGame::loadMiniGame(bool reset)
{
    if (reset) {
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        // Closing the list reads this flag to choose its result, so a true left over from an
        // earlier visit would count as a game started in this one.
        store->setBoolForKey(kHasRunKey, false);
        store->flush();
    }
    // Ready by the time a game starts: the loading screen and the list take a few seconds.
    MiniGTools::getInstance()->decodeAllEffectsAhead();
    return MiniLoadingLayer::createScene();
}

bool MiniGame::init()
{
    if (!engine::Layer::init()) return false;

    float topHeight = 0.f;
    engine::Widget* root = MiniAreaLayout::buildMenuScreen(
        this, kLayoutFile, "Button_Close",
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) {
            onQuitMiniGameClick(sender, type);
        },
        topHeight);
    if (engine::Widget* coins = MiniAreaLayout::seek(root, "Image_CoinBg", kLayoutFile))
        coins->setVisible(false);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Widget* list = MiniAreaLayout::seek(root, "ListView_Items", kLayoutFile)) {
        // The list gets the height that remains under the top area, so this has to follow
        // buildMenuScreen, which receives topHeight as 0 and fills it in.
        list->setContentSize(engine::Size(win.width, win.height - topHeight));
        fillRows(list);
    }

    MiniGTools::getInstance()->showNormalPopAd();
    MiniGTools::getInstance()->showBannerAd();
    return true;
}

void MiniGame::fillRows(engine::Widget* widget)
{
    auto* list = dynamic_cast<engine::ListView*>(widget);
    engine::Widget* row = MiniAreaLayout::seek(widget, "Panel_Row", kLayoutFile);
    if (!list || !row) return;

    // The template leaves the list; its clones take its place.
    row->retain();
    // The retain keeps the template alive after the list drops it, because the loop below still
    // clones it; the release after the loop balances the retain.
    const int templateIndex = list->getIndex(row);
    if (templateIndex >= 0) list->removeItem(static_cast<size_t>(templateIndex));

    const float width = engine::Director::getInstance()->getWinSize().width;
    for (int r = 0; r < kRowCount; ++r) {
        engine::Widget* clone = row->clone();
        if (!clone) continue;
        // The row's background spans the list, as its items do.
        clone->setContentSize(engine::Size(width, clone->getContentSize().height));
        list->pushBackCustomItem(clone);
        for (int i = 0; i < kItemsPerRow; ++i) {
            engine::Widget* item = MiniAreaLayout::seek(clone, "Item_" + std::to_string(i + 1), kLayoutFile);
            if (!item) continue;
            // Row 0 gives the indices 0 to 2, row 1 gives 3 to 5 and row 2 gives 6 to 8. With
            // three games, everything from 3 up skips find, which asserts on an index outside the
            // table, and loses its item; the cloned row itself stays in the list.
            const int index = kItemsPerRow * r + i;
            const MiniGameInfo* game =
                index < MiniGameTable::kGameCount ? MiniGameTable::find(index) : nullptr;
            if (!game) {
                item->removeFromParent();
                continue;
            }
            if (auto* image = dynamic_cast<engine::ImageView*>(item))
                image->loadTexture(game->listPicture, engine::Widget::TextureSource::FILE);
            item->setPositionX(kItemX[i] * width);
            // The tag is the only link from the picture to its game: onListItemClick reads the
            // index back from it.
            item->setTag(index);
            item->setTouchEnabled(true);
            item->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
                onListItemClick(sender, type);
            });
        }
    }
    row->release();
}

void MiniGame::onEnter()
{
    engine::Layer::onEnter();
    _keyboard.enable(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
}

void MiniGame::onExit()
{
    _keyboard.disable();
    engine::Layer::onExit();
}

void MiniGame::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*)
{
}

// A press enlarges the item and every other event puts it back to 1, so no path leaves it
// enlarged. A move takes the enlargement away but does not call off the tap: ENDED still opens the
// preview.
void MiniGame::onListItemClick(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    auto* item = dynamic_cast<engine::Widget*>(sender);
    if (!item) return;
    switch (type) {
    case engine::Widget::TouchEventType::BEGAN:
        item->setScale(1.1f);
        break;
    case engine::Widget::TouchEventType::MOVED:
    case engine::Widget::TouchEventType::CANCELED:
        item->setScale(1.f);
        break;
    case engine::Widget::TouchEventType::ENDED:
        MiniGTools::getInstance()->playEffect(EFFECT_MUSIC_BUTTON);
        item->setScale(1.f);
        // Replacing keeps the scene stack as deep as the caller's push left it, so the single pop
        // on leaving gets back to the caller's scene.
        if (engine::Scene* preview = MiniGamePreview::createScene(item->getTag()))
            engine::Director::getInstance()->replaceScene(preview);
        break;
    }
}

void MiniGame::onQuitMiniGameClick(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (type != engine::Widget::TouchEventType::ENDED) return;
    MiniGTools* tools = MiniGTools::getInstance();
    tools->playEffect(EFFECT_MUSIC_BUTTON);
    _keyboard.disable();
    // A second quick tap would run the exit again and pop another scene; the button is dead for
    // the half second in which that could happen.
    tools->delayEnableWidget(dynamic_cast<engine::Widget*>(sender));
    const bool played = engine::SettingsStore::getInstance()->getBoolForKey(kHasRunKey, false);
    tools->returnGameMainScene(played ? 0 : 2);
}
