#pragma once

#include <functional>
#include <string>

#include "GUI/AlertHandler.h"
#include "GUI/UIManager.h"
#include "base/Vec2.h"
#include "core/EventKeyboard.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class Node;
class RenderTexture;
class Sequence;
class Widget;
} // namespace engine

// Base of every screen and pop-up panel. A form holds its window id's registry slot from
// construction to destruction, listens for the back key while it lives, and offers the short node
// effects the screens run on their buttons, panels and pictures.
//
// Forms are made only by UIFactory, which runs init and hands the form to the caller to attach.
class Form : public engine::Layer {
public:
    using Callback = std::function<void()>;

    ~Form() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // The back key on the home scene hands the exit prompt to the host.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // The render texture with the form's finished picture, for the photo screen; null here.
    virtual engine::RenderTexture* getPictureRender();

    WINDOW_ID getWindowId() const { return _windowId; }
    engine::Widget* getRootLayout() const { return _rootLayout; }

    // Message-box handler: yes goes to the home scene, anything else does nothing.
    void onHomeBtnCallBack(MBCLICK_TYPE result, void* data);

    // Node effects. Every one ignores a null node and, unless noted, first stops all the node's
    // actions. A callback set runs as the sequence's last step. Durations are seconds.

    // From (x, y) scale to (x, y) scale in 0.3 s, back-out.
    static void BulgeNode(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to,
                          const Callback& callback = nullptr);
    static void BulgeNode(engine::Node* node, float from, float to, const Callback& callback = nullptr);
    // From `startScale` to `endScale` in 0.4 s, back-in.
    static void BulgeNodeReverse(engine::Node* node, float endScale, float startScale,
                                 const Callback& callback = nullptr);
    // Up by `height` (exponential-in) and down again (bounce-out), `duration` each, after `delay`.
    static void JeteNode3(engine::Node* node, float height, float duration, bool repeat, float delay);
    // The same hop in scale: base -> peak -> base.
    static void JeteNode3Scale(engine::Node* node, float baseScale, float peakScale, float duration,
                               bool repeat, float delay);
    static void FadeInNode(engine::Node* node, bool fromTransparent, float duration);
    // The node stays visible at opacity 0.
    static void FadeOutNode(engine::Node* node, float duration, const Callback& callback = nullptr);
    // To `position` in 0.5 s after `delay`: back-in, exponential-out, back-out.
    static void MoveTo(engine::Node* node, const engine::Vec2& position, float delay);
    static void MoveTo2(engine::Node* node, const engine::Vec2& position, float delay);
    static void MoveTo3(engine::Node* node, const engine::Vec2& position, float delay);
    // Stops nothing: after `delay` jumps to `from`, then glides to `to` in 0.5 s (exponential-out).
    static void NodeIn(engine::Node* node, const engine::Vec2& from, const engine::Vec2& to, float delay);
    static void NodeOut(engine::Node* node, const engine::Vec2& to);
    // The press squash of the game's buttons; the callback (the button's real handler) runs 0.3 s
    // after the press.
    static void ButtonAction(engine::Node* node, const Callback& callback = nullptr);
    // A button's press: squashed while held, back to size when let go. True on letting go.
    static bool releasedAfterSquash(engine::Ref* sender, engine::Widget::TouchEventType type);
    // A full turn backwards while growing from 0 to 1, in 0.5 s.
    static void RotateScaleIn(engine::Node* node, const Callback& callback = nullptr);
    // Stops other actions only with `stopFirst`.
    static void PulseNode(engine::Node* node, float scaleA, float scaleB, float duration, bool repeat,
                          bool stopFirst);
    static void NodeElasticAppear(engine::Node* node, const Callback& callback = nullptr, float delay = 0.f);
    // Ends at scale 0, still visible.
    static void NodeElasticDisAppear(engine::Node* node, const Callback& callback = nullptr,
                                     float delay = 0.f);
    // 0.70 s springy pop from 0 to 1.
    static engine::Sequence* genBounceShowAction();
    // 0.38 s squash from 1 to 0.
    static engine::Sequence* genBounceDisappearAction();

protected:
    explicit Form(WINDOW_ID id);

    // Loads the form's layout, keeps its root and adds it to the form at `zOrder`. False (logged)
    // when the file cannot be read.
    bool loadRootLayout(const std::string& file, int zOrder);
    // A widget anywhere below `root` (the root layout when null); a missing one is logged and null.
    engine::Widget* seekWidget(const std::string& name, engine::Widget* root = nullptr) const;
    template <class T> T* seekWidget(const std::string& name, engine::Widget* root = nullptr) const
    {
        return dynamic_cast<T*>(seekWidget(name, root));
    }
    // The white strip behind the host's banner: window width x banner height at z-order 10.
    void addBannerStrip();

    engine::Widget* _rootLayout = nullptr;

private:
    // Names the form in logged lines: its layout file once loaded.
    std::string _layoutFile;
    const WINDOW_ID _windowId;
    engine::EventListenerKeyboard* _keyListener = nullptr;
};
