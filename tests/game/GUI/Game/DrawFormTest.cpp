/*
 * Plays the drawing screen through taps, drags, direct calls and posted notifications, and judges
 * the result by pixels read back from its render textures, by widget visibility and by the forms
 * UIManager finds. DrawFormTest puts one fresh screen into the scene for each test, and the tests
 * change the shared Player before they post a notification or build another screen.
 * PhotoLayersTest builds on the same screen and follows the photo's layers from being made, one
 * step a frame, to being taken by the photo or dropped with the screen. Time moves by frames() and
 * advance(), so the order of taps, waits and checks is part of what is tested.
 */
#include <string>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/DrawForm.h"
#include "GUI/Game/GraphicsBoard.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PhotoForm.h"
#include "GUI/Game/PhotoLayers.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/MenuControl.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "core/Director.h"
#include "core/NotificationCenter.h"
#include "game/GUI/GuiGLTest.h"
#include "game/GUI/ProbeForm.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "ui/Button.h"

using engine::Vec2;
using testsupport::near;
using testsupport::pixel;
using testsupport::Rgba;

namespace {

// What the board's layer holds where nothing was drawn. Alpha 0 sets it apart from kCleared, the
// opaque black that an RGB565 texture gives.
constexpr Rgba kClear{0, 0, 0, 0};
// Where nothing of the layout takes the touch.
const Vec2 kStart(200.f, 640.f);

class DrawFormTest : public GuiGLTest {
protected:
    // A skip or a fatal failure in the base set-up ends just that function, so it has to be asked
    // for here before anything of the engine is touched.
    void SetUp() override
    {
        GuiGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The sheets go in before the form is built, so that sprite frames looked up by name can
        // be found in the cache.
        for (const char* sheet : {"Picture/game.plist", "Picture/deco.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        form = UIFactory::getInstance()->showDrawForm();
        ASSERT_NE(form, nullptr);
        scene()->addChild(form);
        // One frame runs the screen, then the sounds so far are forgotten: a test that checks
        // soundsPlayed() counts what it caused itself.
        frames(1);
        clearSounds();
    }
    Player* player() const { return EntityMgr::getInstance()->createPlayer(); }
    // The layer at window point (x, y), y up: the board covers the window from its corner.
    Rgba layerAt(const Vec2& p)
    {
        // The y-up value serves as the image row without turning it round. The photo's preview
        // needs 959 - y instead, as CameraOpensThePhotoOfTheDrawing shows.
        engine::Image* image = form->getBoard()->render_texture()->newImage(true);
        return pixel(image, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // A failed ASSERT leaves this helper but not the test that called it, which then runs on in
    // view mode.
    void enterDrawing()
    {
        tapWidget("Button_draw");
        ASSERT_TRUE(form->isDrawingMode());
    }
    // Not retained by the fixture; it is a child of the scene. A test that removes the form must
    // set this again before using it.
    DrawForm* form = nullptr;
};

TEST_F(DrawFormTest, ViewModeDrawsNothing)
{
    EXPECT_FALSE(form->isDrawingMode());
    // The same path leaves a stroke in EraserTakesStrokesOut once drawing mode is on, so a clear
    // midpoint here comes from the mode and not from the path.
    drag(kStart, kStart + Vec2(200.f, 0.f), 0.3f, 10);
    // Calling the listener directly checks the mode even if no touch of the drag ever reached it.
    form->onDrawSthListener(nullptr, engine::Widget::TouchEventType::MOVED);
    EXPECT_TRUE(near(layerAt(kStart + Vec2(100.f, 0.f)), kClear));
}

TEST_F(DrawFormTest, TheToolPanelLeavesTheMiniGameButtonClear)
{
    // The mini-game button stays while drawing; the tool panel must not lie over it.
    enterDrawing();
    engine::Widget* panel = widget("Panel_brush_bg");
    engine::Widget* mini = widget("Button_mini");
    ASSERT_TRUE(panel && mini);
    // A bounding box is given in the parent's coordinates, so the two can be compared only under
    // one parent.
    ASSERT_EQ(panel->getParent(), mini->getParent());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(mini->isVisible());
    EXPECT_FALSE(panel->getBoundingBox().intersectsRect(mini->getBoundingBox()));
}

TEST_F(DrawFormTest, MovesFromElevenToThreeHundredDraw)
{
    enterDrawing();
    EXPECT_FALSE(widget("Panel_brush_bg") == nullptr);
    struct Case {
        float length;
        bool draws;
    };
    // Lengths truncate: 10.9 is 10, 300.9 is 300.
    const Case cases[] = {{10.9f, false}, {11.f, true}, {300.9f, true}, {301.f, false}, {5.f, false}};
    // Each case is one touch from kStart straight down. A move that draws takes the last point
    // along, a refused one leaves it at kStart. The layer is read halfway, 5.5 below the start for
    // a length of 11. The touch ends and the layer is cleared so that the next case starts from
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        down(kStart);
        frames(1);
        const Vec2 to = kStart + Vec2(0.f, -c.length);
        move(to);
        frames(1);
        const Vec2 expectedLast = c.draws ? to : kStart;
        EXPECT_FLOAT_EQ(form->getLastPoint().x, expectedLast.x);
        EXPECT_FLOAT_EQ(form->getLastPoint().y, expectedLast.y);
        const Rgba mid = layerAt(kStart + Vec2(0.f, -c.length / 2.f));
        EXPECT_EQ(mid.a > 0, c.draws);
        up(to);
        frames(1);
        form->getBoard()->ClearRenderTexture();
    }
    // A short move keeps the last point, so the line goes on from it once far enough.
    down(kStart);
    // 6 is too short to draw. The second move is 12 when measured from the start, so it draws; had
    // the first move shifted the last point, it would measure 6 again and be refused too.
    move(kStart + Vec2(6.f, 0.f));
    move(kStart + Vec2(12.f, 0.f));
    EXPECT_FLOAT_EQ(form->getLastPoint().x, kStart.x + 12.f);
    up(kStart + Vec2(12.f, 0.f));
    frames(1);
}

TEST_F(DrawFormTest, StampModeStampsOncePerTouch)
{
    enterDrawing();
    // The notification carries no index. The form reads it from the player, so the index must be
    // set before the post.
    player()->pictureIndex = 2;
    engine::NotificationCenter::getInstance()->postNotification("SetPictureImg");
    EXPECT_FALSE(form->isStrokeMode());

    // The drag passes 200 below the start, and that spot must stay clear: moves do not stamp. The
    // tap that follows stamps the very same spot, which proves that it can take a stamp at all.
    drag(kStart, kStart + Vec2(0.f, -250.f), 0.3f, 10);
    EXPECT_GT(layerAt(kStart).a, 0);
    EXPECT_TRUE(near(layerAt(kStart + Vec2(0.f, -200.f)), kClear));
    const Vec2 second = kStart + Vec2(0.f, -200.f);
    tap(second);
    EXPECT_GT(layerAt(second).a, 0);

    // The brush picker's colour brings strokes back.
    player()->brushIndex = 3;
    engine::NotificationCenter::getInstance()->postNotification("SetBrushColor");
    EXPECT_TRUE(form->isStrokeMode());
    EXPECT_EQ(form->getBoard()->graphics_sprite()->getColor(), engine::Color3B(108, 236, 188));
    EXPECT_EQ(form->getBoard()->graphics_sprite()->getOpacity(), 255);
}

TEST_F(DrawFormTest, PickerIndicesOutsideTheTablesFallBackToTheFirst)
{
    // Opened before the first post, because the errors are logged while the notifications are
    // handled.
    testsupport::LogCapture log;
    player()->brushIndex = 9;
    engine::NotificationCenter::getInstance()->postNotification("SetBrushColor");
    EXPECT_EQ(form->getBoard()->graphics_sprite()->getColor(), engine::Color3B(115, 106, 236));
    player()->pictureIndex = -1;
    engine::NotificationCenter::getInstance()->postNotification("SetPictureImg");
    // A bad picture index still switches to stamping; it changes which picture is used, not the
    // mode.
    EXPECT_FALSE(form->isStrokeMode());
    EXPECT_TRUE(log.containsError({"DrawForm", "brush index 9"}));
    EXPECT_TRUE(log.containsError({"DrawForm", "picture index -1"}));
}

TEST_F(DrawFormTest, EraserTakesStrokesOut)
{
    enterDrawing();
    drag(kStart, kStart + Vec2(200.f, 0.f), 0.2f, 10);
    const Vec2 middle = kStart + Vec2(100.f, 0.f);
    EXPECT_GT(layerAt(middle).a, 0);
    tapWidget("Button_eraser");
    // The chosen tool is shown enlarged to 1.4 and the other one stands at 1, so the scale tells
    // which is active.
    EXPECT_FLOAT_EQ(widget("Button_eraser")->getScaleX(), 1.4f);
    EXPECT_FLOAT_EQ(widget("Button_brushes")->getScaleX(), 1.f);
    // The stroke runs from x 200 to 400 at y 640, and the eraser crosses it at x 300 from y 700
    // down to 580. The crossing must be clear, while x 220, 80 away from the eraser's path, must
    // keep its stroke.
    drag(middle + Vec2(0.f, 60.f), middle + Vec2(0.f, -60.f), 0.2f, 6);
    EXPECT_TRUE(near(layerAt(middle), kClear));
    EXPECT_GT(layerAt(kStart + Vec2(20.f, 0.f)).a, 0);
}

TEST_F(DrawFormTest, ReturnGoesBackToViewMode)
{
    enterDrawing();
    // The menu is hidden in drawing mode, which gives the check after the return something to
    // compare with.
    EXPECT_FALSE(form->getMenu()->isVisible());
    tapWidget("Button_return");
    EXPECT_FALSE(form->isDrawingMode());
    EXPECT_TRUE(form->getMenu()->isVisible());
    EXPECT_TRUE(widget("Button_xiangji")->isVisible());
}

TEST_F(DrawFormTest, MiniButtonOpensTheMiniGamesOverTheScreen)
{
    // Noted before the tap, since scene() may be asked again later and the test needs the one that
    // was running.
    engine::Scene* drawing = scene();
    tapWidget("Button_mini");
    EXPECT_NE(director()->getRunningScene(), drawing);
    // The drawing screen waits underneath.
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_DRAW), form);
}

TEST_F(DrawFormTest, CameraOpensThePhotoOfTheDrawing)
{
    enterDrawing();
    drag(kStart, kStart + Vec2(200.f, 0.f), 0.2f, 10);
    // The camera button is hidden in drawing mode, so the screen has to go back to view mode
    // before it can be tapped.
    tapWidget("Button_return");
    tapWidget("Button_xiangji");
    // The child with tag 100 is there right after the tap and gone half a second later, when the
    // photo form has opened.
    EXPECT_NE(form->getChildByTag(100), nullptr);
    advance(0.5f);
    EXPECT_EQ(form->getChildByTag(100), nullptr);
    auto* photo = dynamic_cast<PhotoForm*>(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO));
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(widget("Button_xiangji")->isEnabled());
    EXPECT_TRUE(widget("Button_draw")->isVisible());
    // The photo holds the stroke where it was drawn.
    engine::Image* picture = photo->getPreview()->newImage(true);
    // The stroke's middle is (300, 640) with y up, which is row 959 - 640 = 319 of the picture.
    // The second sample lies 60 higher, at row 259. The two are compared with each other because
    // the photo also holds the background, so no fixed colour can be expected.
    const Vec2 middle = kStart + Vec2(100.f, 0.f);
    const Rgba stroke = pixel(picture, int(middle.x), 959 - int(middle.y));
    const Rgba off = pixel(picture, int(middle.x), 959 - int(middle.y + 60.f));
    EXPECT_FALSE(near(stroke, off, 30));
}

TEST_F(DrawFormTest, CameraWithAPhotoOpenDoesNothingVisible)
{
    // The probe form takes the photo's window id, so the camera finds that window already open. No
    // flash child, no sound and no disabled button may come of the tap.
    Form* open = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_PHOTO, WINDOW_ID_PHOTO);
    scene()->addChild(open);
    tapWidget("Button_xiangji");
    EXPECT_EQ(form->getChildByTag(100), nullptr);
    EXPECT_TRUE(widget("Button_xiangji")->isEnabled());
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(DrawFormTest, ThePatientWearsClothesOnlyWhenEveryToolWasUsed)
{
    player()->monsterList->initMonsterList();
    // Adds up the sizes of all groups in the returned map. The total must not be 0, or the second
    // case would expect no spots either and prove nothing.
    size_t records = 0;
    for (const auto& kind : *player()->monsterList->getMonsterType(-1)) records += kind.second.size();
    ASSERT_GT(records, 0u);
    struct Case {
        int toolsUsed;
        size_t spots;
    };
    // With 13 tools done the patient is dressed and shows no spot; with 12 there is one
    // MonsterWidget for each record.
    for (const Case& c : {Case{13, 0u}, Case{12, records}}) {
        SCOPED_TRACE(c.toolsUsed);
        // The screen from SetUp or from the case before goes first. The tool states are then
        // changed before the new screen is built, because the patient's look is checked on a newly
        // built one.
        form->removeFromParent();
        frames(1);
        for (int i = 0; i < Player::ITEM_USE_COUNT; ++i)
            player()->itemUse[i] = i < c.toolsUsed ? ITEM_USE_DONE : ITEM_USE_NONE;
        form = UIFactory::getInstance()->showDrawForm();
        ASSERT_NE(form, nullptr);
        scene()->addChild(form);
        PlayerControl* patient = form->getPatient();
        ASSERT_NE(patient, nullptr);
        size_t spots = 0;
        // The patient has children of other kinds too; the cast gives null for them and they count
        // as 0.
        for (engine::Node* child : patient->getChildren())
            spots += dynamic_cast<MonsterWidget*>(child) ? 1 : 0;
        EXPECT_EQ(spots, c.spots);
        if (c.toolsUsed == 13) {
            EXPECT_EQ(patient->getClothesState(), CLOTHES_DRESSED);
        }
    }
}

TEST_F(DrawFormTest, PictureForThePhotoLeavesTheButtonsOut)
{
    engine::RenderTexture* picture = form->getPictureRender();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelFormat(), engine::PixelFormat::RGB565);
    EXPECT_EQ(picture->getPixelsWide(), 640);
    EXPECT_EQ(picture->getPixelsHigh(), 960);
    // Making the picture must leave these widgets showing on the screen itself, whatever is left
    // out of the picture.
    for (const char* name : {"Button_draw", "Button_adorn", "Button_xiangji", "Button_mini", "Image_prop_bg"})
        EXPECT_TRUE(widget(name)->isVisible()) << name;
}

// An RGB565 texture reads back opaque.
constexpr Rgba kCleared{0, 0, 0, 255};
// Hidden while the player draws. Making the layers in that mode must not bring them back.
const char* const kHiddenInDrawing[] = {"Button_draw", "Button_adorn", "Button_xiangji"};

// How many pixels of the render texture are not `colour`.
int pixelsOtherThan(engine::RenderTexture* texture, const Rgba& colour)
{
    engine::Image* image = texture ? texture->newImage(true) : nullptr;
    // -1 fails both kinds of check made on the result, equal to 0 and greater than 0, so a missing
    // texture cannot pass as a cleared or a drawn one.
    if (!image) return -1;
    int other = 0;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            const Rgba p = pixel(image, x, y);
            other += (p.r != colour.r || p.g != colour.g || p.b != colour.b || p.a != colour.a) ? 1 : 0;
        }
    }
    return other;
}

// The photo's layers on the drawing screen (see PhotoLayers).
class PhotoLayersTest : public DrawFormTest {
protected:
    // Frames until the set is complete; the frame on which each layer and the rehearsal were first
    // seen done.
    void stepUntilComplete(PhotoLayers* layers, int doneOn[3])
    {
        // The caller fills doneOn with -1, and each slot keeps the first frame on which its step
        // was seen done. After 150 frames the loop gives up, so a set that never completes fails
        // the caller's checks instead of hanging the test.
        for (int frame = 1; frame <= 150 && doneOn[2] < 0; ++frame) {
            frames(1);
            const bool done[3] = {layers->getLayer(PhotoLayers::kPicture) != nullptr,
                                  layers->getLayer(PhotoLayers::kPreview) != nullptr, layers->isComplete()};
            for (int i = 0; i < 3; ++i) {
                if (done[i] && doneOn[i] < 0) doneOn[i] = frame;
            }
        }
    }
    // Needs view mode, where the camera button can be tapped. Half a second takes it past the
    // flash. The result is null if no PhotoForm has opened, so callers assert it.
    PhotoForm* takePhoto()
    {
        tapWidget("Button_xiangji");
        advance(0.5f);
        return dynamic_cast<PhotoForm*>(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO));
    }
};

TEST_F(PhotoLayersTest, TheDrawingScreenMakesThePhotoLayersAStepAFrameAndThePhotoTakesThemOver)
{
    PhotoLayers* layers = form->photoLayers();
    ASSERT_NE(layers, nullptr);
    // The screen lets go of the set when the photo takes it, yet the set is looked at after that.
    // The release at the end of the test pairs with this.
    layers->retain();
    EXPECT_EQ(layers->getWidth(), 640);
    EXPECT_EQ(layers->getHeight(), 960);
    EXPECT_EQ(layers->getLayer(PhotoLayers::kPicture), nullptr) << "nothing on the screen's first frame";

    // The rehearsal runs while the player draws: the buttons the photo leaves out stay hidden.
    enterDrawing();
    int doneOn[3] = {-1, -1, -1};
    stepUntilComplete(layers, doneOn);
    // Frames are counted from 1, so the picture may not be there on the first one. The strictly
    // rising numbers that follow show that no two steps shared a frame.
    EXPECT_GT(doneOn[0], 1);
    EXPECT_GT(doneOn[1], doneOn[0]) << "one step a frame";
    EXPECT_GT(doneOn[2], doneOn[1]) << "one step a frame";
    ASSERT_TRUE(layers->isComplete());
    for (const char* name : kHiddenInDrawing) EXPECT_FALSE(widget(name)->isVisible()) << name;
    engine::RenderTexture* picture = layers->getLayer(PhotoLayers::kPicture);
    engine::RenderTexture* preview = layers->getLayer(PhotoLayers::kPreview);
    for (engine::RenderTexture* layer : {picture, preview}) {
        EXPECT_EQ(layer->getPixelFormat(), engine::PixelFormat::RGB565);
        EXPECT_EQ(pixelsOtherThan(layer, kCleared), 0) << "handed over cleared, as new ones";
    }

    // The picture's render texture goes with the photo's first frame; its texture stays in the photo.
    engine::Texture2D* pictureTexture = picture->getTexture();
    // The render texture around it goes away with the photo's first frame. Holding the texture
    // keeps its address from being used again, so that comparing pointers below means something.
    pictureTexture->retain();
    tapWidget("Button_return");
    PhotoForm* photo = takePhoto();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getPreview(), preview);
    ASSERT_NE(photo->getPictureSprite(), nullptr);
    EXPECT_EQ(photo->getPictureSprite()->getTexture(), pictureTexture);
    EXPECT_GT(pixelsOtherThan(preview, kCleared), 0) << "the photo is drawn on them";
    EXPECT_TRUE(layers->isTaken());
    EXPECT_EQ(layers->getLayer(PhotoLayers::kPicture), nullptr);
    EXPECT_EQ(layers->getLayer(PhotoLayers::kPreview), nullptr);
    EXPECT_EQ(form->photoLayers(), nullptr) << "the drawing screen let go of the set";
    EXPECT_EQ(preview->getReferenceCount(), 1u) << "the photo alone holds its preview";
    pictureTexture->release();
    layers->release();
}

TEST_F(PhotoLayersTest, TheNextPhotosLayersAreMadeUnderTheCamerasFlash)
{
    // Time enough for the first set to be complete, so the first photo takes it and the screen is
    // left without one.
    advance(2.f);
    PhotoForm* first = takePhoto();
    ASSERT_NE(first, nullptr);
    // An open photo would make the second tap on the camera do nothing.
    first->removeFromParent();
    frames(1);
    ASSERT_EQ(form->photoLayers(), nullptr);

    tapWidget("Button_xiangji");
    PhotoLayers* layers = form->photoLayers();
    ASSERT_NE(layers, nullptr);
    layers->retain();
    EXPECT_EQ(layers->getLayer(PhotoLayers::kPicture), nullptr) << "not on the tap's frame";
    // 0.35 and the 0.15 below add up to the half second takePhoto() waits. At the first stop all
    // the steps must be done and the photo not yet open.
    advance(0.35f);
    EXPECT_TRUE(layers->isComplete()) << "before the flash is over";
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO), nullptr);
    // Fetched before the photo opens, because getLayer() gives null once the layer has been taken.
    engine::RenderTexture* preview = layers->getLayer(PhotoLayers::kPreview);
    advance(0.15f);
    auto* second = dynamic_cast<PhotoForm*>(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPreview(), preview);
    EXPECT_TRUE(layers->isTaken());
    layers->release();
}

// The rehearsal meets the photo's drawing states unseen, so the photo's first frame meets none the
// driver has not met.
TEST_F(PhotoLayersTest, AfterTheRehearsalThePhotosFirstFrameMeetsNoNewDrawingState)
{
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    // Switched on before the wait in which the layers are made, so that the states met in the
    // rehearsal are in the count.
    renderer->setRecordingDrawStates(true);
    advance(2.f);
    ASSERT_NE(form->photoLayers(), nullptr);
    ASSERT_TRUE(form->photoLayers()->isComplete());
    tapWidget("Button_xiangji");
    // The flash, up to its last frame.
    advance(0.38f);
    ASSERT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO), nullptr);
    // Counted 0.38 after the tap, with the photo not yet open. It is open at 0.43, and an
    // unchanged count means that its first drawing added no state.
    const size_t known = renderer->getRecordedDrawStateCount();
    advance(0.05f);
    ASSERT_NE(UIManager::getInstance()->findForm(WINDOW_ID_PHOTO), nullptr);
    EXPECT_EQ(renderer->getRecordedDrawStateCount(), known);
    renderer->setRecordingDrawStates(false);
}

TEST_F(PhotoLayersTest, LayersNeverTakenGoWithTheDrawingScreen)
{
    advance(2.f);
    PhotoLayers* layers = form->photoLayers();
    ASSERT_NE(layers, nullptr);
    ASSERT_TRUE(layers->isComplete());
    engine::RenderTexture* made[2] = {layers->getLayer(PhotoLayers::kPicture),
                                      layers->getLayer(PhotoLayers::kPreview)};
    // Keeps both layers readable after the screen is gone. A count of 1 then shows that the screen
    // and the set have given up their own references.
    for (engine::RenderTexture* layer : made) layer->retain();
    form->removeFromParent();
    frames(2);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_DRAW), nullptr);
    for (engine::RenderTexture* layer : made) {
        EXPECT_EQ(layer->getReferenceCount(), 1u) << "only the test holds it now";
        layer->release();
    }
}

TEST_F(PhotoLayersTest, ALayerIsTakenOnceAndOnlyForItsSizeAndIndex)
{
    // stepsFirst is the number of makeNext() calls before a layer is asked for: one makes the
    // picture, three make both layers and run the rehearsal. With too few steps takeLayer() makes
    // the wanted layer itself. A width of 63 against the set's 64 is refused and leaves the set
    // untaken.
    struct Case {
        const char* what;
        int stepsFirst;
        size_t index;
        int width;
        bool taken;
    } cases[] = {
        {"made ahead", 3, PhotoLayers::kPreview, 64, true},
        {"nothing made yet: made on the spot", 0, PhotoLayers::kPreview, 64, true},
        {"the other one made first", 1, PhotoLayers::kPreview, 64, true},
        {"another size", 3, PhotoLayers::kPicture, 63, false},
        {"not in the set", 3, 2, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int rehearsals = 0;
        PhotoLayers* layers = PhotoLayers::create(
            64, 48, [&rehearsals](engine::RenderTexture*, engine::RenderTexture*) { ++rehearsals; });
        ASSERT_NE(layers, nullptr);
        layers->retain(); // looked at after the frame below
        for (int i = 0; i < c.stepsFirst; ++i) EXPECT_TRUE(layers->makeNext());
        // The callback runs once, within the three steps; a layer made on the spot needs no
        // rehearsal.
        EXPECT_EQ(rehearsals, c.stepsFirst == 3 ? 1 : 0);
        engine::RenderTexture* ahead = layers->getLayer(c.index);
        engine::RenderTexture* taken = layers->takeLayer(c.index, c.width, 48);
        EXPECT_EQ(taken != nullptr, c.taken);
        EXPECT_EQ(layers->isTaken(), c.taken);
        if (taken) {
            // Null when the layer had not been made yet, as after 0 or 1 steps for the preview;
            // then there is nothing to compare with.
            if (ahead) {
                EXPECT_EQ(taken, ahead);
            }
            EXPECT_EQ(taken->getPixelsWide(), 64);
            EXPECT_EQ(layers->getLayer(c.index), nullptr);
            EXPECT_EQ(layers->takeLayer(c.index, 64, 48), nullptr) << "taken once";
            EXPECT_FALSE(layers->makeNext()) << "nothing more is made once a layer is taken";
            // A layer held by nothing but the autorelease pool would not last past this frame.
            // takeLayer() leaves the caller with a reference, which is released below.
            frames(1);
            EXPECT_EQ(pixelsOtherThan(taken, kCleared), 0);
            taken->release();
        }
        layers->release();
    }
    // A height of 0 gives no set at all.
    EXPECT_EQ(PhotoLayers::create(64, 0, nullptr), nullptr);
}

} // namespace
