/*
 * Connects the platform's launch and pause hooks to the engine and the game controller.
 * onLibraryInit installs the application object; onLaunchFinished settles the view, then the
 * design size, and only then starts Morvel, whose first scene is created at once and needs that
 * size to be final.
 */
#include "App/GameApplication.h"

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "base/Log.h"
#include "core/Director.h"
#include "platform/GLView.h"
#include "platform/NullGLView.h"

GameApplication* GameApplication::onLibraryInit()
{
    engine::Log::write(engine::LogLevel::Debug, "GameApplication: native library initialised");
    auto* app = new GameApplication();
    engine::Application::setInstance(app);
    return app;
}

GameApplication::GameApplication() = default;

GameApplication::~GameApplication()
{
    // ~Morvel also destroys the director and the engine's shared services, so pointers to them
    // must not be used after this.
    Morvel::destroyInstance();
}

void GameApplication::initGLContextAttributes()
{
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::onLaunchFinished()
{
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getGLView();
    if (!view) {
        // The device and the desktop glue hand over a view before launch; a bare run gets a
        // display-less one of the reference size.
        view = engine::NullGLView::create(DESIGN_W, DESIGN_H);
        director->setGLView(view);
    }
    director->setAnimationInterval(static_cast<double>(1.0f / 60.0f));

    const engine::Size frame = view->getFrameSize();
    computeDesignResolution(frame.width, frame.height);
    // The design size has the proportions of a frame with area, so ShowAll leaves no borders: 768
    // x 1024 over 720 x 960 scales both axes by about 1.067.
    view->setDesignResolutionSize(DESIGN_W, DESIGN_H, engine::ResolutionPolicy::ShowAll);

    Morvel::getInstance()->onGameInit();
    return true;
}

void GameApplication::onEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
}

void GameApplication::onEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
}
