/*
 * Drives the patient selection screen through real scene switches and touches, then reads its
 * widgets, the player's state, the sounds and the host calls. Most tests store progress under
 * CURR_ROLE (the furthest patient opened) and SEL_ROLE (the one to suggest), enter the scene and
 * check which patient is enabled, suggested or started. The Player outlives a scene switch, so
 * what a treatment leaves on it decides whether the screen opens with a celebration. Saves, player
 * fields, random seed and host stubs must be set before the switch to the selection, because the
 * screen acts on them as it opens. The screen is freed on leaving, so a node read after that is
 * retained first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/Game/GameScene.h"
#include "GUI/GoodJobForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "GUI/UnlockRole.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/Bone.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonNode.h"
#include "game/GUI/FrontScreenTest.h"
#include "support/LogCapture.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

// Null when the form is not registered or is of another type, since a dynamic_cast of null gives
// null. Tests use that to check that the screen is gone.
SelectForm* selectForm()
{
    return dynamic_cast<SelectForm*>(UIManager::getInstance()->findForm(WINDOW_ID_SELECT));
}

Player* player()
{
    return EntityMgr::getInstance()->getPlayer();
}

// A null or a widget that is no Button gives an empty string, so a wrong widget fails the
// comparison instead of crashing the test.
std::string buttonPicture(const engine::Widget* button)
{
    auto* asButton = dynamic_cast<const engine::Button*>(button);
    return asButton ? asButton->getTextureName(engine::Button::Look::NORMAL) : std::string();
}

std::string portraitPicture(const engine::Widget* portrait)
{
    auto* image = dynamic_cast<const engine::ImageView*>(portrait);
    return image ? image->getTextureName() : std::string();
}

// The draw the screen makes for "any patient" right after srand(seed).
int firstDrawAfter(unsigned seed)
{
    // With a RAND_MAX of 2147483647 the result is 0 to 5: a rand() of 1073741824 gives 0.5 * 6 =
    // 3. This uses up the first number of the sequence, so a caller must seed again before the
    // screen makes its own draw.
    std::srand(seed);
    return static_cast<int>(std::rand() * (1.0 / 2147483648.0) * 6);
}

class SelectFormTest : public FrontScreenTest {
protected:
    // The screen as a player reaches it with that progress stored.
    void openSelect(int currRole, int selRole)
    {
        // Stored ahead of loadGame() and the switch, so both find this progress.
        SaveManage::getInstance()->setIntSave(CURR_ROLE, currRole);
        SaveManage::getInstance()->setIntSave(SEL_ROLE, selRole);
        loadGame();
        switchTo(SCENE_ID_SELECT);
        ASSERT_NE(selectForm(), nullptr);
    }

    // The suggestion is on patient `s`'s button: it wobbles and the glow stands on it.
    void expectSuggestionOn(int s)
    {
        SelectForm* form = selectForm();
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->roleButtons[s], nullptr);
        EXPECT_TRUE(shown(form->roleButtons[s]));
        EXPECT_TRUE(form->roleButtons[s]->isEnabled());
        // The enlarged scale alone could be a fixed layout value; the running action checked next
        // shows that the portrait is being animated.
        EXPECT_FLOAT_EQ(form->portraits[s]->getScaleX(), 1.2f);
        EXPECT_GT(form->portraits[s]->getNumberOfRunningActions(), 0u) << "the portrait wobbles";
        for (engine::ParticleSystem* glow : form->glowParticles) {
            ASSERT_NE(glow, nullptr);
            EXPECT_TRUE(shown(glow));
            EXPECT_EQ(glow->getPosition(), form->roleButtons[s]->getPosition());
        }
    }

    // Judges by the glows alone. The portraits' scale and actions are not looked at here.
    void expectNoSuggestionYet()
    {
        for (engine::ParticleSystem* glow : selectForm()->glowParticles) EXPECT_FALSE(shown(glow));
    }
};

struct LockCase {
    const char* name;
    // Index of the furthest opened patient, counted from 0, so 2 means three open patients.
    int currRole;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const LockCase& c, std::ostream* out)
{
    *out << c.name;
}

class SelectLockTest : public SelectFormTest, public testing::WithParamInterface<LockCase> {};

TEST_P(SelectLockTest, PatientsUpToTheFurthestOpenedArePickableTheOthersShowTheirLockedPicture)
{
    const int limit = GetParam().currRole;
    // The same index goes into both saves, so the suggestion is expected on the last open patient
    // and no random draw is involved.
    openSelect(limit, limit);
    SelectForm* form = selectForm();
    RoleList* roles = player()->roleList;

    for (int i = 0; i < SelectForm::kRoleCount; ++i) {
        SCOPED_TRACE(i);
        engine::Widget* button = form->roleButtons[i];
        engine::Widget* portrait = form->portraits[i];
        ASSERT_NE(button, nullptr);
        ASSERT_NE(portrait, nullptr);
        // The limit itself is open: with currRole 2, patients 0, 1 and 2 are enabled and those
        // from 3 on are locked.
        const bool open = i <= limit;
        EXPECT_EQ(button->getTag(), i);
        EXPECT_EQ(portrait->getTag(), i);
        EXPECT_EQ(button->isEnabled(), open);
        EXPECT_EQ(portrait->isEnabled(), open);
        EXPECT_EQ(buttonPicture(button), open ? "level_open.png" : "level_close.png");
        const Role* role = roles->getRoleByID(i);
        EXPECT_EQ(portraitPicture(portrait), open ? role->openImg : role->closeImg);
    }
    expectSuggestionOn(limit);
    EXPECT_EQ(player()->suggestedRole, limit);
    EXPECT_EQ(form->speechBubble, nullptr);

    // A locked patient ignores the finger.
    for (int i = limit + 1; i < SelectForm::kRoleCount; ++i) {
        tapNode(form->roleButtons[i]);
        EXPECT_TRUE(shown(form->roleButtons[i]));
        EXPECT_FALSE(shown(form->selectArmature));
    }
    // Taps on locked patients must be silent too. When every patient is open the loop above has no
    // turn, and this checks just that opening the screen starts no effect.
    EXPECT_TRUE(effectsStarted().empty());
    // A pick changes the scene after its animation, not at the tap, so a wrongly accepted tap
    // would show up only after a wait.
    advance(3.f);
    EXPECT_EQ(currentSceneId(), SCENE_ID_SELECT);
}

// The lowest limit, one in between and the highest, where no patient is left locked.
const LockCase kLockCases[] = {
    {"FirstPatientOnly", 0},
    {"ThreeOpen", 2},
    {"AllOpen", 5},
};

// The lambda makes the case's name the end of the test's name, as in "/ThreeOpen", so names must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Progress, SelectLockTest, testing::ValuesIn(kLockCases),
                         [](const testing::TestParamInfo<LockCase>& param) { return param.param.name; });

TEST_F(SelectFormTest, AnyPatientSuggestionIsARandomOneWithTheSpeechBubbleOnItsButton)
{
    loadGame();
    SaveManage::getInstance()->setIntSave(CURR_ROLE, 5);
    // 6 is one past the last patient index and asks for a random one. It is stored once for the
    // six visits, so a screen that wrote its draw back here would break the next round.
    SaveManage::getInstance()->setIntSave(SEL_ROLE, 6);
    std::vector<int> suggested;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const int expected = firstDrawAfter(seed);
        // Seeded again because firstDrawAfter() has already taken the first number. Another rand()
        // call between here and the screen's draw would shift the result away from expected.
        std::srand(seed);
        switchTo(SCENE_ID_SELECT);
        SelectForm* form = selectForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(player()->suggestedRole, expected);
        expectSuggestionOn(expected);
        ASSERT_NE(form->speechBubble, nullptr);
        engine::Widget* button = form->roleButtons[expected];
        EXPECT_EQ(form->speechBubble->getParent(), button);
        EXPECT_EQ(button->getLocalZOrder(), 10) << "the bubble stands over the neighbouring buttons";
        EXPECT_EQ(form->speechBubble->getPosition(), engine::Vec2(0.9f * button->getContentSize().width,
                                                                  2.2f * button->getContentSize().height));
        EXPECT_EQ(form->speechBubble->getCurrentAnimationName(0), "animation");
        advance(3.f);
        EXPECT_EQ(form->speechBubble->getCurrentAnimationName(0), "animation2");
        suggested.push_back(expected);
        // Out and in again for the next visit, once the old screen is gone.
        switchTo(SCENE_ID_HOME);
        frames(1);
    }
    // If the six draws were the same, the count of the first would equal the size, 6, and this
    // would fail. It keeps a screen with a constant suggestion from passing unnoticed.
    EXPECT_NE(std::count(suggested.begin(), suggested.end(), suggested.front()),
              static_cast<long>(suggested.size()))
        << "the seeds give more than one patient";
}

TEST_F(SelectFormTest, FirstPickPlaysItsAnimationOverTheButtonThenStartsTheTreatmentASecondPickIsIgnored)
{
    openSelect(5, 0);
    SelectForm* form = selectForm();
    ASSERT_NE(form->selectArmature, nullptr);
    EXPECT_FALSE(shown(form->selectArmature));

    tapNode(form->roleButtons[2]);
    EXPECT_FALSE(shown(form->roleButtons[2]));
    EXPECT_TRUE(shown(form->selectArmature));
    EXPECT_EQ(form->selectArmature->getPosition(), form->roleButtons[2]->getPosition());
    EXPECT_EQ(form->selectArmature->getAnimation()->getCurrentMovementID(), "Ani_select");
    // The arrows layer has a picture for each patient, chosen by index, so it must show 2 for the
    // patient tapped above.
    EXPECT_EQ(form->selectArmature->getBone("Layer_arrows")->getDisplayIndex(), 2);
    EXPECT_EQ(player()->currentRole, 2);
    EXPECT_EQ(effectsStarted(), std::vector<int>{RES_SOUND_SELECT_ROLE});

    // The portrait of another patient, while the first pick plays.
    tapNode(form->portraits[4]);
    EXPECT_EQ(player()->currentRole, 2);
    EXPECT_TRUE(shown(form->roleButtons[4]));
    EXPECT_EQ(effectsStarted().size(), 1u);

    // Held: the switch frees the selection screen in the frame it happens.
    engine::Armature* armature = form->selectArmature;
    armature->retain();
    const float took = waitFor([&] { return currentSceneId() == SCENE_ID_GAME; });
    // The lower bound catches a switch made straight from the tap, without waiting for the
    // movement.
    EXPECT_GT(took, 0.3f) << "the animation plays first";
    EXPECT_TRUE(armature->getAnimation()->isComplete()) << "the switch comes with the end of the movement";
    armature->release();
    frames(1);
    EXPECT_NE(dynamic_cast<GameScene*>(scene()), nullptr);
    EXPECT_EQ(selectForm(), nullptr);
    EXPECT_EQ(player()->currentRole, 2);
}

TEST_F(SelectFormTest, ReturnGoesHomeOnceAndTheIconAdvertisementComesAndGoesWithTheScreen)
{
    // Answers the host's question with true ("()Z" is the JNI signature for no arguments and a
    // boolean result). It must be in place before the screen opens, or the icon advertisement
    // would depend on another answer.
    engine::JniHelper::setHostMethod("canShowOptAD", "()Z", std::function<bool()>([] { return true; }));
    openSelect(0, 0);
    EXPECT_EQ(hostCalls("hideBannerAD").size(), 1u);
    // Together with the next wait this brackets the delay: nothing 0.4 s after opening, one call
    // by 0.6 s.
    advance(0.4f);
    EXPECT_TRUE(hostCalls("showOptAD").empty());
    advance(0.2f);
    EXPECT_EQ(hostCalls("showOptAD").size(), 1u);
    EXPECT_FALSE(shown(widget("Button_dev")));

    engine::Widget* back = widget("Button_return");
    back->retain(); // the switch home frees the screen
    // Taken before the press, as the button changes scale while held; press and release then land
    // on the same point.
    const engine::Vec2 point = worldCenter(back);
    down(point);
    frames(3);
    EXPECT_NE(back->getScaleX(), 1.f) << "squashed while held";
    EXPECT_EQ(currentSceneId(), SCENE_ID_SELECT);
    up(point);
    frames(1);
    EXPECT_EQ(currentSceneId(), SCENE_ID_HOME);
    // The button stops taking touches once used, so a second tap during the switch cannot ask for
    // home again.
    EXPECT_FALSE(back->isTouchEnabled());
    back->release();
    EXPECT_EQ(effectsStarted(), std::vector<int>{RES_SOUND_BUTTON});
    frames(1);
    EXPECT_EQ(selectForm(), nullptr);
    EXPECT_EQ(hostCalls("hideOptAD").size(), 1u);
}

// Back from treating patient 1, the suggestion, with every tool kind used.
struct ReturnCase {
    const char* name;
    // True puts the unlock panel and its animation between the good job form and the suggestion;
    // false leads from the form straight to the suggestion.
    bool newPatientOpened;
};

void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << c.name;
}

class SelectReturnTest : public SelectFormTest, public testing::WithParamInterface<ReturnCase> {};

// Walks the chain in order: good job form, its OK button, unlock panel, unlock animation,
// suggestion. At each stop before the last it checks that the glow has not come early.
TEST_P(SelectReturnTest, FullTreatmentOfTheSuggestionShowsTheGoodJobThenTheUnlockOrTheSuggestion)
{
    const bool opened = GetParam().newPatientOpened;
    loadGame();
    Player* p = player();
    p->suggestedRole = 1;
    p->currentRole = 1;
    // The celebration needs both conditions set here: the treated patient is the suggested one,
    // and all 13 tools are done. The fields must survive the loadGame() inside openSelect(), since
    // p is read again after it.
    for (int id = 0; id < 13; ++id) p->itemUse[id] = ITEM_USE_DONE;
    p->newRoleOpened = opened;
    // What the treatment stored: the next patient opened, or (all open already) any patient next.
    openSelect(opened ? 2 : 5, opened ? 2 : 1);
    SelectForm* form = selectForm();
    const int next = opened ? 2 : 1;

    auto* goodJob = dynamic_cast<GoodJobForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GOODJOB));
    ASSERT_NE(goodJob, nullptr);
    EXPECT_EQ(goodJob->getParent(), form);
    EXPECT_EQ(goodJob->getLocalZOrder(), 10);
    // The new suggestion is already on the player while the form celebrates the old one, so the
    // screen has to compare currentRole with the previous suggestion before replacing it.
    EXPECT_EQ(p->suggestedRole, next);
    advance(1.f);
    expectNoSuggestionYet();

    tapNode(goodJob->okButton);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GOODJOB), nullptr);
    // The flag is used up here, so a later visit does not present the same patient again.
    EXPECT_FALSE(p->newRoleOpened);
    auto* panel = dynamic_cast<UnlockRole*>(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCKROLE));
    if (!opened) {
        EXPECT_EQ(panel, nullptr);
        expectSuggestionOn(next);
        return;
    }

    // The unlock panel presents the new patient; the suggestion waits.
    ASSERT_NE(panel, nullptr);
    // The panel hangs on the scene, unlike the good job form, which is a child of the selection
    // form.
    EXPECT_EQ(panel->getParent(), scene());
    EXPECT_EQ(panel->patientIndex, next);
    EXPECT_EQ(portraitPicture(panel->roleImage), "unlock_airline.png");
    EXPECT_EQ(effectsStarted().back(), RES_SOUND_EFFECT_PATIENTUNLOCK);
    advance(1.f);
    EXPECT_FLOAT_EQ(panel->backImage->getScaleX(), 1.f) << "popped in";
    EXPECT_NE(panel->glowImage->getRotation(), 0.f) << "the glow turns";
    expectNoSuggestionYet();

    tapNode(panel->backImage);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_UNLOCKROLE), nullptr);
    ASSERT_NE(form->unlockArmature, nullptr);
    EXPECT_FALSE(shown(form->roleButtons[next]));
    EXPECT_EQ(form->unlockArmature->getPosition(), form->roleButtons[next]->getPosition());
    EXPECT_EQ(form->unlockArmature->getAnimation()->getCurrentMovementID(), "Ani_jiesuorenwu");
    EXPECT_EQ(form->unlockArmature->getBone("Layer_arrows")->getDisplayIndex(), next);
    EXPECT_EQ(form->unlockArmature->getBone("Layer4")->getDisplayIndex(), next);
    EXPECT_EQ(effectsStarted().back(), RES_SOUND_EFFECT_PATIENTPASS);
    expectNoSuggestionYet();

    // Strictly above zero, so an animation that was already complete when the panel closed would
    // fail too. The button hidden above has to be back when the suggestion is checked.
    ASSERT_GT(waitFor([&] { return form->unlockArmature->getAnimation()->isComplete(); }), 0.f);
    EXPECT_FALSE(shown(form->unlockArmature));
    expectSuggestionOn(next);
    EXPECT_EQ(currentSceneId(), SCENE_ID_SELECT);
}

const ReturnCase kReturnCases[] = {
    {"NewPatientOpened", true},
    {"AllOpenAlready", false},
};

INSTANTIATE_TEST_SUITE_P(Treatment, SelectReturnTest, testing::ValuesIn(kReturnCases),
                         [](const testing::TestParamInfo<ReturnCase>& param) { return param.param.name; });

TEST_F(SelectFormTest, NoCelebrationForAnUnfinishedOrOtherPatient)
{
    // Each case breaks one condition: {1, 12} treats the suggested patient but leaves one of 13
    // tools unused; {0, 13} uses every tool on patient 1 while 0 was suggested.
    const struct {
        int previousSuggestion;
        int toolsUsed;
    } cases[] = {{1, 12}, {0, 13}};
    loadGame();
    for (const auto& c : cases) {
        Player* p = player();
        // The player's tool marks carry over between rounds, so they are cleared before the first
        // toolsUsed entries are set.
        p->initUseArr(ITEM_USE_NONE);
        p->suggestedRole = c.previousSuggestion;
        p->currentRole = 1;
        for (int id = 0; id < c.toolsUsed; ++id) p->itemUse[id] = ITEM_USE_DONE;
        openSelect(2, 2);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GOODJOB), nullptr);
        expectSuggestionOn(2);
        switchTo(SCENE_ID_HOME);
        frames(1);
    }
}

// On a screen taller than the layouts, the celebration still holds every touch: the return
// button, high above the layout's 960 points, cannot be reached through it.
class TallSelectTest : public SelectFormTest {
protected:
    // A ratio of 20:9, much taller than the 2:3 of a 640 by 960 layout, leaves room above the
    // form's own area.
    engine::Size frameSize() const override { return {720.f, 1600.f}; }
};

TEST_F(TallSelectTest, TheCelebrationCoversTheWholeScreen)
{
    loadGame();
    Player* p = player();
    p->suggestedRole = 0;
    p->currentRole = 0;
    for (int id = 0; id < 13; ++id) p->itemUse[id] = ITEM_USE_DONE;
    openSelect(1, 1);
    ASSERT_NE(UIManager::getInstance()->findForm(WINDOW_ID_GOODJOB), nullptr);
    engine::Widget* back = widget("Button_return");
    // Without this the tap could land inside the form's own layout, and the test would prove
    // nothing about the area above it.
    ASSERT_GT(worldCenter(back).y, 960.f);
    tapNode(back);
    advance(0.5f);
    EXPECT_EQ(currentSceneId(), SCENE_ID_SELECT);
    // The root layout keeps the design size, so the touches above it have to be held by something
    // other than a stretched layout.
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GOODJOB)->getRootLayout()->getContentSize(),
              engine::Size(DESIGN_W, DESIGN_H));
}

struct DoveFrame {
    const char* name;
    engine::Size frame;
};

void PrintTo(const DoveFrame& c, std::ostream* out)
{
    *out << c.name;
}

class SelectDoveTest : public SelectFormTest, public testing::WithParamInterface<DoveFrame> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() is valid even if
    // the size is asked for during set-up.
    engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(SelectDoveTest, DoveCrossesTheScreenEveryTenSecondsAtHalfThenSevenTenthsOfTheHeight)
{
    openSelect(0, 0);
    engine::Armature* dove = selectForm()->doveArmature;
    ASSERT_NE(dove, nullptr);
    const float W = DESIGN_W, H = DESIGN_H;
    // Ten seconds at 60 frames a second are 600 frames for a path of two screen widths. With a W
    // of 640 that is 1280 / 600, about 2.13 a frame.
    const float perFrame = 2.f * W / 600.f;
    // Each flight: its height, where it starts and how far it got.
    struct Flight {
        float y;
        float firstX;
        float lastX;
        int frames;
    };
    std::vector<Flight> flights;
    // 31 seconds give 1860 samples, enough for three flights of 600 frames and the start of
    // another.
    for (int frame = 0; frame < 60 * 31; ++frame) {
        const engine::Vec2 at = dove->getPosition();
        // A change of height marks a new flight, which works because the dove holds its height
        // while crossing. The count starts at 0 and the lines below add this same frame, so a
        // flight's first sample counts as 1.
        if (flights.empty() || at.y != flights.back().y) flights.push_back({at.y, at.x, at.x, 0});
        flights.back().lastX = at.x;
        ++flights.back().frames;
        frames(1);
    }
    ASSERT_GE(flights.size(), 3u);
    // The last flight is left out, as the sampling may stop in the middle of it.
    for (size_t i = 0; i + 1 < flights.size(); ++i) {
        SCOPED_TRACE(i);
        const Flight& f = flights[i];
        EXPECT_FLOAT_EQ(f.y, (i % 2 == 0 ? 0.5f : 0.7f) * H);
        // The tolerance is one frame's step, because a sample can fall just after the start or
        // just before the end. With a W of 640 the flight runs from -200 to 1080.
        EXPECT_NEAR(f.firstX, -200.f, perFrame + 0.01f);
        EXPECT_NEAR(f.lastX, 2.f * W - 200.f, perFrame + 0.01f);
        // The first flight may have begun before the sampling did, so its length is not checked.
        if (i > 0) {
            EXPECT_NEAR(f.frames, 600, 1);
        }
    }
}

const DoveFrame kDoveFrames[] = {
    {"Reference", {640.f, 960.f}},
    {"Wide", {1280.f, 800.f}},
    {"Tall", {720.f, 1600.f}},
};

INSTANTIATE_TEST_SUITE_P(Screens, SelectDoveTest, testing::ValuesIn(kDoveFrames),
                         [](const testing::TestParamInfo<DoveFrame>& param) { return param.param.name; });

// A pack whose selection layout lacks most buttons and whose bubble and one glow cannot be read.
class BrokenSelectTest : public SelectFormTest {
protected:
    // Files found here take the place of the game's own, which is how the damaged layout and
    // effects reach the screen.
    std::vector<std::string> overrideDirs() const override { return {fixturesDir() + "/game/select/broken"}; }
};

TEST_F(BrokenSelectTest, MissingPiecesAreLoggedByNameAndTheScreenStillPicksAndLeaves)
{
    // Created before loadGame() so that errors logged while loading are caught as well.
    testsupport::LogCapture log;
    loadGame();
    // Any patient next, drawn onto a button that is there: its bubble cannot be read.
    unsigned seed = 1;
    while (firstDrawAfter(seed) > 1) ++seed;
    // The search loop has used up the first number, so the seed is set again. It leaves a draw of
    // 0 or 1, patients whose buttons exist in this pack.
    std::srand(seed);
    openSelect(5, 6);
    SelectForm* form = selectForm();
    for (const char* name : {"Button_3", "Button_6", "Button_dev", "Image_arrows", "duihuakuang.json",
                             "effect_xuanzeyindao_add.plist"})
        EXPECT_TRUE(log.containsError({name})) << name;
    // Button names count from 1 and the array from 0, so the missing Button_3 is entry 2.
    EXPECT_EQ(form->roleButtons[2], nullptr);
    EXPECT_EQ(form->speechBubble, nullptr);
    EXPECT_TRUE(shown(form->glowParticles[0]));

    // Drawn onto a missing button, and a stored suggestion that names no patient.
    seed = 1;
    while (firstDrawAfter(seed) < 2) ++seed;
    // A stored 6 draws a patient from 2 to 5, whose button is missing. A stored -4 is no patient
    // at all, and the error must name that value.
    const struct {
        int stored;
        const char* logged;
    } visits[] = {{6, "suggested patient"}, {-4, "-4"}};
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.stored);
        SaveManage::getInstance()->setIntSave(SEL_ROLE, visit.stored);
        switchTo(SCENE_ID_HOME);
        frames(1);
        // Drops the earlier visits' errors, so a match below comes from this visit.
        log.clear();
        std::srand(seed);
        switchTo(SCENE_ID_SELECT);
        ASSERT_NE(selectForm(), nullptr);
        EXPECT_TRUE(log.containsError({visit.logged}));
    }
    // Follows from the last visit: the stored -4 falls back to patient 0.
    EXPECT_EQ(player()->suggestedRole, 0);

    // The second patient, without its portrait, can still be picked.
    tapNode(selectForm()->roleButtons[1]);
    EXPECT_EQ(player()->currentRole, 1);
    EXPECT_GT(waitFor([this] { return currentSceneId() == SCENE_ID_GAME; }), 0.f);
}

} // namespace
