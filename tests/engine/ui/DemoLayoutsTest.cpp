/*
 * Builds every layout found directly in the demo pack's UI and Minigames folders and expects a
 * widget tree with no logged error for each. The sprite sheets have to be loaded first, because
 * the layouts name their pictures as frames in them. Folders are listed from disk, while the files
 * themselves are opened through the search paths set in options.
 */
#include <dirent.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/FileUtils.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"
#include "support/Unavailable.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

using namespace engine;

namespace {

class DemoLayoutsTest : public testsupport::HeadlessTest {
protected:
    Options options() const override
    {
        Options o;
        // As the game sets them up.
        o.searchPaths = {demoAssetsDir() + "/", demoAssetsDir() + "/UI/", demoAssetsDir() + "/Config/",
                         demoAssetsDir() + "/Picture/"};
        return o;
    }
    // The base fixture is taken down first and the caches after it, so the frames and textures
    // loaded here do not carry over into a later test.
    void TearDown() override
    {
        HeadlessTest::TearDown();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }

    std::vector<std::string> layouts(const std::string& folder) const { return filesIn(folder, ".json"); }

    // The folder must end in a slash, since names are appended to it directly: "UI/" and "a.json"
    // give "UI/a.json". The paths are relative to the asset folder and come in the order the
    // directory yields them. A folder that can't be opened gives an empty list.
    std::vector<std::string> filesIn(const std::string& folder, const std::string& suffix) const
    {
        std::vector<std::string> out;
        if (DIR* dir = ::opendir((demoAssetsDir() + "/" + folder).c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                // The size test comes first because the subtraction after it is unsigned and would
                // wrap for a shorter name. It also skips a file called just ".json".
                if (name.size() > suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                    out.push_back(folder + name);
            }
            ::closedir(dir);
        }
        return out;
    }
};

// The generated pack and the reader agree on the format: every layout builds, every picture it names
// is found in the sheets the logo screen preloads or as a file.
TEST_F(DemoLayoutsTest, EveryLayoutOfThePackBuildsWithoutAnError)
{
    const std::string gather = FileUtils::getInstance()->getStringFromFile("Config/gather.json");
    rapidjson::Document sheets;
    sheets.Parse(gather.c_str());
    // An absent or broken list does not parse to an array, and the test then counts the pack as
    // unavailable instead of going on to fail on each layout.
    if (sheets.HasParseError() || !sheets.IsArray())
        UNAVAILABLE_HERE() << "no demo pack under " << demoAssetsDir();
    for (const auto& entry : sheets.GetArray())
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry["File"].GetString());
    {
        // The mini-games load their own sheets; the particle files beside them are not sheets.
        testsupport::LogCapture quiet;
        // Errors from files that are not sheets end up in the capture of this block, apart from
        // the ones checked for each layout below.
        for (const char* game : {"Minigames/HitMouse/", "Minigames/FindCat/", "Minigames/Fishing/"})
            for (const std::string& plist : filesIn(game, ".plist"))
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }

    std::vector<std::string> files = layouts("UI/");
    for (const std::string& f : layouts("Minigames/")) files.push_back(f);
    // Without this the loop would pass with nothing to check.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        testsupport::LogCapture capture;
        Widget* root = LayoutReader::createWidgetFromFile(file);
        EXPECT_NE(root, nullptr);
        // Comparing with an empty list, not just counting, makes a failure print the errors
        // themselves.
        EXPECT_EQ(capture.errors(), std::vector<std::string>{});
    }
}

} // namespace
