#pragma once

#include "platform/Application.h"

// The game's application object: the launch hooks the platform calls.
class GameApplication : public engine::Application {
public:
    // The library's entry from the platform glue: logs, creates the application object and stores
    // it as the process-wide one (destroying any stored before). Returns it.
    static GameApplication* onLibraryInit();

    GameApplication();
    ~GameApplication() override;

    // Red, green, blue and alpha 8, depth 24, stencil 8, no multisampling.
    void initGLContextAttributes() override;
    // Creates a view when the platform has none, fixes the design resolution from the frame, then
    // starts the controller.
    bool onLaunchFinished() override;
    // Only drawing stops and restarts; music and timers are left alone.
    void onEnterBackground() override;
    void onEnterForeground() override;
};
