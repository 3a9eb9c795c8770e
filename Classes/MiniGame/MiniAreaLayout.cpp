/*
 * Fits the pieces of a mini-game screen to the window and manages a layer's key listener. The
 * placing helpers accept null widgets, so buildMenuScreen can pass lookup results straight to them
 * without checking each one. MiniKeyboard keeps one retained listener, and holding it is what
 * counts as being enabled.
 */
#include "MiniGame/MiniAreaLayout.h"

#include "App/KeshJni.h"
#include "GUI/ScreenParts.h"
#include "GUI/WidgetFinder.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerKeyboard.h"
#include "scene/ColorLayer.h"
#include "ui/Widget.h"

namespace {

engine::Size window()
{
    return engine::Director::getInstance()->getWinSize();
}

} // namespace

void MiniAreaLayout::addBannerBackdrop(engine::Node* layer)
{
    if (!layer) return;
    // The height is read once, so the strip does not follow a later change of the banner.
    const float height = static_cast<float>(KeshJni::getInstance()->GetBannerHeight());
    layer->addChild(engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), window().width, height),
                    10);
}

void MiniAreaLayout::fillWindow(engine::Widget* background)
{
    if (!background) return;
    const engine::Size size = background->getContentSize();
    // With the anchor in the corner, the scale grows the picture up and to the right from (0, 0).
    // Each axis has its own factor: 640 x 960 in a 1280 x 1440 window is scaled by 2 and 1.5.
    background->setAnchorPoint(engine::Vec2(0.f, 0.f));
    background->setPosition(0.f, 0.f);
    if (size.width > 0.f && size.height > 0.f)
        background->setScale(window().width / size.width, window().height / size.height);
}

void MiniAreaLayout::stretchToWidth(engine::Widget* widget, float width)
{
    // The scale is computed from the unscaled width, so repeated calls do not add up: 300 to 450
    // gives 1.5 each time.
    if (widget && widget->getContentSize().width > 0.f)
        widget->setScaleX(width / widget->getContentSize().width);
}

float MiniAreaLayout::placeTopBar(engine::Widget* topBar)
{
    if (!topBar) return 0.f;
    // The custom size is read before setContentSize below, so the result does not depend on that
    // call.
    const float height = topBar->getCustomSize().height;
    topBar->setPositionY(window().height - topBar->getContentSize().height);
    // Its picture spans the window, whatever its width.
    topBar->setContentSize(engine::Size(window().width, topBar->getContentSize().height));
    return height;
}

void MiniAreaLayout::placeRightButton(engine::Widget* button)
{
    if (!button) return;
    // Half the width is taken off because the position is the button's centre: a 60 wide button in
    // a 640 window goes to x = 600 and ends at 630.
    button->setPositionX(window().width - button->getContentSize().width / 2.f - 10.f);
}

void MiniAreaLayout::placeBar(engine::Widget* bar)
{
    if (!bar) return;
    const engine::Size size = bar->getContentSize();
    bar->setPosition(0.f, window().height - size.height);
    if (size.width > 0.f) bar->setScaleX(window().width / size.width);
}

void MiniAreaLayout::coverWindow(engine::Widget* root)
{
    ScreenParts::coverWindow(root);
}

engine::Widget* MiniAreaLayout::buildMenuScreen(engine::Node* layer, const std::string& file,
                                                const std::string& buttonName,
                                                engine::Widget::TouchEventCallback onButton, float& topHeight)
{
    engine::Widget* root = load(file);
    // A null root is not attached, but the backdrop and banner still appear; the lookups below
    // then give null and topHeight becomes 0.
    if (root) layer->addChild(root);
    addBannerBackdrop(layer);
    KeshJni::getInstance()->showBannerAD();

    fillWindow(seek(root, "Image_Bg", file));
    topHeight = placeTopBar(seek(root, "Panel_Top", file));
    if (engine::Widget* button = seek(root, buttonName, file)) {
        placeRightButton(button);
        button->addTouchEventListener(std::move(onButton));
    }
    placeBar(seek(root, "Image_Bar", file));
    return root;
}

engine::Widget* MiniAreaLayout::load(const std::string& file)
{
    return WidgetFinder::load(file, file.c_str());
}

engine::Widget* MiniAreaLayout::seek(engine::Widget* root, const std::string& name, const std::string& file)
{
    return WidgetFinder::find(root, name, file.c_str());
}

MiniKeyboard::~MiniKeyboard()
{
    // The owner is going: its listeners leave the dispatcher with it.
    if (_listener) _listener->release();
}

void MiniKeyboard::enable(engine::Node* owner, Handler onReleased)
{
    // A second call keeps the first handler and owner; disable must come first to change them.
    if (_listener || !owner) return;
    _listener = engine::EventListenerKeyboard::create();
    // Our own reference keeps the pointer usable in disable, whatever the dispatcher has done with
    // the listener.
    _listener->retain();
    _listener->onKeyReleased = std::move(onReleased);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener,
                                                                                                  owner);
}

void MiniKeyboard::disable()
{
    if (!_listener) return;
    engine::EventListenerKeyboard* listener = _listener;
    // Cleared before the removal, so isEnabled is already false and a repeated disable returns at
    // once.
    _listener = nullptr;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
}
