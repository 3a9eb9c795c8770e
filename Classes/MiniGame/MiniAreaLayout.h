#pragma once

#include <functional>
#include <string>

#include "core/EventKeyboard.h"
#include "ui/Widget.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class Node;
class Widget;
} // namespace engine

// The layout steps the mini-game screens share, for layouts authored at 640 x 960 and shown on any
// window size. Missing widgets are logged by the lookups and skipped here.
class MiniAreaLayout {
public:
    // The white strip behind the host's banner: window width x banner height at z-order 10.
    static void addBannerBackdrop(engine::Node* layer);
    // Anchored at the bottom-left corner and stretched over the whole window.
    static void fillWindow(engine::Widget* background);
    // Moved to the top edge and as wide as the window; returns its height (0 without the widget).
    static float placeTopBar(engine::Widget* topBar);
    // Against the right edge, 10 points in.
    static void placeRightButton(engine::Widget* button);
    // Stretched horizontally to `width` (nothing for a widget without width).
    static void stretchToWidth(engine::Widget* widget, float width);
    // The thin bar under the top bar, stretched to the window width.
    static void placeBar(engine::Widget* bar);
    // A panel layout's root stretched to the window, so its dim and its touch cover everything (as
    // the game's own pop-ups do: ScreenParts::coverWindow).
    static void coverWindow(engine::Widget* root);

    // The list's and the preview's screen: `file` loaded into `layer`, the banner backdrop and the
    // banner, the background, the top bar, its right-hand button `buttonName` (its touches to
    // `onButton`) and the bar. Returns the root (null, logged, without the file) and the top bar's
    // height in `topHeight`.
    static engine::Widget* buildMenuScreen(engine::Node* layer, const std::string& file,
                                           const std::string& buttonName,
                                           engine::Widget::TouchEventCallback onButton, float& topHeight);

    // A mini-game layout file; null (logged) when it cannot be read.
    static engine::Widget* load(const std::string& file);
    // A widget of a mini-game layout; null (logged, naming the file) when it is missing.
    static engine::Widget* seek(engine::Widget* root, const std::string& name, const std::string& file);
};

// The keyboard of a mini-game layer: on while the layer is on stage, or until turned off.
class MiniKeyboard {
public:
    using Handler = std::function<void(engine::EventKeyboard::KeyCode, engine::Event*)>;

    MiniKeyboard() = default;
    ~MiniKeyboard();
    MiniKeyboard(const MiniKeyboard&) = delete;
    MiniKeyboard& operator=(const MiniKeyboard&) = delete;

    // Key releases go to `onReleased` while `owner` is on stage; enabling again changes nothing.
    void enable(engine::Node* owner, Handler onReleased);
    void disable();
    bool isEnabled() const { return _listener != nullptr; }

private:
    engine::EventListenerKeyboard* _listener = nullptr;
};
