#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "Entity/EntityMgr.h"
#include "GUI/Game/TreatmentSheets.h"
#include "GUI/HomeScene.h"
#include "GUI/LogoForm.h"
#include "GUI/LogoScene.h"
#include "GUI/UIManager.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "game/GUI/FrontScreenTest.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"

namespace {

constexpr float kTick = 0.05f;
// The scheduler sums 1/60 s frames, so a tick may land one frame late.
constexpr float kSlack = 1.f / 60.f + 1e-4f;

struct LoadingCase {
    const char* name;
    // A "Config/gather.json" under tests/fixtures/game/logo/.
    const char* gatherDir;
    std::vector<std::string> sheets;
    // Sheets that exist and so must be in the cache after their tick.
    std::vector<bool> loadable;
    // Part of the error the case must log; none may be logged when empty.
    const char* error;
};

// Names the case in test output (gtest would otherwise dump the struct's bytes).
void PrintTo(const LoadingCase& c, std::ostream* out)
{
    *out << c.name;
}

const LoadingCase kLoadingCases[] = {
    {"ThreeSheets",
     "three",
     {"Picture/ui.plist", "Picture/home.plist", "Picture/select.plist"},
     {true, true, true},
     ""},
    // The treatment's sheets are registered with their frames, their pixels left for its cover.
    {"TreatmentSheets",
     "treatment",
     {"Picture/ui.plist", "Picture/game.plist", "Picture/tools.plist", "Picture/spots.plist",
      "Picture/roles.plist", "Picture/deco.plist", "Minigames/Common/MiniCommon.plist"},
     {true, true, true, true, true, true, true},
     ""},
    {"NoSheets", "none", {}, {}, ""},
    // Broken lists: what cannot name a sheet is logged and left out, and the loading still ends.
    {"NotAList", "object", {}, {}, "gather.json"},
    {"EntriesWithoutAFile", "nameless", {"Picture/ui.plist"}, {true}, "\"File\""},
    {"AMissingSheet",
     "missing",
     {"Picture/ui.plist", "Picture/no_such_sheet.plist", "Picture/select.plist"},
     {true, false, true},
     "no_such_sheet.plist"},
};

class LogoLoadingTest : public FrontScreenTest, public testing::WithParamInterface<LoadingCase> {
protected:
    std::vector<std::string> overrideDirs() const override
    {
        return {fixturesDir() + "/game/logo/" + GetParam().gatherDir};
    }
};

TEST_P(LogoLoadingTest, OneSheetPerTickThenAnIdleTickThenThePlayerAndTwoSecondsLaterHome)
{
    const LoadingCase& c = GetParam();
    testsupport::LogCapture log;
    switchTo(SCENE_ID_LOGO);
    ASSERT_NE(dynamic_cast<LogoScene*>(scene()), nullptr);
    auto* form = dynamic_cast<LogoForm*>(UIManager::getInstance()->findForm(WINDOW_ID_LOGO));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->sheetList, c.sheets);

    // Watch frame by frame (t = 0 is the frame the logo scene came on screen) and note when each
    // thing first happened.
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<float> loadedAt(c.sheets.size(), -1.f);
    float playerAt = -1.f, homeAt = -1.f;
    std::vector<std::string> loadingErrors; // what the loading itself logged
    std::vector<unsigned> countAtTick;      // loaded count whenever it changed
    unsigned lastCount = 0;
    // Sheets seen decoding before their tick, and the most decoding at once: each decoded copy waits
    // beside the sheets uploaded so far.
    std::vector<bool> decodedAhead(c.sheets.size(), false);
    size_t mostDecoding = 0;
    const float start = elapsed();
    while (homeAt < 0.f && elapsed() - start < 5.f) {
        size_t decoding = 0;
        for (size_t i = 0; i < c.sheets.size(); ++i) {
            if (!cache->isSpriteFramesWithFilePending(c.sheets[i])) continue;
            ++decoding;
            decodedAhead[i] = true;
        }
        mostDecoding = std::max(mostDecoding, decoding);
        frames(1);
        const float t = elapsed() - start;
        for (size_t i = 0; i < c.sheets.size(); ++i)
            if (loadedAt[i] < 0.f && c.loadable[i] && cache->isSpriteFramesWithFileLoaded(c.sheets[i]))
                loadedAt[i] = t;
        if (playerAt < 0.f && EntityMgr::getInstance()->getPlayer()) {
            playerAt = t;
            loadingErrors = log.errors();
            EXPECT_EQ(Morvel::getInstance()->currentSceneId, SCENE_ID_LOGO) << "home comes 2 s later";
        }
        if (homeAt < 0.f && Morvel::getInstance()->currentSceneId == SCENE_ID_HOME) homeAt = t;
        if (homeAt < 0.f && form->loadedCount != lastCount) {
            lastCount = form->loadedCount;
            countAtTick.push_back(lastCount);
            // The count moves one step per tick, never two.
            EXPECT_NEAR(t, kTick * static_cast<float>(lastCount), kSlack) << "count " << lastCount;
        }
    }

    const size_t n = c.sheets.size();
    for (size_t i = 0; i < n; ++i) {
        if (!c.loadable[i]) continue;
        EXPECT_NEAR(loadedAt[i], kTick * static_cast<float>(i + 1), kSlack)
            << c.sheets[i] << " loads on its own tick";
        const engine::Texture2D* texture = cache->getTextureOfSheet(c.sheets[i]);
        ASSERT_NE(texture, nullptr) << c.sheets[i];
        EXPECT_EQ(TreatmentSheets::contains(c.sheets[i]), texture->isOnDemand()) << c.sheets[i];
        EXPECT_EQ(!TreatmentSheets::contains(c.sheets[i]), decodedAhead[i])
            << c.sheets[i] << " decoded ahead";
    }
    EXPECT_LE(mostDecoding, LogoForm::kDecodedAhead);
    // Tick N + 1 is idle; tick N + 2 creates the player.
    EXPECT_NEAR(playerAt, kTick * static_cast<float>(n + 2), kSlack);
    EXPECT_NEAR(homeAt - playerAt, 2.f, kSlack);
    std::vector<unsigned> expectedCounts;
    for (unsigned i = 1; i <= n + 2; ++i) expectedCounts.push_back(i);
    EXPECT_EQ(countAtTick, expectedCounts);

    // The home scene replaces the logo scene on the next frame; the logo form goes with it.
    frames(1);
    EXPECT_NE(dynamic_cast<HomeScene*>(scene()), nullptr);
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_LOGO), nullptr);

    if (*c.error) {
        EXPECT_TRUE(log.containsError({c.error}));
    } else {
        EXPECT_EQ(loadingErrors, std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Gather, LogoLoadingTest, testing::ValuesIn(kLoadingCases),
                         [](const testing::TestParamInfo<LoadingCase>& param) { return param.param.name; });

class TreatmentSheetsTest : public FrontScreenTest {
protected:
    std::vector<std::string> overrideDirs() const override
    {
        return {fixturesDir() + "/game/logo/treatment"};
    }
    static int onDemand()
    {
        int count = 0;
        for (const std::string& sheet : TreatmentSheets::files()) {
            const engine::Texture2D* texture =
                engine::SpriteFrameCache::getInstance()->getTextureOfSheet(sheet);
            count += texture && texture->isOnDemand() ? 1 : 0;
        }
        return count;
    }
};

// Two sheets are decoded ahead at a time, not all six: each decoded copy is a whole sheet again.
TEST_F(TreatmentSheetsTest, TheTreatmentsCoverDecodesTwoSheetsAheadAndUploadsOneAFrameBeforeTheTreatment)
{
    switchTo(SCENE_ID_LOGO);
    while (Morvel::getInstance()->currentSceneId != SCENE_ID_HOME && elapsed() < 5.f) frames(1);
    ASSERT_EQ(6, onDemand()) << "the treatment's sheets wait; ui does not";
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    ASSERT_EQ(0u, cache->getPrefetchCount());
    switchTo(SCENE_ID_GAME);
    std::vector<int> left;
    std::vector<size_t> decoding = {cache->getPrefetchCount()};
    for (int i = 0; i < 7; ++i) {
        frames(1);
        left.push_back(onDemand());
        decoding.push_back(cache->getPrefetchCount());
    }
    EXPECT_EQ(left, (std::vector<int>{5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(decoding, (std::vector<size_t>{2, 2, 2, 2, 2, 1, 0, 0}));
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GAME), nullptr) << "the cover is still up";
}

class LogoFormTest : public FrontScreenTest {
protected:
    std::vector<std::string> overrideDirs() const override { return {fixturesDir() + "/game/logo/three"}; }
};

TEST_F(LogoFormTest, LogoAndLoadingAnimationAreOnScreenBeforeTheFirstSheet)
{
    switchTo(SCENE_ID_LOGO);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("Picture/ui.plist"));

    auto* logo = dynamic_cast<engine::Sprite*>(node("Image_logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(shown(logo));
    EXPECT_TRUE(
        logo->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("logo.jpg")));
    EXPECT_EQ(logo->getPosition(), engine::Vec2(320.f, 480.f));
    const engine::Rect box = logo->getBoundingBox();
    EXPECT_TRUE(box.containsPoint(engine::Vec2(1.f, 1.f)) && box.containsPoint(engine::Vec2(639.f, 959.f)))
        << "the logo fills the screen";

    auto* loading = dynamic_cast<engine::Armature*>(node("LoadAnimation"));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(shown(loading));
    EXPECT_EQ(loading->getPosition(), engine::Vec2(320.f, 0.28f * 960.f));
    EXPECT_GT(loading->getLocalZOrder(), logo->getLocalZOrder()) << "drawn over the logo";
    EXPECT_EQ(loading->getAnimation()->getCurrentMovementID(), "Ani_loading");
    EXPECT_TRUE(loading->getAnimation()->isPlaying());

    // Still going long after the loading, since the movement loops.
    advance(1.5f);
    EXPECT_TRUE(loading->getAnimation()->isPlaying());
}

// Any screen shape: the logo is stretched by the design factors over the whole window and the
// loading animation keeps its place relative to the window.
struct LogoShape {
    const char* name;
    engine::Size frame;
};

// Test names, not bytes, in failure messages.
void PrintTo(const LogoShape& shape, std::ostream* out)
{
    *out << shape.name;
}

class LogoShapeTest : public LogoFormTest, public testing::WithParamInterface<LogoShape> {
protected:
    engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(LogoShapeTest, TheLogoIsStretchedToTheWindowAndTheAnimationFollowsIt)
{
    switchTo(SCENE_ID_LOGO);
    const float W = DESIGN_W, H = DESIGN_H;
    auto* logo = dynamic_cast<engine::Sprite*>(node("Image_logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getPosition(), engine::Vec2(W / 2.f, H / 2.f));
    EXPECT_FLOAT_EQ(logo->getScaleX(), SCALE_W);
    EXPECT_FLOAT_EQ(logo->getScaleY(), SCALE_H);
    EXPECT_EQ(logo->getLocalZOrder(), 0);
    auto* loading = dynamic_cast<engine::Armature*>(node("LoadAnimation"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getPosition(), engine::Vec2(0.5f * W, 0.28f * H));
    EXPECT_EQ(loading->getLocalZOrder(), 2);
}

const LogoShape kLogoShapes[] = {
    {"TallPhone", {720.f, 1280.f}},
    {"Tablet", {1536.f, 2048.f}},
};

INSTANTIATE_TEST_SUITE_P(Screens, LogoShapeTest, testing::ValuesIn(kLogoShapes),
                         [](const testing::TestParamInfo<LogoShape>& param) { return param.param.name; });

} // namespace
