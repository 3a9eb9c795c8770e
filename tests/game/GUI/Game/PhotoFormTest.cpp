/*
 * Checks the photo screen from the picture it asks of another form to the file it saves and the
 * calls it makes to the host. PictureSource supplies a two-coloured picture, and the fixture
 * replaces the host methods with its own, so hand-overs and mails are counted and never leave the
 * test. Saving takes about a second, so most tests press a button, let time pass and then compare
 * counts. The last fixture only checks the layout in a wide window.
 */
#include <string>
#include <vector>

#include "App/KeshJni.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/DialogBase.h"
#include "GUI/Game/PhotoForm.h"
#include "GUI/UIFactory.h"
#include "core/FileUtils.h"
#include "game/GUI/GuiGLTest.h"
#include "game/GUI/ProbeForm.h"
#include "platform/JniHelper.h"
#include "render/Image.h"
#include "scene/ColorLayer.h"
#include "scene/RenderTexture.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"

using engine::Vec2;
using testsupport::near;
using testsupport::pixel;
using testsupport::Rgba;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A screen whose picture is red above the middle and blue below it.
class PictureSource : public ProbeForm {
public:
    PictureSource() : ProbeForm(WINDOW_ID_GAME) {}
    // Clears the whole picture to blue and draws a red layer 480 high from y = 480 upwards. Having
    // different colours above and below the middle reveals a picture that was saved or shown
    // upside down.
    engine::RenderTexture* getPictureRender() override
    {
        engine::RenderTexture* picture = engine::RenderTexture::create(640, 960, engine::PixelFormat::RGB565);
        picture->beginWithClear(0.f, 0.f, 1.f, 1.f);
        engine::ColorLayer* top = engine::ColorLayer::create(engine::Color4B(255, 0, 0, 255), 640.f, 480.f);
        top->setPosition(Vec2(0.f, 480.f));
        picture->visitNode(top);
        picture->end();
        return picture;
    }
};

class PhotoFormTest : public GuiGLTest {
protected:
    void SetUp() override
    {
        GuiGLTest::SetUp();
        // A skip or a fatal failure in the base set-up returns only from that function, so the
        // derived one has to stop by itself before it uses the scene.
        if (IsSkipped() || HasFatalFailure()) return;
        source = UIFactory::getInstance()->showForm<PictureSource>(WINDOW_ID_GAME);
        scene()->addChild(source);
        useCapturePath(writablePath() + "photos/capture.png");
        for (const char* method : {"flushCameraEnviroment", "sendEmail"})
            engine::JniHelper::setHostMethod(
                method, "(Ljava/lang/String;)V",
                std::function<void(const std::string&)>([](const std::string&) {}));
    }
    void useCapturePath(const std::string& path)
    {
        capturePath = path;
        // The lambda holds its own copy of the path. Calling this again replaces the answer, which
        // is how the failure test switches paths.
        engine::JniHelper::setHostMethod("getCaptureImgPath", "()Ljava/lang/String;",
                                         std::function<std::string()>([path] { return path; }));
    }
    PhotoForm* openPhoto(Form* from)
    {
        PhotoForm* photo = UIFactory::getInstance()->showPhotoForm(from);
        if (photo) scene()->addChild(photo, 5);
        // Whatever the opening itself asked of the host is wiped here, so the counts in the tests
        // begin at zero for each photo.
        clearHostCalls();
        return photo;
    }
    // Calls the handlers directly instead of tapping, so a message box lying over the buttons
    // cannot get in the way. Any other character, such as '-', presses nothing.
    static void press(PhotoForm* photo, char button)
    {
        if (button == 'S') photo->onFaceButtonClicked(nullptr, TouchType::ENDED);
        if (button == 'P') photo->onPhotoButtonClicked(nullptr, TouchType::ENDED);
    }
    int boxes() const
    {
        int count = 0;
        // Only direct children of the scene are counted, which is where the form puts its boxes.
        for (engine::Node* child : scene()->getChildren()) count += dynamic_cast<DialogBase*>(child) ? 1 : 0;
        return count;
    }
    PictureSource* source = nullptr;
    std::string capturePath;
};

TEST_F(PhotoFormTest, StoreAndSendSaveOnceAndMailAfterTheHandOver)
{
    struct Step {
        char press; // 'S' send, 'P' store, '-' none
        float then; // seconds that pass afterwards
        // Both numbers are totals since the photo was opened, not changes made by the step.
        int handOvers;
        int mails;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In "send twice" the first press saves, and after 1.05 s there is one hand-over and one mail;
    // the second press mails at once without saving again. In the last case the send comes 0.5 s
    // after the store and has to wait, and both calls are there at 1.05 s.
    const Case cases[] = {
        {"send twice", {{'S', 0.f, 0, 0}, {'-', 1.05f, 1, 1}, {'S', 0.f, 1, 2}}},
        {"store then send", {{'P', 0.f, 0, 0}, {'-', 1.05f, 1, 0}, {'S', 0.f, 1, 1}}},
        {"send in the first second after store", {{'P', 0.5f, 0, 0}, {'S', 0.f, 0, 0}, {'-', 0.55f, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoForm* photo = openPhoto(source);
        ASSERT_NE(photo, nullptr);
        for (const Step& step : c.steps) {
            press(photo, step.press);
            advance(step.then);
            EXPECT_EQ(hostCallCount("flushCameraEnviroment"), step.handOvers)
                << step.press << " " << step.then;
            EXPECT_EQ(hostCallCount("sendEmail"), step.mails) << step.press << " " << step.then;
        }
        // The path is asked for once per photo however many buttons are pressed, which shows that
        // the picture is saved only once.
        EXPECT_EQ(hostCallCount("getCaptureImgPath"), 1);
        for (const engine::HostCall& call : engine::JniHelper::getCallHistory()) {
            if (call.name == "flushCameraEnviroment" || call.name == "sendEmail") {
                EXPECT_EQ(std::get<std::string>(call.args.at(0)), capturePath);
            }
        }
        photo->removeFromParent();
        frames(1);
    }
}

TEST_F(PhotoFormTest, TheSavedFileIsThePictureWithTheLogo)
{
    PhotoForm* photo = openPhoto(source);
    ASSERT_NE(photo, nullptr);
    // This test taps the real button, so the panel has to have finished popping up.
    advance(0.4f); // popped in
    tapWidget("Button_photos");
    EXPECT_EQ(boxes(), 1);
    EXPECT_TRUE(EntityMgr::getInstance()->createPlayer()->dialogPopAdEnabled);
    advance(1.1f);
    ASSERT_EQ(hostCallCount("flushCameraEnviroment"), 1);

    engine::Image* saved = engine::Image::createWithFile(capturePath);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->getWidth(), 640);
    ASSERT_EQ(saved->getHeight(), 960);
    // Top down: red above, blue below, the logo near the bottom right.
    EXPECT_TRUE(near(pixel(saved, 100, 100), kRed));
    // Rows in the saved file count from the top, so row 900 of 960 is in the lower, blue half.
    EXPECT_TRUE(near(pixel(saved, 100, 900), kBlue));
    // Column 512, 96 rows above the bottom, lies in the blue half too, so any other colour there
    // has to come from the logo. The wide tolerance of 40 rules out a mere rounding difference.
    EXPECT_FALSE(near(pixel(saved, 512, 960 - 96), kBlue, 40));

    // The preview in the photo panel shows the same picture the right way up (under the box's shade).
    engine::Image* frame = renderFrame();
    engine::Widget* panel = widget("Panel_photo");
    ASSERT_NE(panel, nullptr);
    const Vec2 top = panel->convertToWorldSpace(Vec2(20.f, panel->getContentSize().height - 20.f));
    const Vec2 bottom = panel->convertToWorldSpace(Vec2(20.f, 20.f));
    // World y grows upwards and image rows grow downwards, so a point at y = 700 is read from row
    // 259.
    const Rgba above = pixel(frame, int(top.x), 959 - int(top.y));
    const Rgba below = pixel(frame, int(bottom.x), 959 - int(bottom.y));
    // The shade darkens every colour, so one channel is compared with the other and not with a
    // fixed value.
    EXPECT_GT(above.r, 4 * above.b);
    EXPECT_GT(below.b, 4 * below.r);
}

TEST_F(PhotoFormTest, AFileThatIsNotWrittenIsNeverHandedOnOrMailed)
{
    // A file where the folder should be.
    engine::FileUtils::getInstance()->writeStringToFile("not a folder", writablePath() + "blocked");
    // The first path needs a folder where a plain file already stands, so it cannot be created.
    const std::string unwritable[] = {writablePath() + "blocked/capture.png", ""};
    for (const std::string& path : unwritable) {
        SCOPED_TRACE(path);
        useCapturePath(path);
        PhotoForm* photo = openPhoto(source);
        ASSERT_NE(photo, nullptr);
        testsupport::LogCapture log;
        press(photo, 'S');
        advance(1.2f);
        // Pressed again after the failure to show that it is final: the path is still asked for
        // only once, and nothing is handed over or mailed.
        press(photo, 'P');
        press(photo, 'S');
        advance(1.2f);
        EXPECT_EQ(photo->getSaveState(), PhotoForm::SaveState::Failed);
        EXPECT_EQ(hostCallCount("getCaptureImgPath"), 1);
        EXPECT_EQ(hostCallCount("flushCameraEnviroment"), 0);
        EXPECT_EQ(hostCallCount("sendEmail"), 0);
        EXPECT_TRUE(log.containsError({"PhotoForm", "could not be written"}));
        // The store button's box, and the notice once.
        EXPECT_EQ(boxes(), 2);
        // Gathered first and removed afterwards, because removing a box changes the list of
        // children being walked.
        std::vector<engine::Node*> shown;
        for (engine::Node* child : scene()->getChildren())
            if (dynamic_cast<DialogBase*>(child)) shown.push_back(child);
        for (engine::Node* box : shown) box->removeFromParent();
        photo->removeFromParent();
        frames(1);
    }
}

TEST_F(PhotoFormTest, WithoutMailTheButtonsDoNothing)
{
    // Set before the buttons are pressed. With this answer a press stops before the save begins,
    // so no path is asked for, no box opens and the state stays NotAsked.
    hostAnswers("isrequestEmail", false);
    PhotoForm* photo = openPhoto(source);
    ASSERT_NE(photo, nullptr);
    press(photo, 'P');
    press(photo, 'S');
    advance(1.2f);
    EXPECT_EQ(hostCallCount("getCaptureImgPath"), 0);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(photo->getSaveState(), PhotoForm::SaveState::NotAsked);
}

TEST_F(PhotoFormTest, WithoutASourceOnlyTheFrameShowsAndCloseRemovesIt)
{
    PhotoForm* photo = openPhoto(nullptr);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getPictureSprite(), nullptr);
    // Only one photo screen can be open at a time: a second request gets null even though it has a
    // source.
    EXPECT_EQ(UIFactory::getInstance()->showPhotoForm(source), nullptr);
    advance(0.4f);
    tapWidget("Button_close");
    // Closing is animated, so the form is looked for only after that has had time to end.
    advance(0.6f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO), nullptr);
}

class WidePhotoFormTest : public GuiGLTest {
protected:
    Options options() const override { return wideOptions(); }
};

TEST_F(WidePhotoFormTest, TheBackdropCoversAWideWindow)
{
    PhotoForm* photo = UIFactory::getInstance()->showPhotoForm(nullptr);
    ASSERT_NE(photo, nullptr);
    scene()->addChild(photo);
    frames(1);
    ASSERT_NE(photo->getRootLayout(), nullptr);
    EXPECT_EQ(photo->getRootLayout()->getContentSize(), director()->getWinSize());
    // This point is far to the right of the 640-wide design area. The backdrop must take touches
    // there as well, or they would reach the screen behind it.
    EXPECT_TRUE(photo->getRootLayout()->canTakeTouchAt(engine::Vec2(1500.f, 900.f)));
}

} // namespace
