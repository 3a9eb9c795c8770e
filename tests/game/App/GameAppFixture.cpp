/*
 * Gives each start-up test fresh file paths, settings and design globals, and destroys the game's
 * and engine's singletons afterwards.
 */
#include "game/App/GameAppFixture.h"

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "core/SettingsStore.h"
#include "game/GameTestUtil.h"
#include "platform/Application.h"

namespace {

void prepareFiles(const std::string& writablePath)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Both calls matter for isolation: settings are written under the test's own directory, while
    // assets come from the fixtures.
    files->setWritablePath(writablePath);
    files->setSearchPaths({gametest::fixturesDir()});
}

} // namespace

void GameAppFixture::SetUp()
{
    DESIGN_W = 640.f;
    DESIGN_H = 960.f;
    SCALE_W = 1.f;
    SCALE_H = 1.f;
    // Drops any store left from earlier, so that the next one created reads from the new writable
    // path.
    engine::SettingsStore::destroyInstance();
    prepareFiles(writable.path());
}

void GameAppFixture::TearDown()
{
    engine::Application::destroyInstance();
    Morvel::destroyInstance();
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    SaveManage::destroyInstance();
    JsonReader::destroyInstance();
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::SettingsStore::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::FileUtils::destroyInstance();
}

void GameAppFixture::restartSettings()
{
    // The writable directory stays the same, so values already saved to the file are found again
    // by the new store.
    engine::SettingsStore::destroyInstance();
    prepareFiles(writable.path());
}
