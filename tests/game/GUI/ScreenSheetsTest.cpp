#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Morvel.h"
#include "GUI/ScreenSheets.h"
#include "GUI/UIManager.h"
#include "game/GUI/FrontScreenTest.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "support/GLRenderTest.h"
#include "support/Unavailable.h"

namespace {

const std::string kBackground = "Picture/background.plist";
const std::string kHome = "Picture/home.plist";
const std::string kSelect = "Picture/select.plist";
const std::vector<std::string> kTreatment = {"Picture/game.plist",  "Picture/tools.plist",
                                             "Picture/spots.plist", "Picture/roles.plist",
                                             "Picture/deco.plist",  "Minigames/Common/MiniCommon.plist"};

// Drawn for real, so a screen that draws a released sheet reads it back (and the test sees it).
class ScreenSheetsTest : public FrontScreenTest {
protected:
    // The replays' small frame of the same shape: the same screens, a sixteenth of the pixels.
    engine::Size frameSize() const override { return {160.f, 240.f}; }
    void SetUp() override
    {
        FrontScreenTest::SetUp();
        std::string failure;
        _view = testsupport::attachSharedGLContext(options(), failure);
        if (!_view) UNAVAILABLE_HERE() << "EGL cannot initialise: " << failure;
    }
    void TearDown() override
    {
        FrontScreenTest::TearDown();
        testsupport::releaseSharedGLContext(_view);
    }

    static engine::Texture2D* texture(const std::string& sheet)
    {
        return engine::SpriteFrameCache::getInstance()->getTextureOfSheet(sheet);
    }
    // The looked-after sheets holding no pixels now. A screen that drew one would have read it back.
    static std::vector<std::string> released()
    {
        std::vector<std::string> out;
        for (const std::string& sheet : ScreenSheets::managed()) {
            engine::Texture2D* t = texture(sheet);
            if (t && t->isOnDemand()) out.push_back(sheet);
        }
        return out;
    }
    static std::vector<std::string> with(std::vector<std::string> sheets,
                                         const std::vector<std::string>& more)
    {
        sheets.insert(sheets.end(), more.begin(), more.end());
        return sheets;
    }

private:
    engine::EGLHeadlessView* _view = nullptr;
};

// Home, the selection, a treatment, back to the selection and home: each scene holds the pixels of
// what it shows (resident before its first frame), the rest goes and stays gone while it plays.
TEST_F(ScreenSheetsTest, EachSceneHoldsWhatItShowsAndWhatItReleasedIsNotDrawnWhileItPlays)
{
    loadGame();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBackground);
    for (const std::string& sheet : ScreenSheets::managed()) {
        ASSERT_NE(texture(sheet), nullptr) << sheet;
        ASSERT_FALSE(texture(sheet)->isOnDemand()) << sheet;
    }
    struct Step {
        ESceneID scene;
        std::vector<std::string> released; // in the order of ScreenSheets::managed()
    };
    const Step steps[] = {
        {SCENE_ID_HOME, with({kBackground}, kTreatment)},
        {SCENE_ID_SELECT, with({kBackground, kHome}, kTreatment)},
        {SCENE_ID_GAME, {kBackground, kHome, kSelect}},
        {SCENE_ID_SELECT, with({kBackground, kHome}, kTreatment)},
        {SCENE_ID_HOME, with({kBackground}, kTreatment)},
    };
    const size_t readsBefore = engine::Texture2D::filesReadAtUpload();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(int(step.scene)));
        switchTo(step.scene);
        for (const std::string& sheet : ScreenSheets::shownBy(step.scene)) {
            engine::Texture2D* t = texture(sheet);
            EXPECT_TRUE(!t->isOnDemand() && !t->needsFileToUpload()) << sheet << " needs its file read";
        }
        if (step.scene == SCENE_ID_GAME) {
            // Past the loading cover, into the treatment itself.
            ASSERT_GE(waitFor([] { return UIManager::getInstance()->findForm(WINDOW_ID_GAME) != nullptr; }),
                      0.f);
            for (const std::string& sheet : kTreatment) EXPECT_TRUE(texture(sheet)->isUploaded()) << sheet;
        }
        advance(1.f);
        EXPECT_EQ(released(), step.released);
        // Nothing came back from its file in the middle of a frame: no screen drew a released sheet.
        EXPECT_EQ(readsBefore, engine::Texture2D::filesReadAtUpload());
    }
}

} // namespace
