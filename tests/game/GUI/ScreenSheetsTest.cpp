#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "App/Morvel.h"
#include "GUI/Game/TreatmentSheets.h"
#include "GUI/ScreenSheets.h"
#include "GUI/UIManager.h"
#include "MiniGame/MiniBaseLayer.h"
#include "game/GUI/FrontScreenTest.h"
#include "render/Framebuffer.h"
#include "render/GLContextState.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"

namespace {

const std::string kBackground = "Picture/background.plist";
const std::string kHome = "Picture/home.plist";
const std::string kSelect = "Picture/select.plist";
const std::string kUi = "Picture/ui.plist";
const std::string kMiniCommon = "Minigames/Common/MiniCommon.plist";
const std::vector<std::string> kTreatment = {"Picture/game.plist",  "Picture/tools.plist",
                                             "Picture/spots.plist", "Picture/roles.plist",
                                             "Picture/deco.plist",  "Minigames/Common/MiniCommon.plist"};

// Drawn for real, so a screen that draws a released sheet reads it back (and the test sees it).
class ScreenSheetsTest : public FrontScreenGLTest {
protected:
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
    // The sheets out of the list `sheets` that hold no pixels now.
    static std::vector<std::string> releasedOf(const std::vector<std::string>& sheets)
    {
        std::vector<std::string> out;
        for (const std::string& sheet : sheets) {
            if (texture(sheet)->isOnDemand()) out.push_back(sheet);
        }
        return out;
    }
    // Rows of each sheet in GL now (a whole one counts all its rows).
    static std::vector<int> rowsUploaded(const std::vector<std::string>& sheets)
    {
        std::vector<int> rows;
        for (const std::string& sheet : sheets) {
            engine::Texture2D* t = texture(sheet);
            rows.push_back(t->isUploaded() ? t->getPixelsHigh() : t->getRowsUploaded());
        }
        return rows;
    }
    // How many of `sheets` got rows between two readings. Uploaded beside the frame (the view's loader)
    // each was taken over whole; else it got at most one frame's budget of bytes.
    static int sheetsSent(const std::vector<std::string>& sheets, const std::vector<int>& before,
                          const std::vector<int>& now, const std::string& where)
    {
        const bool beside = engine::GLContextState::hasSharedContextRunner();
        int touched = 0;
        for (size_t i = 0; i < sheets.size(); ++i) {
            if (now[i] == before[i]) continue;
            ++touched;
            engine::Texture2D* t = texture(sheets[i]);
            if (beside) {
                EXPECT_TRUE(before[i] == 0 && t->isUploaded()) << sheets[i] << " taken over whole " << where;
                continue;
            }
            const size_t bytes = size_t(now[i] - before[i]) * size_t(t->getPixelsWide()) * 4;
            EXPECT_LE(bytes, TreatmentSheets::kBytesPerFrame) << sheets[i] << " " << where;
        }
        return touched;
    }
    // What the GL texture holds, read back through a framebuffer of its own.
    static std::string pixelsOf(engine::Texture2D* t)
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->getName(), 0);
        std::vector<uint8_t> rgba;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            engine::Framebuffer::readPixels(fbo, t->getPixelsWide(), t->getPixelsHigh(), false, rgba);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        glDeleteFramebuffers(1, &fbo);
        return std::string(rgba.begin(), rgba.end());
    }
    void tapNamed(const std::string& name)
    {
        engine::Node* target = node(name);
        ASSERT_NE(target, nullptr) << "no " << name << " on stage";
        tapNode(target);
    }
    // Waits (real time: the loader is a thread) until every one of `textures` has its prefetch done.
    static bool loaderDone(const std::vector<engine::Texture2D*>& textures)
    {
        engine::TextureCache* cache = engine::TextureCache::getInstance();
        for (int i = 0; i < 5000; ++i) {
            bool done = true;
            for (engine::Texture2D* t : textures) done = done && cache->isPrefetchDone(t);
            if (done) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    MiniBaseLayer* runningGame() const
    {
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            if (auto* game = dynamic_cast<MiniBaseLayer*>(child)) return game;
        }
        return nullptr;
    }
    static std::vector<std::string> with(std::vector<std::string> sheets,
                                         const std::vector<std::string>& more)
    {
        sheets.insert(sheets.end(), more.begin(), more.end());
        return sheets;
    }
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

// The mini-games draw their own sheets and the common one only: from a game's preview to its end the
// treatment's others are out, and they are back, with the same pixels, before the treatment's first
// frame after the pop, however the area is left: a won play's panel shown a while (they come back one
// a frame under it), left at once (all at the pop), or a lost play and the list's close (back under the
// area's loading screen).
TEST_F(ScreenSheetsTest, TheTreatmentsSheetsAreOutWhileAMiniGamePlaysAndBackWithTheirPixelsWhenItDrawsAgain)
{
    loadGame();
    switchTo(SCENE_ID_GAME);
    ASSERT_GE(waitFor([] { return UIManager::getInstance()->findForm(WINDOW_ID_GAME) != nullptr; }), 0.f);
    // The patient's story card, which would take the taps.
    ASSERT_GE(waitFor([] { return UIManager::getInstance()->findForm(WINDOW_ID_SCENE) != nullptr; }), 0.f);
    tapNamed("Button_close");
    advance(2.5f);
    const std::vector<std::string> out = with({kUi}, {kTreatment.begin(), kTreatment.end() - 1});
    std::map<std::string, std::string> pixels;
    for (const std::string& sheet : out) {
        ASSERT_TRUE(texture(sheet)->isUploaded()) << sheet;
        pixels[sheet] = pixelsOf(texture(sheet));
        ASSERT_FALSE(pixels[sheet].empty()) << sheet;
    }
    const size_t reads = engine::Texture2D::filesReadAtUpload();

    enum class Leave { CollectedAfterAWhile, AtOnce, LostThenTheListsClose, WonThenThePausePanelsQuit };
    struct Way {
        const char* name;
        Leave leave;
    };
    const Way ways[] = {
        {"won, collected after a while", Leave::CollectedAfterAWhile},
        {"won, left at once", Leave::AtOnce},
        {"lost, then the list's close", Leave::LostThenTheListsClose},
        {"won, then the pause panel's quit", Leave::WonThenThePausePanelsQuit},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        tapNamed("Button_mini");
        ASSERT_EQ(director()->getSceneStackSize(), 2u);
        advance(3.5f);
        // The area's list leads straight back: nothing is out yet.
        EXPECT_EQ(releasedOf(out), std::vector<std::string>());
        tapNamed("Item_1");
        // The preview gives them back one a frame: each is a whole sheet for the driver to free.
        size_t given = releasedOf(out).size();
        EXPECT_LE(given, 1u) << "on the preview's first frame";
        for (int frame = 0; frame < 30; ++frame) {
            frames(1);
            const size_t now = releasedOf(out).size();
            EXPECT_LE(now - given, 1u) << "frame " << frame;
            given = now;
        }
        EXPECT_EQ(releasedOf(with(out, {kMiniCommon})), out) << "the preview";
        tapNamed("Button_Start");
        advance(1.f);
        MiniBaseLayer* game = runningGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(releasedOf(with(out, {kMiniCommon})), out) << "the play";
        game->setScore(way.leave == Leave::LostThenTheListsClose ? 0 : game->getTargetScore());
        if (way.leave == Leave::WonThenThePausePanelsQuit) {
            game->showPausePanel();
        } else {
            game->showGameOverPanel();
        }
        switch (way.leave) {
        case Leave::CollectedAfterAWhile: {
            // A band of one sheet comes back a frame under the panel, all of them whole before its quit
            // button pops in.
            std::vector<int> before = rowsUploaded(out);
            for (int frame = 0; frame < 90; ++frame) {
                frames(1);
                const std::vector<int> now = rowsUploaded(out);
                EXPECT_LE(sheetsSent(out, before, now, "frame " + std::to_string(frame)), 1)
                    << "frame " << frame;
                before = now;
            }
            for (const std::string& sheet : out) EXPECT_TRUE(texture(sheet)->isUploaded()) << sheet;
            tapNamed("Button_Quit");
            break;
        }
        case Leave::AtOnce:
            game->quitGame();
            break;
        case Leave::WonThenThePausePanelsQuit: {
            // Only quitting leads back: the sheets are uploaded beside the frame while the panel shows,
            // and none is made resident before the quit (the play may go on).
            engine::TextureCache* cache = engine::TextureCache::getInstance();
            bool allSent = false;
            for (int frame = 0; frame < 30 && !allSent; ++frame) {
                frames(1);
                std::vector<engine::Texture2D*> sent;
                size_t underWay = 0;
                for (const std::string& sheet : out) {
                    if (!cache->isPrefetched(texture(sheet))) continue;
                    sent.push_back(texture(sheet));
                    underWay += cache->isPrefetchDone(texture(sheet)) ? 0 : 1;
                }
                EXPECT_LE(underWay, size_t(TreatmentSheets::kDecodedAhead)) << "frame " << frame;
                ASSERT_TRUE(loaderDone(sent)) << "frame " << frame;
                allSent = sent.size() == out.size();
            }
            EXPECT_TRUE(allSent) << "all went to the loader while the panel showed";
            EXPECT_EQ(releasedOf(out), out) << "resident before the quit";
            advance(1.f);
            tapNamed("Button_Quit");
            break;
        }
        case Leave::LostThenTheListsClose:
            game->quitGame();
            advance(3.5f);
            EXPECT_EQ(releasedOf(out), std::vector<std::string>()) << "on the list";
            tapNamed("Button_Close");
            break;
        }
        // The pop and the treatment's frame.
        frames(1);
        ASSERT_EQ(director()->getSceneStackSize(), 1u);
        EXPECT_EQ(releasedOf(out), std::vector<std::string>());
        EXPECT_EQ(reads, engine::Texture2D::filesReadAtUpload())
            << "a sheet was read from its file mid-frame";
        for (const std::string& sheet : out) EXPECT_TRUE(pixelsOf(texture(sheet)) == pixels[sheet]) << sheet;
        advance(0.5f);
    }
}

// The treatment's loading cover on real GL: a frame takes over one sheet uploaded beside it (the
// view's loader) or, where uploads stay on the main thread, sends at most one sheet's worth of
// TreatmentSheets::kBytesPerFrame; no more than two decoded copies are held at once, and every sheet
// is whole before the treatment's first frame.
TEST_F(ScreenSheetsTest, TheTreatmentsCoverSendsItsSheetsABudgetAFrameAndAllBeforeTheTreatment)
{
    loadGame();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const bool beside : {true, false}) {
        SCOPED_TRACE(beside ? "uploaded beside the frame" : "uploaded on the main thread");
        switchTo(SCENE_ID_HOME);
        for (const std::string& sheet : kTreatment) ASSERT_TRUE(texture(sheet)->isOnDemand()) << sheet;
        uint32_t generation = 0;
        const engine::GLContextState::SharedContextRunner runner =
            engine::GLContextState::sharedContextRunner(generation);
        ASSERT_TRUE(runner) << "the headless view uploads beside the frame";
        if (!beside) engine::GLContextState::dropSharedContextRunner(generation);
        switchTo(SCENE_ID_GAME);
        std::vector<int> before = rowsUploaded(kTreatment);
        int frames = 0;
        while (UIManager::getInstance()->findForm(WINDOW_ID_GAME) == nullptr && frames < 600) {
            this->frames(1);
            ++frames;
            const std::vector<int> now = rowsUploaded(kTreatment);
            int unfinished = 0;
            for (const std::string& sheet : kTreatment)
                unfinished += texture(sheet)->isUploadUnfinished() ? 1 : 0;
            EXPECT_LE(sheetsSent(kTreatment, before, now, "frame " + std::to_string(frames)), 1)
                << "frame " << frames;
            EXPECT_LE(cache->getPrefetchCount() + size_t(unfinished), size_t(TreatmentSheets::kDecodedAhead))
                << "frame " << frames;
            before = now;
        }
        if (!beside) engine::GLContextState::setSharedContextRunner(generation, runner);
        ASSERT_NE(UIManager::getInstance()->findForm(WINDOW_ID_GAME), nullptr);
        for (const std::string& sheet : kTreatment) EXPECT_TRUE(texture(sheet)->isUploaded()) << sheet;
    }
}

} // namespace
