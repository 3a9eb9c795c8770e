#pragma once

#include <functional>

#include "base/Rect.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

// Owns the scene stack and runs frames: input, scheduler (which steps the actions), the pending
// scene switch, the scene visit and render, and the autorelease pool drain.
class Director {
public:
    static Director* getInstance();
    // Tears the director down (scenes, caches of the frame); the next getInstance makes a new one.
    static void destroyInstance();

    void setGLView(GLView* view);
    GLView* getGLView() const;

    // Design-resolution size (what the game lays out in) and the part of it that is on screen.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const;

    void runWithScene(Scene* scene);
    // The switch happens at the start of the next frame, as on the device.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const;
    size_t getSceneStackSize() const;

    // One frame of `dt` seconds; headless runs and tests call it with a fixed step.
    void stepFrame(float dt);
    // Draws the running scene and the overlay as they stand, without advancing time or input: for a
    // platform that shows something over a frozen game (animation stopped).
    void drawFrame();

    // A node drawn over every scene, after it (the desktop host's stand-ins for advertisements). It
    // is entered while set, so its timers and actions run; null removes it.
    void setOverlayNode(Node* node);
    Node* getOverlayNode() const;
    // Draws `node` once, unseen, at the first frame drawn after `delay` seconds of frames: into that
    // frame's own target before it is cleared, so nothing of it shows, and outside the frame's
    // counts. For the work a GL driver does the first time it draws with a state (llvmpipe builds
    // code for it on this thread): a screen's states met under a quiet frame ahead of it cost its
    // first frame nothing. The node is not entered (its timers and actions do not run); it is
    // retained until drawn. At most one is drawn a frame, in the order they were queued.
    void queueWarmUp(Node* node, float delay = 0.f);
    // Queued and not drawn yet.
    size_t getWarmUpCount() const;
    // One frame timed by the wall clock (window builds).
    void mainLoop();

    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    void pause();
    void resume();
    bool isPaused() const;
    // Ends the game at the next frame.
    void end();
    bool isEnded() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;
    Renderer* getRenderer() const;

    // Thread-safe: queues `fn` to run on the main thread at the start of the next frame.
    void runOnMainThread(std::function<void()> fn);

    unsigned getTotalFrames() const;
    float getDeltaTime() const;

private:
    Director();
    ~Director();
    struct Impl;
    Impl* _impl;
};

} // namespace engine
