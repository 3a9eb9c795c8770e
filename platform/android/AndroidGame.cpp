#include "AndroidGame.h"

#include <algorithm>
#include <chrono>

#include "AndroidGLView.h"
#include "App/GameApplication.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EventAcceleration.h"
#include "core/EventDispatcher.h"
#include "core/EventKeyboard.h"
#include "core/FileUtils.h"
#include "core/SettingsStore.h"
#include "scene/RenderTexture.h"

namespace android_glue {
namespace {

// The longest step one frame takes, so time after a stall does not jump.
constexpr int64_t kMaxFrameNanos = 250'000'000;
// The sensor's standard gravity; the engine's accelerations are in g.
constexpr double kStandardGravity = 9.80665;

int64_t nowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

engine::Director* director()
{
    return engine::Director::getInstance();
}

} // namespace

AndroidGame& AndroidGame::instance()
{
    static AndroidGame game;
    return game;
}

bool AndroidGame::onGLThread() const
{
    return std::this_thread::get_id() == _glThread;
}

template <class Fn> void AndroidGame::onGameThread(Fn fn)
{
    if (!isRunning()) return;
    if (onGLThread()) {
        fn();
    } else {
        director()->runOnMainThread(fn);
    }
}

bool AndroidGame::start(int width, int height, const std::string& assetsDir, const std::string& writableDir)
{
    if (isRunning()) {
        // A host that calls start for every surface: a new context, perhaps of a new size.
        if (!onGLThread()) {
            ENGINE_LOG_ERROR("AndroidGame: start from a thread that is not the GL thread");
            return false;
        }
        surfaceCreated();
        surfaceChanged(width, height);
        return true;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (assetsDir.empty() || !files->isDirectoryExist(assetsDir)) {
        ENGINE_LOG_ERROR("AndroidGame: no asset pack at \"%s\"", assetsDir.c_str());
        return false;
    }
    AndroidGLView* view = AndroidGLView::create(width, height);
    if (!view) return false;
    _glThread = std::this_thread::get_id();
    // The game appends relative search paths ("UI", "Config", "Picture"); they resolve under the pack.
    files->setDefaultResourceRootPath(assetsDir);
    files->setSearchPaths({files->getDefaultResourceRootPath()});
    if (!writableDir.empty()) files->setWritablePath(writableDir);
    engine::AudioEngine::setPreferredBackend(engine::AudioBackendKind::Automatic);

    // The launch order the game expects: library entry, context attributes, the view, launch finished.
    GameApplication* app = GameApplication::onLibraryInit();
    app->initGLContextAttributes();
    if (!view->contextCreated()) {
        engine::Application::destroyInstance();
        return false;
    }
    director()->setGLView(view);
    _view = view;
    _view->retain();
    _paused = false;
    _keptContents = false;
    _clockStarted = false;
    if (!app->onLaunchFinished()) {
        ENGINE_LOG_ERROR("AndroidGame: the game refused to launch");
        shutDown();
        return false;
    }
    ENGINE_LOG("AndroidGame: started on a %dx%d surface", width, height);
    return true;
}

void AndroidGame::surfaceCreated()
{
    if (!isRunning()) return; // the first surface starts the game once its size is known
    if (!onGLThread()) {
        ENGINE_LOG_ERROR("AndroidGame: a new surface reported from a thread that is not the GL thread");
        return;
    }
    _view->contextLost();
    if (_view->contextCreated()) ENGINE_LOG("AndroidGame: GL objects are made again in a new context");
    _keptContents = false;
}

void AndroidGame::surfaceChanged(int width, int height)
{
    if (!isRunning() || width <= 0 || height <= 0) return;
    const engine::Size& frame = _view->getFrameSize();
    if (int(frame.width) == width && int(frame.height) == height) return;
    const engine::Size design = _view->getDesignResolutionSize();
    _view->setFrameSize(float(width), float(height));
    // The game chose its design size at launch; the viewport follows the new surface.
    _view->setDesignResolutionSize(design.width, design.height, _view->getResolutionPolicy());
}

void AndroidGame::releaseGLContext()
{
    if (!isRunning() || !onGLThread()) return;
    if (_view->isOpenGLReady() && !_view->currentContextChanged()) engine::RenderTexture::keepContentsOfAll();
    _view->contextLost();
    _keptContents = false;
}

void AndroidGame::drawFrame()
{
    if (!isRunning()) return;
    if (!onGLThread()) {
        ENGINE_LOG_ERROR("AndroidGame: a frame asked from a thread that is not the GL thread");
        return;
    }
    if (!_view->isOpenGLReady() || _view->currentContextChanged()) {
        // A context the host did not report, or the first one after releaseGLContext.
        surfaceCreated();
    } else if (_keptContents && !_paused) {
        // The context lived through the pause: its textures are intact.
        engine::RenderTexture::dropKeptContents();
        _keptContents = false;
    }
    const int64_t now = nowNanos();
    const int64_t step = _clockStarted ? std::clamp<int64_t>(now - _lastFrameNanos, 0, kMaxFrameNanos) : 0;
    _clockStarted = true;
    _lastFrameNanos = now;
    director()->stepFrame(float(double(step) / 1e9));
}

void AndroidGame::dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches)
{
    onGameThread([this, phase, touches] {
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        for (const Touch& touch : touches) {
            // Surface pixels, top-left origin, to design points.
            const engine::Vec2 point = _view->frameToDesign(engine::Vec2(touch.x, touch.y));
            switch (phase) {
            case TouchPhase::Began:
                dispatcher->handleTouchBegan(touch.id, point);
                break;
            case TouchPhase::Moved:
                dispatcher->handleTouchMoved(touch.id, point);
                break;
            case TouchPhase::Ended:
                dispatcher->handleTouchEnded(touch.id, point);
                break;
            case TouchPhase::Cancelled:
                dispatcher->handleTouchCancelled(touch.id, point);
                break;
            }
        }
    });
}

void AndroidGame::touchesBegan(const Touch& touch)
{
    dispatchTouches(TouchPhase::Began, {touch});
}

void AndroidGame::touchesMoved(const std::vector<Touch>& touches)
{
    dispatchTouches(TouchPhase::Moved, touches);
}

void AndroidGame::touchesEnded(const Touch& touch)
{
    dispatchTouches(TouchPhase::Ended, {touch});
}

void AndroidGame::touchesCancelled(const std::vector<Touch>& touches)
{
    dispatchTouches(TouchPhase::Cancelled, touches);
}

bool AndroidGame::key(int hostKeyCode, bool pressed)
{
    // Volume and the rest stay the host's.
    if (hostKeyCode != HOST_KEYCODE_BACK || !isRunning()) return false;
    onGameThread([pressed] {
        director()->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, pressed);
    });
    return true;
}

void AndroidGame::acceleration(float x, float y, float z, int64_t timestampNanos)
{
    engine::Acceleration sample;
    sample.x = double(x) / kStandardGravity;
    sample.y = double(y) / kStandardGravity;
    sample.z = double(z) / kStandardGravity;
    sample.timestamp = double(timestampNanos) / 1e9;
    onGameThread([sample] { director()->getEventDispatcher()->dispatchAcceleration(sample); });
}

void AndroidGame::pause()
{
    onGameThread([this] {
        if (_view->isOpenGLReady() && !_view->currentContextChanged()) {
            engine::RenderTexture::keepContentsOfAll();
            _keptContents = true;
        }
        _paused = true;
        if (engine::Application* app = engine::Application::getInstance()) app->onEnterBackground();
    });
}

void AndroidGame::resume()
{
    onGameThread([this] {
        _paused = false;
        // Time spent in the background is not game time.
        _clockStarted = false;
        if (engine::Application* app = engine::Application::getInstance()) app->onEnterForeground();
    });
}

void AndroidGame::shutDown()
{
    if (!_view) return;
    // Destroying the application object tears the controller, the game's managers and the engine's
    // shared services down; the view goes with the director.
    engine::Application::destroyInstance();
    engine::SettingsStore::destroyInstance();
    engine::AudioEngine::destroyInstance();
    if (_view->isOpenGLReady()) _view->contextLost();
    _view->release();
    _view = nullptr;
    _glThread = std::thread::id();
}

} // namespace android_glue
