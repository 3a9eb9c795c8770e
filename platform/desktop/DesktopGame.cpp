#include "DesktopGame.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "App/GameApplication.h"
#include "App/Morvel.h"
#include "Autoplay.h"
#include "GUI/GameScreen.h"
#include "GUI/UIManager.h"
#include "MemoryStats.h"
#include "ReplayRunner.h"
#include "ReplayScript.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/ProcessMemory.h"
#include "core/Device.h"
#include "core/Director.h"
#include "core/EventAcceleration.h"
#include "core/EventDispatcher.h"
#include "core/EventKeyboard.h"
#include "core/FileUtils.h"
#include "core/SettingsStore.h"
#include "core/WorkerPool.h"
#include "platform/EGLHeadlessView.h"
#include "platform/JniHelper.h"
#include "platform/NullGLView.h"
#include "platform/SDLWindowView.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/NodeSearch.h"
#include "scene/Scene.h"

#ifndef DOCTOR_DEFAULT_ASSETS
#define DOCTOR_DEFAULT_ASSETS "assets"
#endif

namespace desktop {
namespace {

constexpr float kFrameTime = ReplayRunner::kFrameTime;
// One finger: the mouse, or a script's.
constexpr int kFinger = 0;
// A headless run without a script shows the opening for this long.
constexpr float kUnscriptedSeconds = 5.f;

// What the game's scene ids stand for, for people reading --stats.
std::string sceneName(int id)
{
    switch (id) {
    case SCENE_ID_NONE:
        return "before the logo";
    case SCENE_ID_LOGO:
        return "logo";
    case SCENE_ID_HOME:
        return "home";
    case SCENE_ID_SELECT:
        return "selection";
    case SCENE_ID_GAME:
        return "treatment";
    default:
        return "";
    }
}

std::string screenName(int screen)
{
    return gameScreenName(static_cast<GameScreen>(screen));
}

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace

namespace {

DesktopHost::Options hostOptions(const DesktopOptions& options)
{
    DesktopHost::Options out;
    out.noVideo = options.noVideo;
    out.noNativeAd = options.noNativeAd;
    return out;
}

} // namespace

DesktopGame::DesktopGame(const DesktopOptions& options)
    : _options(options), _host(hostOptions(options)),
      _glue({[this](bool pressed) { backKey(pressed); }, [this] { queueShake(); },
             [] {
                 if (engine::Application* app = engine::Application::getInstance()) app->onEnterBackground();
             },
             [] {
                 if (engine::Application* app = engine::Application::getInstance()) app->onEnterForeground();
             }})
{
    _shotsDir = _options.shotsDir;
    // Recorded from the start, so scripts can expect the lines of the launch.
    _logSink = engine::Log::addSink([this](engine::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(_logMutex);
        _log.push_back(line);
    });
    // A long frame is printed as it happens on the log's stream, so it shows among the game's lines and
    // the shots around it.
    if (_options.stats)
        _stats.setLongFrameListener([](const FrameStats::LongFrame& frame) {
            std::fprintf(stderr, "doctor: long frame %zu (scene %d %s): main thread %.3f ms\n", frame.index,
                         frame.scene, sceneName(frame.scene).c_str(), frame.mainMs);
        });
}

DesktopGame::~DesktopGame()
{
    shutDown();
    engine::Log::removeSink(_logSink);
}

engine::GLView* DesktopGame::createView(std::string& error)
{
    if (_options.headless) {
        if (auto* view = engine::EGLHeadlessView::create(_options.frameWidth, _options.frameHeight))
            return view;
        // Scripts that only check logic still run; shots then report that nothing was drawn.
        engine::Log::write(engine::LogLevel::Error, "doctor: no headless GL (%s); running without drawing",
                           engine::EGLHeadlessView::lastError().c_str());
        return engine::NullGLView::create(static_cast<float>(_options.frameWidth),
                                          static_cast<float>(_options.frameHeight));
    }
    engine::SDLWindowView* window =
        engine::SDLWindowView::create("Doctor", _options.frameWidth, _options.frameHeight);
    if (!window) {
        error = "no window could be opened (is there a display? --headless needs none)";
        return nullptr;
    }
    window->setEventHook([this](const void* event) { return _glue.handle(event); });
    return window;
}

bool DesktopGame::launch(std::string& error)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string assets = _options.assetsDir.empty() ? DOCTOR_DEFAULT_ASSETS : _options.assetsDir;
    if (!files->isDirectoryExist(assets)) {
        error = "no asset pack at \"" + assets + "\" (generate it with the build, or pass --assets DIR)";
        return false;
    }
    // The game appends relative search paths ("UI", "Config", "Picture"); they resolve under the pack.
    files->setDefaultResourceRootPath(assets);
    files->setSearchPaths({files->getDefaultResourceRootPath()});
    if (!_options.writableDir.empty()) files->setWritablePath(_options.writableDir);
    if (_settingsPath.empty()) {
        _settingsPath = files->getWritablePath() + engine::SettingsStore::FILE_NAME;
        _settingsFound = readFile(_settingsPath, _settingsAtStart);
    }
    if (!_options.settings.empty()) {
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        for (const auto& [key, value] : _options.settings) store->setStringForKey(key, value);
        if (!store->flush()) {
            error = "the settings asked for with --setting could not be written";
            return false;
        }
    }

    engine::AudioEngine::setPreferredBackend(_options.headless ? engine::AudioBackendKind::Null
                                                               : engine::AudioBackendKind::Automatic);

    // The glue's order: library entry, context attributes, the view, launch finished.
    GameApplication* app = GameApplication::onLibraryInit();
    app->initGLContextAttributes();
    engine::GLView* view = createView(error);
    if (!view) return false;
    engine::Director::getInstance()->setGLView(view);
    _launched = true;
    // The host activity is there before the game starts, as on a device.
    _host.install();
    if (!app->onLaunchFinished()) {
        error = "the game refused to launch";
        return false;
    }
    return true;
}

void DesktopGame::shutDown()
{
    if (!_launched) return;
    _launched = false;
    _host.uninstall();
    // Destroying the application object tears the controller, the game's managers and the engine's
    // shared services down.
    engine::Application::destroyInstance();
    engine::SettingsStore::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::WorkerPool::destroyInstance();
}

int DesktopGame::run()
{
    int status = 0;
    for (int loop = 1; loop <= _options.loops && status == 0; ++loop) {
        if (loop > 1) startAfresh();
        _shotsDir = _options.shotsDir;
        if (_options.loops > 1) _shotsDir += "/loop-" + std::to_string(loop);
        status = playOnce(loop == _options.loops);
        if (_options.stats) std::printf("doctor: %s\n", loopLine(loop, sampleMemory()).c_str());
        if (status != 0 && _options.loops > 1) std::fprintf(stderr, "doctor: loop %d did not hold\n", loop);
    }
    if (_options.stats) {
        std::printf("doctor: frame times\n%s\n", _stats.report(sceneName).c_str());
        std::printf("doctor: memory\n%s\n", _stats.memoryReport(screenName).c_str());
    }
    shutDown();
    return status;
}

int DesktopGame::playOnce(bool last)
{
    if (_options.seeded) std::srand(_options.seed);
    std::string error;
    if (!launch(error)) {
        std::fprintf(stderr, "doctor: %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    if (_options.autoplay) {
        status = playScript(autoplayScript(_options.autoplayPatient), "autoplay");
    } else if (!_options.scriptFile.empty()) {
        std::string text;
        if (!readFile(_options.scriptFile, text)) {
            std::fprintf(stderr, "doctor: cannot read the script \"%s\"\n", _options.scriptFile.c_str());
            status = 2;
        } else {
            status = playScript(text, _options.scriptFile, true);
        }
    } else if (_options.headless) {
        for (int i = framesFor(kUnscriptedSeconds); i > 0; --i) stepFrame();
    } else {
        status = playWindow();
    }
    if (last && _options.nodes && !ended()) printNodes();
    return status;
}

void DesktopGame::startAfresh()
{
    shutDown();
    // The settings as the run found them: each loop plays from the same start (a fresh install when
    // the run began with none). Pictures the game stored stay, as they would on a device.
    if (_settingsFound) {
        std::ofstream out(_settingsPath, std::ios::binary | std::ios::trunc);
        out << _settingsAtStart;
    } else if (!_settingsPath.empty()) {
        std::remove(_settingsPath.c_str());
    }
    // What scripts expect "since launch" starts again, and the run's memory does not grow with it.
    {
        std::lock_guard<std::mutex> lock(_logMutex);
        _log.clear();
    }
    engine::JniHelper::clearCallHistory();
    _shakeSamples.clear();
    _touching = false;
    _elapsed = 0;
    _shotsTaken = 0;
}

int DesktopGame::playScript(const std::string& text, const std::string& name, bool fromFile)
{
    ReplayScript script;
    std::string error;
    const bool parsed = fromFile ? ReplayScript::parse(text, name, _options.includeRoot, script, error)
                                 : ReplayScript::parse(text, script, error);
    if (!parsed) {
        std::fprintf(stderr, "%s:%s\n", name.c_str(), error.c_str());
        return 2;
    }
    ReplayRunner runner(*this);
    const bool held = runner.run(script);
    for (const ReplayRunner::Failure& failure : runner.failures())
        std::fprintf(stderr, "%s:%d: %s\n", failure.file.empty() ? name.c_str() : failure.file.c_str(),
                     failure.line, failure.message.c_str());
    std::printf("doctor: %s: %d frames, %zu expectation(s) failed\n", name.c_str(), runner.framesRun(),
                runner.failures().size());
    if (_shotsTaken > 0) std::printf("doctor: %d shot(s) in %s\n", _shotsTaken, _shotsDir.c_str());
    return held ? 0 : 1;
}

int DesktopGame::playWindow()
{
    engine::Director* director = engine::Director::getInstance();
    auto last = std::chrono::steady_clock::now();
    while (!ended()) {
        engine::GLView* view = director->getGLView();
        if (view) {
            view->pollEvents();
            if (view->windowShouldClose()) endOnClose();
        }
        const auto now = std::chrono::steady_clock::now();
        // A stall (a dragged window, a debugger) counts as a quarter of a second at most.
        const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
        last = now;
        timedStep(dt);
        afterFrame(dt);
        pace();
    }
    return 0;
}

void DesktopGame::printNodes()
{
    std::printf("doctor: scene %d: %s", currentSceneId(), nodeTable(visibleNodes()).c_str());
}

void DesktopGame::endOnClose()
{
    // The scene goes with the director, so --nodes lists it while it is still there.
    if (_options.nodes) printNodes();
    engine::Director::getInstance()->end();
}

void DesktopGame::timedStep(float dt)
{
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getGLView();
    if (_options.stats) {
        // Each frame's own peak, so that a screen's row shows the highest it reached.
        engine::ProcessMemory::resetPeak();
        _stats.beginFrame();
    }
    director->stepFrame(dt);
    // The frame counts only once its drawing is done, not merely queued.
    if (_options.stats && view && view->isOpenGLReady()) glFinish();
    if (_options.stats) {
        _stats.endFrame(currentSceneId());
        _stats.addMemory(int(currentGameScreen()), sampleMemory());
    }
}

bool DesktopGame::ended()
{
    return engine::Director::getInstance()->isEnded();
}

void DesktopGame::pace()
{
    if (_options.headless || ended()) return;
    const auto now = std::chrono::steady_clock::now();
    if (_nextFrame > now) std::this_thread::sleep_until(_nextFrame);
    _nextFrame = std::max(now, _nextFrame) + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 std::chrono::duration<double>(double(kFrameTime)));
}

void DesktopGame::queueShake()
{
    for (double y : {0.0, 1.5, -1.5, 0.0}) _shakeSamples.push_back(y);
}

void DesktopGame::stepFrame()
{
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getGLView();
    if (view) {
        view->pollEvents();
        if (view->windowShouldClose()) endOnClose();
    }
    if (director->isEnded()) return;
    timedStep(kFrameTime);
    afterFrame(kFrameTime);
    pace();
}

void DesktopGame::afterFrame(float dt)
{
    _elapsed += static_cast<double>(dt);
    if (!_shakeSamples.empty()) {
        accelerate(0.0, _shakeSamples.front(), -1.0);
        _shakeSamples.pop_front();
    }
    _host.update(dt);
    engine::Director* director = engine::Director::getInstance();
    if (_host.isPlayingVideo() && !director->isAnimating() && !director->isEnded()) director->drawFrame();
}

void DesktopGame::touchDown(const engine::Vec2& point)
{
    // A second down without an up (a script that forgot one) lifts the first finger.
    if (_touching) engine::Director::getInstance()->getEventDispatcher()->handleTouchEnded(kFinger, point);
    engine::Director::getInstance()->getEventDispatcher()->handleTouchBegan(kFinger, point);
    _touching = true;
}

void DesktopGame::touchMove(const engine::Vec2& point)
{
    if (!_touching) return;
    engine::Director::getInstance()->getEventDispatcher()->handleTouchMoved(kFinger, point);
}

void DesktopGame::touchUp(const engine::Vec2& point)
{
    if (!_touching) return;
    engine::Director::getInstance()->getEventDispatcher()->handleTouchEnded(kFinger, point);
    _touching = false;
}

void DesktopGame::backKey(bool pressed)
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchKey(
        engine::EventKeyboard::KeyCode::KEY_BACK, pressed);
}

void DesktopGame::accelerate(double x, double y, double z)
{
    engine::Acceleration sample;
    sample.x = x;
    sample.y = y;
    sample.z = z;
    sample.timestamp = _elapsed;
    engine::Director::getInstance()->getEventDispatcher()->dispatchAcceleration(sample);
}

namespace {

engine::Vec2 worldCentre(engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
}

} // namespace

bool DesktopGame::findNode(const std::string& name, engine::Vec2& centre)
{
    engine::Node* node =
        engine::findFrontMostNodeByName(engine::Director::getInstance()->getRunningScene(), name);
    if (!node) return false;
    centre = worldCentre(node);
    return true;
}

std::vector<NamedNode> DesktopGame::visibleNodes()
{
    std::vector<NamedNode> out;
    for (engine::Node* node :
         engine::listVisibleNamedNodes(engine::Director::getInstance()->getRunningScene()))
        out.push_back({node->getName(), worldCentre(node)});
    return out;
}

bool DesktopGame::saveShot(const std::string& name, std::string& error)
{
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getGLView();
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool read = false;
    if (view && view->isOpenGLReady() && director->getRenderer() && director->getRunningScene()) {
        // Drawn again and read before the swap: a window's back buffer is undefined after it.
        director->getRenderer()->addAfterFrameCallback(
            [&] { read = view->readFramebuffer(width, height, rgba); });
        director->drawFrame();
    } else if (view) {
        read = view->readFramebuffer(width, height, rgba);
    }
    if (!read) {
        error = "this view cannot read its frame back";
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->createDirectory(_shotsDir)) {
        error = "cannot create the shots directory \"" + _shotsDir + "\"";
        return false;
    }
    engine::Image image;
    const std::string path = _shotsDir + "/" + name + ".png";
    // The frame's alpha says nothing to a person looking at the picture.
    if (!image.initWithRawRGBA(width, height, rgba.data()) || !image.saveToFile(path, false)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    ++_shotsTaken;
    if (_options.stats)
        std::fprintf(stderr, "doctor: shot %s after frame %zu\n", name.c_str(), _stats.frameCount());
    return true;
}

int DesktopGame::currentSceneId()
{
    return Morvel::getInstance()->currentSceneId;
}

bool DesktopGame::isFormOpen(const std::string& id, bool& open, std::string& error)
{
    open = false;
    struct Named {
        const char* name;
        WINDOW_ID id;
    };
    static const Named kWindows[] = {
        {"WINDOW_ID_LOGO", WINDOW_ID_LOGO},           {"WINDOW_ID_HOME", WINDOW_ID_HOME},
        {"WINDOW_ID_SELECT", WINDOW_ID_SELECT},       {"WINDOW_ID_GAME", WINDOW_ID_GAME},
        {"WINDOW_ID_DRAW", WINDOW_ID_DRAW},           {"WINDOW_ID_PHOTO", WINDOW_ID_PHOTO},
        {"WINDOW_ID_BANDAID", WINDOW_ID_BANDAID},     {"WINDOW_ID_ADORN", WINDOW_ID_ADORN},
        {"WINDOW_ID_SCENE", WINDOW_ID_SCENE},         {"WINDOW_ID_MESSAGEBOX", WINDOW_ID_MESSAGEBOX},
        {"WINDOW_ID_COMPLETE", WINDOW_ID_COMPLETE},   {"WINDOW_ID_PICTURE", WINDOW_ID_PICTURE},
        {"WINDOW_ID_BRUSH", WINDOW_ID_BRUSH},         {"WINDOW_ID_UNLOCKROLE", WINDOW_ID_UNLOCKROLE},
        {"WINDOW_ID_GOODJOB", WINDOW_ID_GOODJOB},     {"WINDOW_ID_MINIGAME", WINDOW_ID_MINIGAME},
        {"WINDOW_ID_CHOOSEBOX", WINDOW_ID_CHOOSEBOX}, {"WINDOW_ID_XUEXIAOBAN", WINDOW_ID_XUEXIAOBAN},
        {"WINDOW_ID_CONGRATS", WINDOW_ID_CONGRATS},   {"WINDOW_ID_VIDEO", WINDOW_ID_VIDEO},
        {"WINDOW_ID_NATIVEAD", WINDOW_ID_NATIVEAD},
    };
    int window = -1;
    for (const Named& named : kWindows) {
        if (id == named.name) window = named.id;
    }
    if (window < 0) {
        char* end = nullptr;
        const long number = std::strtol(id.c_str(), &end, 10);
        if (!id.empty() && *end == '\0' && number >= 0 && number < UIManager::kSlotCount)
            window = static_cast<int>(number);
    }
    if (window < 0) {
        error = "\"" + id + "\" is no window id (a number from 0 to " +
                std::to_string(UIManager::kSlotCount - 1) + " or a WINDOW_ID_ name)";
        return false;
    }
    open = UIManager::getInstance()->findForm(static_cast<WINDOW_ID>(window)) != nullptr;
    return true;
}

bool DesktopGame::settingText(const std::string& key, std::string& value)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (!store->hasKey(key)) return false;
    value = store->getStringForKey(key);
    return true;
}

std::vector<std::string> DesktopGame::logLines()
{
    std::lock_guard<std::mutex> lock(_logMutex);
    return _log;
}

std::vector<RecordedHostCall> DesktopGame::hostCalls()
{
    return DesktopHost::receivedCalls();
}

} // namespace desktop
