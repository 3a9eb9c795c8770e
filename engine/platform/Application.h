#pragma once

namespace engine {

// The game's side of the platform's life cycle. The platform glue creates one application object
// through the game's library entry, keeps it here and calls the hooks in this order: context
// attributes, launch finished, then background/foreground as the app is hidden and shown, and
// finally destroys it.
class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application() = default;

    // Before the GL view is created: ask for the context attributes the game needs.
    virtual void initGLContextAttributes() {}
    // The platform has finished launching; false ends the app.
    virtual bool onLaunchFinished() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}

    // The process-wide application object, or null.
    static Application* getInstance() { return s_instance; }
    // Stores `app`, destroying the one stored before.
    static void setInstance(Application* app)
    {
        Application* old = s_instance;
        s_instance = app;
        if (old != app) delete old;
    }
    static void destroyInstance() { setInstance(nullptr); }

protected:
    Application() = default;

private:
    static inline Application* s_instance = nullptr;
};

} // namespace engine
