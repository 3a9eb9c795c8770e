#pragma once

#include "GUI/AlertHandler.h"
#include "GUI/BaseControl.h"
#include "base/Vec2.h"

namespace engine {
class Button;
}

// The fold-out menu of the treatment and drawing screens. Closed it shows the open button; opened,
// home, sound, camera, more and (when its screen shows it) next slide out of it. The right and left
// arrows serve the treatment screen as its own next and back buttons. The menu also owns the white
// strip under the banner advertisement.
class MenuControl : public BaseControl {
public:
    ENGINE_CREATE_FUNC(MenuControl)
    bool init() override;

    // The argument is not used.
    void MenuOpen(float unused);
    void MenuClose(float duration);
    void MenuOpenCallback();
    void MenuCloseCallback();

    void setNextBtnVisible(bool visible);
    void setRightBtnVisible(bool visible);
    void setLeftBtnVisible(bool visible);

    void onOpenButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onCloseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onHomeButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onMusicOffButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onMusicOnButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onRateButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onCameraButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onNextButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onRightButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onLeftButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onDevButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);

    // The home question's answer: yes goes home.
    void onHomeBtnCallBack(MBCLICK_TYPE result, void* data);
    // The end of the camera flash.
    void onCameraCallback();

    bool isIdle() const { return _idle; }

    // The menu's own effects: none of them stops what the node is running.
    // To `position` in `duration` s, back-in.
    static void MoveTo(engine::Node* node, const engine::Vec2& position, float duration);
    // After `delay`, to `position` in 0.5 s, exponential-out.
    static void MoveTo2(engine::Node* node, const engine::Vec2& position, float delay);
    // After `delay`, to `position` in 0.5 s, back-out.
    static void MoveTo3(engine::Node* node, const engine::Vec2& position, float delay);
    // Up to 1.1 in 0.6 s (exponential-in) and back to 1 in 0.6 s (exponential-out).
    static void PulseNode(engine::Node* node);
    // The menu's press squash: (1.2, 0.8), (0.8, 1.2), (1, 1), 0.1 s each.
    static void ButtonAction(engine::Node* node);

protected:
    MenuControl() = default;
    ~MenuControl() override = default;

private:
    using Handler = void (MenuControl::*)(engine::Ref*, engine::Widget::TouchEventType);
    engine::Button* button(const char* name, Handler handler);
    // The player's current sound choice shown by the two sound buttons.
    void showSoundButtons(bool soundOn);

    engine::Widget* _layout = nullptr;
    engine::Button* _open = nullptr;
    engine::Button* _close = nullptr;
    engine::Button* _soundOff = nullptr;
    engine::Button* _soundOn = nullptr;
    engine::Button* _home = nullptr;
    engine::Button* _more = nullptr;
    engine::Button* _camera = nullptr;
    engine::Button* _next = nullptr;
    engine::Button* _right = nullptr;
    engine::Button* _left = nullptr;
    engine::Button* _dev = nullptr;
    bool _idle = true;
    // Where the open button sits (scaled) and its size: everything folds into it.
    engine::Vec2 _openPos;
    float _w = 0.f;
    float _h = 0.f;
};
