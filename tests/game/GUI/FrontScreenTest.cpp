/*
 * Fixture for tests that run the front screens on the demo asset pack, with sound sent to a null
 * backend and host calls recorded. Setup resets the global design size and scale, and teardown
 * destroys the singletons, so one test does not inherit state from another. In between, helpers
 * load the game data, switch scenes and read back nodes, host calls and audio history. The GL
 * fixture adds a shared render context on top.
 */
#include "game/GUI/FrontScreenTest.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "render/SpriteFrameCache.h"
#include "support/GLRenderTest.h"
#include "support/Unavailable.h"
#include "ui/Widget.h"

testsupport::HeadlessTest::Options FrontScreenTest::options() const
{
    Options opts;
    const engine::Size frame = frameSize();
    // Has to run before DESIGN_W and DESIGN_H are read below, so that they fit this frame size.
    computeDesignResolution(frame.width, frame.height);
    opts.frameSize = frame;
    opts.designSize = engine::Size(DESIGN_W, DESIGN_H);
    opts.searchPaths = overrideDirs();
    const std::string pack = demoAssetsDir();
    for (const char* dir : {"", "/UI", "/Config", "/Picture"}) opts.searchPaths.push_back(pack + dir);
    return opts;
}

void FrontScreenTest::SetUp()
{
    DESIGN_W = 640.f;
    DESIGN_H = 960.f;
    SCALE_W = 1.f;
    SCALE_H = 1.f;
    engine::AudioEngine::destroyInstance();
    // Chosen while no audio engine exists, so that the next instance is created with it.
    engine::AudioEngine::setPreferredBackend(engine::AudioBackendKind::Null);
    engine::JniHelper::reset();
    HeadlessTest::SetUp();
}

void FrontScreenTest::TearDown()
{
    // The scenes go first, while the managers their forms talk to are still there.
    engine::Director::destroyInstance();
    Morvel::destroyInstance();
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::destroyInstance();
    SoundManage::destroyInstance();
    SaveManage::destroyInstance();
    UIFactory::destroyInstance();
    UIManager::destroyInstance();
    KeshJni::destroyInstance();
    engine::ArmatureDataManager::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::JniHelper::reset();
    HeadlessTest::TearDown();
}

void FrontScreenTest::switchTo(int sceneId)
{
    Morvel::getInstance()->onStatusChanged(static_cast<ESceneID>(sceneId));
    frames(1);
}

// Loads the sprite sheets listed in the config and then creates the player. Each entry needs a
// string under "File".
void FrontScreenTest::loadGame()
{
    for (const rapidjson::Value& entry : ConfigDataCenter::getInstance()->gather().GetArray())
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry["File"].GetString());
    EntityMgr::getInstance()->createPlayer();
}

void FrontScreenTest::openHome()
{
    loadGame();
    switchTo(SCENE_ID_HOME);
}

int FrontScreenTest::currentSceneId() const
{
    return Morvel::getInstance()->currentSceneId;
}

engine::Node* FrontScreenTest::node(const std::string& name) const
{
    return testsupport::findByName(scene(), name);
}

// Null both when no node has the name and when the node found is not a widget.
engine::Widget* FrontScreenTest::widget(const std::string& name) const
{
    return dynamic_cast<engine::Widget*>(node(name));
}

// A node's own flag is not enough: a visible button inside a hidden panel counts as not shown.
// Null and nodes off the stage also give false.
bool FrontScreenTest::shown(const engine::Node* node)
{
    if (!node || !node->isRunning()) return false;
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

std::vector<engine::HostCall> FrontScreenTest::hostCalls(const std::string& method)
{
    std::vector<engine::HostCall> calls;
    for (const engine::HostCall& call : engine::JniHelper::getCallHistory())
        if (call.name == method) calls.push_back(call);
    return calls;
}

namespace {

// Finds the sound whose file name ends the path, or -1 if there is none. With several matches the
// lowest id wins.
int soundIdOf(const std::string& path)
{
    // The sound manager hands the audio engine full paths.
    for (int id = 0; id < SoundMapping::kSoundCount; ++id) {
        const std::string file = g_arrSounds[id];
        // The length check comes first because the subtraction is unsigned and would wrap for a
        // path shorter than the file name.
        if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0)
            return id;
    }
    return -1;
}

} // namespace

// Effects in the order they were started, including those that have ended; an unknown file appears
// as -1.
std::vector<int> FrontScreenTest::effectsStarted() const
{
    std::vector<int> ids;
    for (const auto& record : engine::AudioEngine::getInstance()->getPlayHistory())
        if (record.kind == engine::AudioEngine::PlayRecord::Kind::Effect)
            ids.push_back(soundIdOf(record.path));
    return ids;
}

bool FrontScreenTest::musicPlaying(int soundId) const
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (!audio->isBackgroundMusicPlaying()) return false;
    const auto& history = audio->getPlayHistory();
    // Searches from the newest record, so only the latest track counts. If track 1 and then track
    // 2 were started, asking for 1 gives false.
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (it->kind == engine::AudioEngine::PlayRecord::Kind::Music) return soundIdOf(it->path) == soundId;
    return false;
}

void FrontScreenGLTest::SetUp()
{
    FrontScreenTest::SetUp();
    std::string failure;
    _view = testsupport::attachSharedGLContext(options(), failure);
    if (!_view) UNAVAILABLE_HERE() << "EGL cannot initialise: " << failure;
}

void FrontScreenGLTest::TearDown()
{
    // The scenes are destroyed here, while the GL context still exists, and the context is
    // released afterwards.
    FrontScreenTest::TearDown();
    testsupport::releaseSharedGLContext(_view);
}
