/*
 * Opens message boxes through showMessageBox and showMessageBoxID, taps their buttons and checks
 * which answer reaches the handler, when it comes and what is left on the scene. Answers arrive at
 * an Asker, which stamps them with the test clock, or at a plain function that writes to a global
 * list. Boxes are found among the scene's children, while UIManager keeps a single slot for their
 * window id, so the two can disagree when several are open. A box pops in and shrinks out over
 * stepped time, and the tests wait for both.
 */
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Dialog_YesNo.h"
#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "core/FileUtils.h"
#include "game/GUI/GuiTest.h"
#include "platform/JniHelper.h"
#include "scene/Label.h"
#include "support/LogCapture.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    // A text shorter than the tail is ruled out first, since the unsigned difference would
    // otherwise wrap round to a huge start position.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The pack's own message texts, read straight from the file.
std::string packMessage(const std::string& id)
{
    const std::string file = testsupport::HeadlessTest::demoAssetsDir() + "/Config/messageBox.json";
    rapidjson::Document doc;
    doc.Parse(engine::FileUtils::getInstance()->getStringFromFile(file).c_str());
    // The file has to be an array whose first element is an object keyed by message id. Anything
    // else gives an empty string, and so does an unknown id, so a test relying on a message should
    // make sure it is not empty.
    if (!doc.IsArray() || doc.Empty() || !doc[0].HasMember(id.c_str())) return "";
    return doc[0][id.c_str()].GetString();
}

// A screen that asks questions and notes the answers with the time they came.
class Asker : public engine::Ref {
public:
    // Appends to all three lists at once, so one index gives the answer, its data and its time.
    void onAnswer(MBCLICK_TYPE result, void* data)
    {
        answers.push_back(result);
        datas.push_back(data);
        times.push_back(clock ? clock() : 0.f);
    }
    std::vector<MBCLICK_TYPE> answers;
    std::vector<void*> datas;
    std::vector<float> times;
    // May be left empty, as for an Asker made inside a test; its answers are then stamped 0.
    std::function<float()> clock;
};

// A plain function has no object to keep its answers in, hence the global list. It outlives each
// test, so SetUp empties it.
std::vector<MBCLICK_TYPE> g_plainAnswers;
void plainAnswer(MBCLICK_TYPE result, void*)
{
    g_plainAnswers.push_back(result);
}

class MessageBoxTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        g_plainAnswers.clear();
        // Reference counted: new leaves the fixture with one reference, which TearDown gives back.
        asker = new Asker();
        asker->clock = [this] { return elapsed(); };
    }
    void TearDown() override
    {
        // The base tears down first and asker is released last, so it still exists while the scene
        // and any box left open are taken down.
        GuiTest::TearDown();
        asker->release();
    }
    // The boxes on the running scene, in the order they were added.
    std::vector<engine::Node*> boxes() const
    {
        std::vector<engine::Node*> found;
        for (engine::Node* child : scene()->getChildren()) {
            if (dynamic_cast<DialogBase*>(child)) found.push_back(child);
        }
        return found;
    }
    // A missing widget is reported and returned as null. Use this for widgets the box must have; a
    // test about absent ones should look at the log instead.
    engine::Widget* in(engine::Node* box, const std::string& name) const
    {
        auto* found = dynamic_cast<engine::Widget*>(testsupport::findByName(box, name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void tapIn(engine::Node* box, const std::string& name)
    {
        if (engine::Widget* target = in(box, name)) tapNode(target);
        // Tapping may itself run frames, so now is read again afterwards and stands for the moment
        // the tap was over.
        now = elapsed();
    }
    void step(float seconds)
    {
        advance(seconds);
        now = elapsed();
    }
    int buttonClicks() const
    {
        int count = 0;
        for (const std::string& path : soundsPlayed())
            count += endsWith(path, "Sound/android/button.ogg") ? 1 : 0;
        return count;
    }
    Asker* asker = nullptr;
    // The clock as of the last tapIn or step. Its address also serves as the opaque data pointer
    // that a handler must get back.
    float now = 0.f;
};

// No and Yes differ in timing: No reports at the press, while the box is still on the scene and
// shrinking, and the closing that follows must not report again.
TEST_F(MessageBoxTest, YesNoAnswersNoAtOnceAndCloses)
{
    showMessageBoxID("Item3", AlertHandler(asker, &Asker::onAnswer, &now), MT_YESNO);
    ASSERT_EQ(boxes().size(), 1u);
    engine::Node* box = boxes()[0];
    EXPECT_EQ(box->getLocalZOrder(), 200);
    EXPECT_EQ(static_cast<engine::Text*>(in(box, "Label_text"))->getString(), packMessage("Item3"));
    EXPECT_TRUE(in(box, "Button_no")->isVisible());
    step(0.3f); // popped in

    tapIn(box, "Button_no");
    ASSERT_EQ(asker->answers, std::vector<MBCLICK_TYPE>{MBCLICK_NO});
    EXPECT_EQ(asker->datas[0], &now) << "the data comes back unchanged";
    EXPECT_EQ(buttonClicks(), 1);
    EXPECT_EQ(boxes().size(), 1u) << "still shrinking";
    // Just over the 0.4 s of the shrink, after which the box has left both the scene and the
    // manager's slot.
    step(0.45f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(asker->answers.size(), 1u);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_MESSAGEBOX), nullptr);
}

TEST_F(MessageBoxTest, YesNoAnswersYesOnlyAfterTheShrink)
{
    showMessageBoxID("Item3", AlertHandler(asker, &Asker::onAnswer), MT_YESNO);
    engine::Node* box = boxes().at(0);
    engine::Widget* panel = in(box, "Image_1");
    step(0.35f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f);

    tapIn(box, "Button_yes");
    // Copied because now moves on with each step.
    const float pressed = now;
    EXPECT_TRUE(asker->answers.empty());
    step(0.3f);
    EXPECT_TRUE(asker->answers.empty());
    EXPECT_LT(panel->getScale(), 0.9f) << "shrinking";
    step(0.15f);
    ASSERT_EQ(asker->answers, std::vector<MBCLICK_TYPE>{MBCLICK_YES});
    // The tap's own frames count: the shrink began with the release.
    EXPECT_NEAR(asker->times[0] - pressed, 0.4f, 3.f * kFrameTime);
    // The answer and the removal need not fall in the same frame, so the box gets a little longer
    // to go.
    step(0.1f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(buttonClicks(), 1);
}

TEST_F(MessageBoxTest, AYesBoxShowsOneCentredButtonAndAnswersAtOnce)
{
    // This handler holds a plain function and no target object.
    showMessageBoxID("Item1", AlertHandler(&plainAnswer), MT_YES);
    engine::Node* box = boxes().at(0);
    EXPECT_EQ(static_cast<engine::Text*>(in(box, "Label_text"))->getString(), packMessage("Item1"));
    // The layout's No button is still there, just hidden, and Yes moves to half the panel's width.
    EXPECT_FALSE(in(box, "Button_no")->isVisible());
    engine::Widget* panel = in(box, "Image_1");
    EXPECT_FLOAT_EQ(in(box, "Button_yes")->getPositionX(), panel->getContentSize().width / 2.f);
    step(0.3f);

    tapIn(box, "Button_yes");
    // With a single button, Yes reports at the press, unlike Yes in the yes/no box.
    EXPECT_EQ(g_plainAnswers, std::vector<MBCLICK_TYPE>{MBCLICK_YES});
    EXPECT_EQ(boxes().size(), 1u);
    step(0.45f);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MessageBoxTest, AFunctionHandlerWinsOverAMemberOne)
{
    AlertHandler both(asker, &Asker::onAnswer);
    // Both kinds of callback are now set in one handler; the function is called and the member is
    // left out, so a press is not reported twice.
    both.functionCallback = &plainAnswer;
    showMessageBox("Sure?", both, MT_YESNO);
    step(0.3f);
    tapIn(boxes().at(0), "Button_no");
    EXPECT_EQ(g_plainAnswers, std::vector<MBCLICK_TYPE>{MBCLICK_NO});
    EXPECT_TRUE(asker->answers.empty());
}

TEST_F(MessageBoxTest, WithoutAHandlerTheButtonsOnlyClose)
{
    // With neither handler nor type given, the boxes still offer Yes.
    showMessageBoxID("Item1");
    showMessageBox("Plain words");
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(static_cast<engine::Text*>(in(boxes()[1], "Label_text"))->getString(), "Plain words");
    step(0.3f);
    // The later box goes first because it covers the earlier one. That one keeps index 0
    // throughout.
    tapIn(boxes()[1], "Button_yes");
    step(0.5f);
    tapIn(boxes()[0], "Button_yes");
    step(0.5f);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MessageBoxTest, TwoBoxesAreOpenAtOnceAndClosingEitherClearsTheSlot)
{
    // Round 0 closes the later box, which holds the manager's slot; round 1 closes the earlier
    // one, which does not.
    for (int closeFirst = 0; closeFirst < 2; ++closeFirst) {
        showMessageBox("first", AlertHandler(asker, &Asker::onAnswer), MT_YESNO);
        showMessageBox("second", AlertHandler(asker, &Asker::onAnswer), MT_YES);
        ASSERT_EQ(boxes().size(), 2u);
        engine::Node* first = boxes()[0];
        engine::Node* second = boxes()[1];
        EXPECT_EQ(first->getLocalZOrder(), 200);
        EXPECT_EQ(second->getLocalZOrder(), 200);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_MESSAGEBOX), second)
            << "the later one holds it";
        step(0.3f);

        engine::Node* closing = closeFirst ? first : second;
        engine::Node* staying = closeFirst ? second : first;
        // The later box lies on top and its backdrop takes every touch: to reach the earlier box
        // the test puts the later one under it.
        if (closing == first) second->setLocalZOrder(199);
        // The first box asks yes or no and is closed with No, which answers at once; the second is
        // a yes box, whose No button is hidden.
        tapIn(closing, closing == first ? "Button_no" : "Button_yes");
        step(0.5f);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0], staying);
        // The slot is emptied even when the box that closed was not the one in it. An empty slot
        // therefore does not mean that no box is open.
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_MESSAGEBOX), nullptr)
            << "close first=" << closeFirst;

        // The one left still works.
        staying->setLocalZOrder(200);
        tapIn(staying, "Button_yes");
        step(0.5f);
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(MessageBoxTest, ABoxAnswersOnceHoweverOftenItIsPressedWhileClosing)
{
    showMessageBoxID("Item3", AlertHandler(asker, &Asker::onAnswer), MT_YESNO);
    engine::Node* box = boxes().at(0);
    // Looked up before the first press, while the box is certain to be there.
    engine::Widget* yes = in(box, "Button_yes");
    step(0.3f);
    tapIn(box, "Button_no");
    tapNode(yes); // the panel is still large enough to be hit
    step(0.6f);
    // The first press settles the result. The later one on Yes brings neither an answer nor a
    // click sound.
    EXPECT_EQ(asker->answers, std::vector<MBCLICK_TYPE>{MBCLICK_NO});
    EXPECT_EQ(buttonClicks(), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MessageBoxTest, OnlyTouchEndedCloses)
{
    showMessageBoxID("Item3", AlertHandler(asker, &Asker::onAnswer), MT_YESNO);
    engine::Node* box = boxes().at(0);
    step(0.3f);
    engine::Widget* no = in(box, "Button_no");
    const engine::Vec2 centre = worldCenter(no);
    down(centre);
    frames(2);
    // A small move that stays on the button, so what prevents the answer is the cancel and not a
    // finger that slid off.
    move(centre + engine::Vec2(2.f, 0.f));
    frames(2);
    cancel();
    // Longer than the whole closing would take, so a delayed answer would have arrived by now.
    step(0.6f);
    EXPECT_TRUE(asker->answers.empty());
    EXPECT_EQ(buttonClicks(), 0);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_FLOAT_EQ(no->getScaleX(), 1.f) << "no squash on these buttons";
}

TEST_F(MessageBoxTest, TheBoxHidesTheBannerAndTheNativeAdvertisement)
{
    showMessageBoxID("Item3", AlertHandler(asker, &Asker::onAnswer), MT_YESNO);
    EXPECT_EQ(hostCallCount("hideBannerAD"), 1);
    EXPECT_EQ(hostCallCount("hideNativeAd"), 1);
    // From here the count covers the closing alone, apart from the call made when the box opened.
    clearHostCalls();
    step(0.3f);
    tapIn(boxes().at(0), "Button_no");
    step(0.5f);
    EXPECT_EQ(hostCallCount("hideNativeAd"), 2) << "the yes/no box's own destructor, then the common one";
    EXPECT_EQ(hostCallCount("showBannerAD"), 0) << "the banner is not brought back";

    clearHostCalls();
    showMessageBoxID("Item1");
    step(0.3f);
    tapIn(boxes().at(0), "Button_yes");
    step(0.5f);
    // Counted over opening and closing together: the yes box makes this call once in its life,
    // where the yes/no box made it three times.
    EXPECT_EQ(hostCallCount("hideNativeAd"), 1);
}

// When the yes/no box makes room for the host's native advertisement.
struct NativeAdCase {
    // The player's flag; when it is off the box asks for no advertisement, whatever the host says.
    bool dialogPopAdEnabled;
    bool haveNativeAd;
    bool popAdShown; // a pop-up was allowed lately
    // Decides the matter when a pop-up was shown lately: the native advertisement may then come
    // only if the host allows both together.
    bool nativeWithPop;
    // The expected outcome. It is true when the flag is on, an advertisement is loaded, and either
    // no pop-up was shown lately or the host allows both.
    bool asksForTheAd;
};

// Says what the case sets up, instead of gtest's dump of the struct's bytes.
void PrintTo(const NativeAdCase& c, std::ostream* out)
{
    *out << "pop-up ads " << (c.dialogPopAdEnabled ? "on" : "off") << ", native ad "
         << (c.haveNativeAd ? "loaded" : "missing") << ", pop-up "
         << (c.popAdShown ? "shown lately" : "not shown") << ", native "
         << (c.nativeWithPop ? "with" : "without")
         << " pop-up: " << (c.asksForTheAd ? "asks for the ad" : "no ad");
}

class MessageBoxNativeAdTest : public MessageBoxTest, public ::testing::WithParamInterface<NativeAdCase> {};

TEST_P(MessageBoxNativeAdTest, RoomForTheAdvertisementBelowThePanel)
{
    const NativeAdCase& c = GetParam();
    // A factor other than 1 shows that the panel's height is scaled in both positions: 700 * 1.25
    // = 875 when it makes room, 480 * 1.25 = 600 when it does not.
    SCALE_H = 1.25f;
    EntityMgr::getInstance()->getPlayer()->dialogPopAdEnabled = c.dialogPopAdEnabled;
    hostAnswers("isNativeLoaded", c.haveNativeAd);
    hostAnswers("isNativeWithPop", c.nativeWithPop);
    // Only the cases without a recent pop-up reset the limit; the others rely on the state the
    // fixture starts with.
    if (!c.popAdShown) KeshJni::getInstance()->ResetPopAdLimit();
    std::vector<std::vector<int>> rects;
    // Installed before the box is opened, so that no request can be missed. The fifth argument is
    // ignored and the first four are kept as x, y, width and height.
    engine::JniHelper::setHostMethod(
        "showNativeAdWithRect", "(IIIII)V",
        std::function<void(int, int, int, int, int)>([&](int x, int y, int w, int h, int) {
            rects.push_back({x, y, w, h});
        }));

    showMessageBoxID("Item3", AlertHandler(asker, &Asker::onAnswer), MT_YESNO);
    engine::Widget* panel = in(boxes().at(0), "Image_1");
    EXPECT_FLOAT_EQ(panel->getPositionY(), c.asksForTheAd ? 700.f * 1.25f : 480.f * 1.25f);
    // The panel has its final place as soon as the box is made, but the request follows later:
    // none at 0.5 s, and one by 0.7 s.
    step(0.5f);
    EXPECT_TRUE(rects.empty()) << "not before 0.6 s";
    step(0.2f);
    // The rectangle starts at x 20 and is 600 wide, so it is centred on 320. Comparing the whole
    // list also proves that it was asked for just once.
    if (c.asksForTheAd) {
        // The frame is the design size here, so design points are pixels.
        EXPECT_EQ(rects, (std::vector<std::vector<int>>{{320 - 300, 100, 600, 400}}));
    } else {
        EXPECT_TRUE(rects.empty());
    }
}

// The second and third cases differ only in whether the host allows both, which turns the result
// round. The last two each fail on one condition, a missing advertisement and the player's flag.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxNativeAdTest,
                         ::testing::Values(NativeAdCase{true, true, false, false, true},
                                           NativeAdCase{true, true, true, true, true},
                                           NativeAdCase{true, true, true, false, false},
                                           NativeAdCase{true, false, false, true, false},
                                           NativeAdCase{false, true, false, true, false}));

TEST_F(MessageBoxTest, ThePanelFollowsTheScreensScale)
{
    // The yes box scales only its panel's x; the yes/no box scales x and y.
    struct Case {
        MT_TYPE type;
        engine::Vec2 panel;
    };
    // The yes panel belongs at (480, 480) and the yes/no panel at (480, 600).
    const Case cases[] = {
        {MT_YES, {320.f * 1.5f, 480.f}},
        {MT_YESNO, {320.f * 1.5f, 480.f * 1.25f}},
    };
    SCALE_W = 1.5f;
    SCALE_H = 1.25f;
    // Switched off so that the yes/no panel is not raised to make room for an advertisement, which
    // would change its y.
    EntityMgr::getInstance()->getPlayer()->dialogPopAdEnabled = false;
    for (const Case& c : cases) {
        showMessageBox("scaled", AlertHandler(), c.type);
        // The boxes are not closed between rounds, so the newest one is taken from the back.
        engine::Widget* panel = in(boxes().back(), "Image_1");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getPosition(), c.panel) << "type " << c.type;
    }
}

TEST_F(MessageBoxTest, EveryPackMessageLiesInsideItsPanel)
{
    // The longer texts wrap inside the panel instead of running over its edges.
    EntityMgr::getInstance()->getPlayer()->dialogPopAdEnabled = false;
    for (const char* id : {"Item1", "Item2", "Item3", "Item4", "Item5"}) {
        ASSERT_FALSE(packMessage(id).empty()) << id;
        showMessageBoxID(id);
        // The panel has to be at full size, because the corners are compared in world space and
        // the pop-in scales them.
        step(0.3f); // popped in
        engine::Widget* panel = in(boxes().back(), "Image_1");
        auto* text = static_cast<engine::Text*>(in(boxes().back(), "Label_text"));
        ASSERT_TRUE(panel && text && text->getLabelRenderer()) << id;
        // The label's drawn box, centred in the text widget, in world space.
        const engine::Size drawn = text->getLabelRenderer()->getContentSize();
        const engine::Vec2 centre(text->getContentSize().width * 0.5f, text->getContentSize().height * 0.5f);
        // Half the drawn size is taken off the widget's centre. In a widget 400 wide, a label 360
        // wide would start at 200 - 180 = 20.
        const engine::Vec2 low =
            text->convertToWorldSpace(centre - engine::Vec2(drawn.width * 0.5f, drawn.height * 0.5f));
        const engine::Vec2 high =
            text->convertToWorldSpace(centre + engine::Vec2(drawn.width * 0.5f, drawn.height * 0.5f));
        const engine::Vec2 panelLow = panel->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 panelHigh = panel->convertToWorldSpace(
            engine::Vec2(panel->getContentSize().width, panel->getContentSize().height));
        // An empty label would satisfy all the edge checks below, so the text must first have some
        // width.
        EXPECT_GT(high.x - low.x, 0.f) << id;
        EXPECT_GE(low.x, panelLow.x) << id;
        EXPECT_LE(high.x, panelHigh.x) << id;
        EXPECT_GE(low.y, panelLow.y) << id;
        EXPECT_LE(high.y, panelHigh.y) << id;
    }
}

// Based on GuiTest directly, as it needs the wide window but no handler.
class WideMessageBoxTest : public GuiTest {
protected:
    Options options() const override { return wideOptions(); }
};

TEST_F(WideMessageBoxTest, TheBackdropCoversAWideWindow)
{
    showMessageBoxID("Item1");
    DialogBase* box = nullptr;
    for (engine::Node* child : scene()->getChildren())
        if (auto* found = dynamic_cast<DialogBase*>(child)) box = found;
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getRootLayout(), nullptr);
    EXPECT_EQ(box->getRootLayout()->getContentSize(), director()->getWinSize());
    // x 1500 lies far beyond the 640 points of the design width, so the backdrop takes a touch
    // there only if it was stretched to the window.
    EXPECT_TRUE(box->getRootLayout()->canTakeTouchAt(engine::Vec2(1500.f, 900.f)));
}

TEST_F(MessageBoxTest, ABoxClosedBeforeItsAdvertisementAsksForNone)
{
    // The host is ready to show an advertisement, so that its absence can be put down to the early
    // closing.
    hostAnswers("isNativeLoaded", true);
    hostAnswers("isNativeWithPop", true);
    int shown = 0;
    engine::JniHelper::setHostMethod(
        "showNativeAdWithRect", "(IIIII)V",
        std::function<void(int, int, int, int, int)>([&](int, int, int, int, int) { ++shown; }));
    showMessageBoxID("Item3", AlertHandler(asker, &Asker::onAnswer), MT_YESNO);
    step(0.1f); // large enough to be hit, and gone before 0.6 s
    tapIn(boxes().at(0), "Button_no");
    // Runs well past the 0.6 s mark; a request still pending from the closed box would show up in
    // the count.
    step(1.f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(shown, 0);
}

TEST_F(MessageBoxTest, AMissingMessageShowsAnEmptyText)
{
    // An unknown id does not keep the box from opening, it merely leaves the text empty.
    showMessageBoxID("Item99");
    EXPECT_EQ(static_cast<engine::Text*>(in(boxes().at(0), "Label_text"))->getString(), "");
    EXPECT_EQ(getMessageStringID("Item"), "") << "names match exactly";
    EXPECT_EQ(getMessageStringID("item1"), "");
    EXPECT_EQ(getMessageStringID("Item1"), packMessage("Item1"));
}

TEST_F(MessageBoxTest, StylesReplaceEveryPlaceholderInKeyOrder)
{
    struct Case {
        std::string text;
        FontStyleMap styles;
        std::string expected;
    };
    // In "ab", a becomes b first, giving "bb", and then both become c; the order of writing would
    // give "bc". In "aaa" the search goes on behind the inserted x, so one a is left over. For the
    // same reason "{who}" may stand in its own replacement without being replaced forever. An
    // empty replacement deletes the placeholder.
    const Case cases[] = {
        {"{n} and {n}", {{"{n}", {"7"}}}, "7 and 7"},
        {"unchanged {n}", {}, "unchanged {n}"},
        // "a" goes before "b", so what "a" became is replaced again.
        {"ab", {{"b", {"c"}}, {"a", {"b"}}}, "cc"},
        {"aaa", {{"aa", {"x"}}}, "xa"},
        {"dear {who}", {{"{who}", {"{who}{who}"}}}, "dear {who}{who}"},
        {"gone?", {{"?", {""}}}, "gone"},
    };
    for (const Case& c : cases) EXPECT_EQ(getMessageString(c.text, c.styles), c.expected) << c.text;
}

TEST_F(MessageBoxTest, OnlyTheFullIdVariantSubstitutes)
{
    // The pack's "Item1" text, with its first word as placeholder.
    const std::string text = packMessage("Item1");
    // The text up to the first space. As each occurrence is replaced, the expectation below holds
    // as long as this word does not come again later in the message.
    const std::string word = text.substr(0, text.find(' '));
    const FontStyleMap styles = {{word, {"XX"}}};
    EXPECT_EQ(getMessageStringID("Item1", styles), "XX" + text.substr(word.size()));

    // Three ways to pass styles. The first and third accept the map but show the text as it is;
    // the second, with id, handler, styles and type, puts the replacement in.
    showMessageBoxID("Item1", styles);
    showMessageBoxID("Item1", AlertHandler(), styles, MT_YES);
    showMessageBox(text, styles);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(static_cast<engine::Text*>(in(shown[0], "Label_text"))->getString(), text);
    EXPECT_EQ(static_cast<engine::Text*>(in(shown[1], "Label_text"))->getString(),
              "XX" + text.substr(word.size()));
    EXPECT_EQ(static_cast<engine::Text*>(in(shown[2], "Label_text"))->getString(), text);
}

TEST_F(MessageBoxTest, AnyNonZeroTypeAsksYesOrNo)
{
    // 7 stands for a value that is neither of the types used elsewhere here: whatever is not the
    // yes type gets the yes/no box.
    showMessageBox("odd", AlertHandler(asker, &Asker::onAnswer), static_cast<MT_TYPE>(7));
    EXPECT_NE(dynamic_cast<Dialog_YesNo*>(boxes().at(0)), nullptr);
    EXPECT_TRUE(in(boxes().at(0), "Button_no")->isVisible());
}

TEST_F(MessageBoxTest, TheBoxKeepsItsHandlersTargetAliveUntilItIsGone)
{
    Asker* late = new Asker();
    // The handler is a temporary, so the box has to take its own reference to the target: one from
    // new and one from the box make two.
    showMessageBox("bye?", AlertHandler(late, &Asker::onAnswer), MT_YESNO);
    late->retain(); // keep a look at it after our own reference goes
    late->release();
    // The retain made it three and the release two. Without the box's share it would be one.
    EXPECT_EQ(late->getReferenceCount(), 2u) << "ours and the box's";
    step(0.3f);
    tapIn(boxes().at(0), "Button_yes");
    // Yes reports after the shrink, so the wait has to cover both the answer and the box's end,
    // when its reference is given back.
    step(0.5f);
    EXPECT_EQ(late->answers, std::vector<MBCLICK_TYPE>{MBCLICK_YES});
    EXPECT_EQ(late->getReferenceCount(), 1u);
    late->release();
}

class MessageBoxWithoutNoTest : public MessageBoxTest {
protected:
    Options options() const override
    {
        Options opts = GuiTest::options();
        // First in the list, so this directory's layout is found ahead of the pack's.
        opts.searchPaths.insert(opts.searchPaths.begin(), fixturesDir() + "/gui/without-no");
        return opts;
    }
};

TEST_F(MessageBoxWithoutNoTest, MissingWidgetsAreLoggedAndTheBoxStillWorks)
{
    // The capture must be running before the box opens, because the missing widgets are logged
    // while it is built.
    testsupport::LogCapture log;
    showMessageBox("where is no?", AlertHandler(asker, &Asker::onAnswer), MT_YESNO);
    EXPECT_TRUE(log.containsError({"UI_MessageBox.json", "Button_no"}));
    EXPECT_TRUE(log.containsError({"UI_MessageBox.json", "Label_text"}));
    ASSERT_EQ(boxes().size(), 1u);
    step(0.3f);
    // With no text and no No button, Yes still has to answer and close the box, or the player
    // would be stuck behind its backdrop.
    tapIn(boxes()[0], "Button_yes");
    step(0.5f);
    EXPECT_EQ(asker->answers, std::vector<MBCLICK_TYPE>{MBCLICK_YES});
    EXPECT_TRUE(boxes().empty());
}

} // namespace
