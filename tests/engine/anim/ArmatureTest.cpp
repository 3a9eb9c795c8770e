/*
 * Plays the armature of a small fixture file and checks what it reports and how its bones move.
 * SetUp registers the file, makeWalker() builds the armature with listeners that write into
 * `told`, and steps() advances it one frame per update, so `step` matches the frame count since
 * the last reset. The tests then compare the recorded events, the sampled bone values or the
 * displayed pictures with numbers worked out from the fixture. Later tests cover registering and
 * removing files, the reasons given for refused ones, and reading files ahead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "anim/ArmatureFileReader.h"
#include "anim/Bone.h"
#include "base/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

constexpr const char* kWalkerFile = "anim/walker.ExportJson";
constexpr float kStep = 0.1f; // one frame at the fixture's 10 frames per second

// What the armature told, with the update it happened in.
struct Told {
    // Counts from 1, because steps() raises the counter before it calls update().
    int step;
    std::string what;
    bool operator==(const Told& o) const { return step == o.step && what == o.what; }
};

// Lets GoogleTest print readable entries when two event lists differ. It has to sit in the same
// namespace as Told to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Told& t)
{
    return os << "{" << t.step << ", " << t.what << "}";
}

const char* typeName(MovementEventType type)
{
    switch (type) {
    case MovementEventType::START:
        return "start";
    case MovementEventType::COMPLETE:
        return "complete";
    case MovementEventType::LOOP_COMPLETE:
        return "loop";
    }
    // Reached for a value outside the three cases, so an unexpected type shows up in a failed
    // comparison instead of passing as a known one.
    return "?";
}

class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance()->setSearchPaths({TEST_FIXTURES_DIR});
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kWalkerFile));
    }
    void TearDown() override
    {
        // Null when a test made no armature, when creation failed, or when a test gave up its
        // reference itself.
        if (_armature) _armature->release();
        ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        AutoreleasePool::getInstance().clear(); // no director drains it here
    }

    // Returns null if the armature can't be created, so callers assert on the result before using
    // it where that matters. The fixture keeps one retained reference for TearDown to release, so
    // call this once per test. Both listeners capture the fixture and stamp each entry with the
    // current step.
    Armature* makeWalker()
    {
        _armature = Armature::create("Walker");
        if (_armature) {
            _armature->retain();
            _armature->getAnimation()->setMovementEventCallFunc(
                [this](Armature*, MovementEventType type, const std::string& id) {
                    told.push_back({step, std::string(typeName(type)) + ":" + id});
                });
            _armature->getAnimation()->setFrameEventCallFunc(
                [this](Bone* bone, const std::string& name, int origin, int current) {
                    // Gives for example "frame:mid@body:3/3": the event's name, its bone, the
                    // frame the event is set on and the frame the animation had reached when it
                    // was told.
                    told.push_back({step, "frame:" + name + "@" + bone->getName() + ":" +
                                              std::to_string(origin) + "/" + std::to_string(current)});
                });
        }
        return _armature;
    }

    void steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Raised before the update, so events sent from inside the first update are recorded
            // under step 1.
            ++step;
            _armature->update(kStep);
        }
    }

    Armature* _armature = nullptr;
    int step = 0;
    std::vector<Told> told;
};

TEST_F(ArmatureTest, MovementThatDoesNotLoopCompletesAfterItsDuration)
{
    Armature* walker = makeWalker();
    ASSERT_NE(walker, nullptr);
    // play() itself reports nothing: the start is told in the first update. That update moves from
    // frame 0 to frame 1, so the event set on frame 0 arrives as 0/1.
    walker->getAnimation()->play("Ani_wave");
    EXPECT_TRUE(walker->getAnimation()->isPlaying());
    // Three updates more than the 6 frames of the movement, to show that nothing follows the
    // completion. On frame 6 the frame event has to come before "complete", since the lists are
    // compared in order.
    steps(9);
    const std::vector<Told> expected = {
        {1, "start:Ani_wave"},     {1, "frame:begin@body:0/1"}, {3, "frame:mid@body:3/3"},
        {6, "frame:end@body:6/6"}, {6, "complete:Ani_wave"},
    };
    EXPECT_EQ(told, expected);
    EXPECT_FALSE(walker->getAnimation()->isPlaying());
    EXPECT_TRUE(walker->getAnimation()->isComplete());
    EXPECT_EQ(walker->getAnimation()->getCurrentMovementID(), "Ani_wave");
}

TEST_F(ArmatureTest, LoopingMovementReportsEveryLoopAndItsFrameEvents)
{
    Armature* walker = makeWalker();
    walker->getAnimation()->play("Ani_walk");
    // Two and a half passes of 10 frames. The event on frame 5 comes in updates 5, 15 and 25, with
    // 5/5 each time because the frame index starts over with the pass. The start is told once, not
    // again for later passes.
    steps(25);
    const std::vector<Told> expected = {
        {1, "start:Ani_walk"},      {5, "frame:step@arm:5/5"}, {10, "loop:Ani_walk"},
        {15, "frame:step@arm:5/5"}, {20, "loop:Ani_walk"},     {25, "frame:step@arm:5/5"},
    };
    EXPECT_EQ(told, expected);
    EXPECT_TRUE(walker->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, LoopArgumentOverridesTheMovementsOwnSetting)
{
    struct Case {
        const char* movement;
        int loop;
        const char* endEvent; // what is told at the end of the first pass
    };
    // The loop argument 0 forces a single pass, 1 forces looping and -1 leaves the choice to the
    // file. The last two rows show the file's own settings: Ani_walk loops and Ani_wave does not.
    const Case cases[] = {{"Ani_walk", 0, "complete:Ani_walk"},
                          {"Ani_wave", 1, "loop:Ani_wave"},
                          {"Ani_walk", -1, "loop:Ani_walk"},
                          {"Ani_wave", -1, "complete:Ani_wave"}};
    Armature* walker = makeWalker();
    const std::string frameEvents = "frame:";
    for (const Case& c : cases) {
        // One armature serves all the rows, so the record and the counter are reset to make the
        // steps count from this play() call.
        told.clear();
        step = 0;
        walker->getAnimation()->play(c.movement, -1, c.loop);
        const int duration = std::string(c.movement) == "Ani_walk" ? 10 : 6;
        steps(duration);
        const Told end{duration, c.endEvent};
        // Searches for the one entry instead of comparing the whole list, because start and frame
        // events are recorded in between.
        EXPECT_NE(std::find(told.begin(), told.end(), end), told.end()) << c.movement << " loop " << c.loop;
        steps(duration);
        // A movement played once tells nothing more; a looping one ends its second pass too.
        const bool loops = std::string(c.endEvent).rfind("loop", 0) == 0;
        // For Ani_wave forced to loop this looks for "loop:Ani_wave" at step 12 and wants it once.
        // For Ani_walk played once it looks for "complete:Ani_walk" at step 20 and wants none.
        EXPECT_EQ(std::count(told.begin(), told.end(), Told{2 * duration, c.endEvent}), loops ? 1 : 0);
    }
}

TEST_F(ArmatureTest, SampledBoneValuesFollowTheKeyFrames)
{
    // Ani_walk: body goes x 0 -> 20 and rotation 0 -> 90 over 10 frames; the arm holds opacity 0 and
    // x-scale 2 from frame 4 (no tween) until frame 8, where both return to 255 and 1.
    struct Row {
        int frame;
        float bodyX, bodyRotation, armOpacity, armScaleX;
    };
    // Worked out from the keys by linear interpolation. At frame 2 the body is 2/10 of the way, so
    // x is 4 and rotation 18, while the arm is halfway to its key on frame 4, so opacity is 127.5
    // and x-scale 1.5. Frame 6 lies in the held stretch and still has the values of frame 4.
    const Row table[] = {
        {0, 0.f, 0.f, 255.f, 1.f},     {2, 4.f, 18.f, 127.5f, 1.5f}, {4, 8.f, 36.f, 0.f, 2.f},
        {6, 12.f, 54.f, 0.f, 2.f},     {8, 16.f, 72.f, 255.f, 1.f},  {9, 18.f, 81.f, 255.f, 1.f},
        {12, 4.f, 18.f, 127.5f, 1.5f}, // looped: frame 2 again
    };
    Armature* walker = makeWalker();
    walker->getAnimation()->play("Ani_walk");
    Bone* body = walker->getBone("body");
    Bone* arm = walker->getBone("arm");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(arm, nullptr);
    for (const Row& row : table) {
        // Advances by the difference to the previous row, so the rows must be in ascending order;
        // a negative count would take no steps and sample the wrong frame. The first row takes no
        // update and checks the pose that play() sets up at once.
        steps(row.frame - step);
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        EXPECT_NEAR(body->getTween().x, row.bodyX, 1e-3f);
        EXPECT_NEAR(body->getTween().rotation, row.bodyRotation, 1e-3f);
        EXPECT_NEAR(arm->getTween().opacity, row.armOpacity, 1e-3f);
        EXPECT_NEAR(arm->getTween().scaleX, row.armScaleX, 1e-3f);
        // The arm rides on the body: 10 points along the body's turned x axis (clockwise rotation).
        const float radians = row.bodyRotation * 3.14159265f / 180.f;
        const AffineTransform& t = arm->getArmatureTransform();
        // With y pointing up, a clockwise turn carries the arm below the axis, hence the minus for
        // ty. At frame 4 the rotation is 36 degrees, which gives tx = 8 + 8.09 = 16.09 and ty =
        // -5.88.
        EXPECT_NEAR(t.tx, row.bodyX + 10.f * std::cos(radians), 1e-3f);
        EXPECT_NEAR(t.ty, -10.f * std::sin(radians), 1e-3f);
    }
}

TEST_F(ArmatureTest, BonePositionIsAnOffsetOnTopOfTheAnimation)
{
    Armature* walker = makeWalker();
    walker->getAnimation()->play("Ani_walk");
    steps(5);
    Bone* arm = walker->getBone("arm");
    // Held as a copy, so it keeps the old values when the bone's transform is computed again
    // below.
    const AffineTransform before = arm->getArmatureTransform();
    arm->setPosition(Vec2(3.f, 4.f));
    // Brings the transforms up to date without moving the animation on, so the difference to
    // `before` comes from the offset alone.
    walker->updateBoneTransforms();
    // The offset is in the body's (rotated by 45 degrees clockwise) space.
    const float h = std::sqrt(0.5f);
    // h is both the sine and the cosine of 45 degrees, about 0.707. The offset (3, 4) therefore
    // moves the arm by 7h = 4.95 in x and by h = 0.71 in y.
    EXPECT_NEAR(arm->getArmatureTransform().tx - before.tx, 3.f * h + 4.f * h, 1e-3f);
    EXPECT_NEAR(arm->getArmatureTransform().ty - before.ty, -3.f * h + 4.f * h, 1e-3f);
    steps(1);
    EXPECT_NEAR(arm->getPosition().x, 3.f, 1e-6f); // the animation leaves the offset alone
}

TEST_F(ArmatureTest, ChangeDisplayWithIndexSwitchesThePicture)
{
    Armature* walker = makeWalker();
    Bone* body = walker->getBone("body");
    EXPECT_EQ(body->getDisplayFrameName(), "walker_body.png");
    body->changeDisplayWithIndex(1, true);
    EXPECT_EQ(body->getDisplayIndex(), 1);
    EXPECT_EQ(body->getDisplayFrameName(), "walker_body_alt.png");
    auto* picture = dynamic_cast<Sprite*>(body->getDisplayRenderNode());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFrameDisplayed(
        SpriteFrameCache::getInstance()->getSpriteFrameByName("walker_body_alt.png")));
    EXPECT_EQ(picture->getContentSize(), Size(12.f, 12.f));

    // A movement without display keys keeps the choice; one with display keys switches at them.
    walker->getAnimation()->play("Ani_walk");
    steps(3);
    EXPECT_EQ(body->getDisplayIndex(), 1);
    // Ani_wave has display keys for the body: index 0 takes effect within play(), before any
    // update, and index 1 on frame 3. That is why the index is read after two updates and again
    // after the third.
    walker->getAnimation()->play("Ani_wave");
    EXPECT_EQ(body->getDisplayIndex(), 0);
    steps(2);
    EXPECT_EQ(body->getDisplayIndex(), 0);
    steps(1);
    EXPECT_EQ(body->getDisplayIndex(), 1);

    // Index -1 is a valid choice that shows no picture and leaves the bone without a render node.
    body->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(body->getDisplayRenderNode(), nullptr);

    testsupport::LogCapture log;
    // The body has displays 0 and 1. An index beyond them is reported and changes nothing, so the
    // -1 set before remains.
    body->changeDisplayWithIndex(2, true);
    EXPECT_TRUE(log.containsError({"body", "display index 2 out of range"}));
    EXPECT_EQ(body->getDisplayIndex(), -1);
}

TEST_F(ArmatureTest, ContentSizeAndBoundingBoxComeFromThePictures)
{
    // Rest pose: the body's 20x10 picture centred on the origin, the arm's 8x4 one centred at (10, 0).
    Armature* walker = makeWalker();
    // The body covers x -10 to 10 and y -5 to 5, the arm x 6 to 14 and y -2 to 2. Together they
    // span -10 to 14, which is 24 wide, and the body's 10 in height.
    EXPECT_EQ(walker->getContentSize(), Size(24.f, 10.f));
    walker->setPosition(Vec2(100.f, 100.f));
    EXPECT_EQ(walker->getBoundingBox(), Rect(90.f, 95.f, 24.f, 10.f));
    // The box follows the pictures shown now: the 12x12 alternative body.
    walker->getBone("body")->changeDisplayWithIndex(1, true);
    // The 12x12 body covers -6 to 6 on both axes and the arm still ends at 14, so the box runs
    // from 94 to 114 in x and from 94 to 106 in y. The content size stays that of the first
    // pictures.
    EXPECT_EQ(walker->getBoundingBox(), Rect(94.f, 94.f, 20.f, 12.f));
    EXPECT_EQ(walker->getContentSize(), Size(24.f, 10.f));
}

TEST_F(ArmatureTest, UnknownMovementDoesNothingAndLogs)
{
    Armature* walker = makeWalker();
    walker->getAnimation()->play("Ani_walk");
    steps(3);
    testsupport::LogCapture log;
    walker->getAnimation()->play("Ani_missing");
    // The file has two movements, so index 7 names none. Neither failed call may disturb Ani_walk,
    // which must keep its frame and go on playing.
    walker->getAnimation()->playWithIndex(7);
    EXPECT_TRUE(log.containsError({"Walker", "Ani_missing"}));
    EXPECT_TRUE(log.containsError({"Walker", "index 7"}));
    EXPECT_EQ(walker->getAnimation()->getCurrentMovementID(), "Ani_walk");
    EXPECT_EQ(walker->getAnimation()->getCurrentFrameIndex(), 3);
    EXPECT_TRUE(walker->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, BlendFramesEaseIntoTheNextMovement)
{
    Armature* walker = makeWalker();
    walker->getAnimation()->play("Ani_walk");
    steps(5); // body x 10
    told.clear();
    step = 0;
    walker->getAnimation()->play("Ani_wave", 4); // no x keys: back to the rest pose over 4 frames
    Bone* body = walker->getBone("body");
    // The blend starts from the current x of 10 and loses a quarter per update. The fifth value
    // shows that x stays at rest once the movement proper runs.
    const float expectedX[] = {7.5f, 5.f, 2.5f, 0.f, 0.f};
    for (float x : expectedX) {
        steps(1);
        EXPECT_NEAR(body->getTween().x, x, 1e-3f) << "step " << step;
    }
    // Together with the five updates of the loop this makes ten, so the completion is the newest
    // entry.
    steps(5);
    // The movement itself starts after the blend: its 6 frames end 4 + 6 updates after play.
    EXPECT_EQ(told.front(), (Told{1, "start:Ani_wave"}));
    EXPECT_EQ(told.back(), (Told{10, "complete:Ani_wave"}));
}

TEST_F(ArmatureTest, PlayWithIndexFollowsTheOrderOfTheFile)
{
    Armature* walker = makeWalker();
    walker->getAnimation()->playWithIndex(1);
    EXPECT_EQ(walker->getAnimation()->getCurrentMovementID(), "Ani_wave");
    walker->getAnimation()->playWithIndex(0);
    EXPECT_EQ(walker->getAnimation()->getCurrentMovementID(), "Ani_walk");
    EXPECT_EQ(walker->getAnimation()->getMovementCount(), 2u);
}

TEST_F(ArmatureTest, StopPauseAndResume)
{
    Armature* walker = makeWalker();
    walker->getAnimation()->play("Ani_walk");
    steps(2);
    walker->getAnimation()->pause();
    EXPECT_FALSE(walker->getAnimation()->isPlaying());
    // Updates made while paused don't count: the frame stays at 2, and the single update after
    // resume() leads to 3, not 6.
    steps(3);
    EXPECT_EQ(walker->getAnimation()->getCurrentFrameIndex(), 2);
    walker->getAnimation()->resume();
    steps(1);
    EXPECT_EQ(walker->getAnimation()->getCurrentFrameIndex(), 3);
    walker->getAnimation()->stop();
    told.clear();
    steps(20);
    EXPECT_FALSE(walker->getAnimation()->isPlaying());
    EXPECT_TRUE(told.empty());
    // Frame 3 of 10 on the way from 0 to 20. Stopping neither resets the bones nor tells the
    // listener anything.
    EXPECT_NEAR(walker->getBone("body")->getTween().x, 6.f, 1e-3f); // the pose stays
}

TEST_F(ArmatureTest, ListenerMayStartAnotherMovementOrDropTheArmature)
{
    Armature* walker = makeWalker();
    // Replaces the movement listener installed by makeWalker(); the one for frame events stays.
    // Ani_wave completes in update 6 and the listener calls play() from inside that update, so the
    // new movement's start is told in update 7.
    walker->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& id) {
            told.push_back({step, std::string(typeName(type)) + ":" + id});
            if (type == MovementEventType::COMPLETE && id == "Ani_wave") a->getAnimation()->play("Ani_walk");
        });
    walker->getAnimation()->play("Ani_wave");
    steps(7);
    EXPECT_EQ(told.back(), (Told{7, "start:Ani_walk"}));
    EXPECT_EQ(walker->getAnimation()->getCurrentMovementID(), "Ani_walk");

    // A listener that lets go of the last reference: the update finishes safely.
    Node* parent = Node::create();
    ASSERT_NE(parent, nullptr);
    parent->retain();
    parent->addChild(walker);
    // The parent holds its own reference from addChild(), so the fixture's can go. The member is
    // cleared as well, or TearDown would release the armature a second time.
    walker->release();
    _armature = nullptr;
    walker->getAnimation()->setMovementEventCallFunc(
        [](Armature* a, MovementEventType type, const std::string&) {
            if (type == MovementEventType::LOOP_COMPLETE) a->removeFromParent();
        });
    // Ani_walk has already had one update, so its pass ends after nine more. The child count is
    // checked before each update because `walker` must not be used once it has left the parent.
    for (int i = 0; i < 10 && parent->getChildrenCount() > 0; ++i) walker->update(kStep);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->release();
}

TEST_F(ArmatureTest, FileIsRegisteredOnceAndRemovedByName)
{
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // SetUp has registered the file already. Adding it again succeeds, and a single removal below
    // is still enough to unregister it, so additions are not counted.
    EXPECT_TRUE(manager->addArmatureFileInfo(kWalkerFile));
    EXPECT_TRUE(manager->isFileRegistered(kWalkerFile));
    Armature* survivor = makeWalker();
    survivor->getAnimation()->play("Ani_walk");

    manager->removeArmatureFileInfo(kWalkerFile);
    EXPECT_FALSE(manager->isFileRegistered(kWalkerFile));
    testsupport::LogCapture log;
    EXPECT_EQ(Armature::create("Walker"), nullptr);
    EXPECT_TRUE(log.containsError({"Walker"}));
    // An armature made before keeps its data.
    steps(5);
    EXPECT_NEAR(survivor->getBone("body")->getTween().x, 10.f, 1e-3f);
}

TEST_F(ArmatureTest, MissingOrBrokenFilesAreRefusedWithTheReason)
{
    testsupport::LogCapture log;
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/none.ExportJson"));
    EXPECT_TRUE(log.containsError({"anim/none.ExportJson", "not found"}));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/broken.ExportJson"));
    EXPECT_TRUE(log.containsError({"anim/broken.ExportJson", "parent 'hand' is not an earlier bone"}));
    // A refused file leaves nothing behind, neither its registration nor the armature it
    // describes.
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isFileRegistered("anim/broken.ExportJson"));
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("Broken"), nullptr);
    // A missing sheet is reported; the armature still exists and shows the fallback picture.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/nosheet.ExportJson"));
    EXPECT_TRUE(log.containsError({"anim/nosheet.ExportJson", "sheet 'anim/missing_sheet.plist' not found"}));
    Armature* sheetless = Armature::create("Sheetless");
    ASSERT_NE(sheetless, nullptr);
    EXPECT_TRUE(log.containsError({"Bone 'only'", "sprite frame 'gone.png' not found"}));
    EXPECT_NE(sheetless->getBone("only")->getDisplayRenderNode(), nullptr);
}

// Calls the reader directly on strings, without the manager or fixture files, so this needs no
// fixture class.
TEST(ArmatureFileReaderTest, MalformedExportsAreRejectedPrecisely)
{
    const std::string bone = R"({"name":"b","displays":[{"name":"b.png"}]})";
    // Wraps a movement in an otherwise complete export with the single bone 'b' and its single
    // display. Whatever is refused must then come from the movement text, and display index 1 is
    // already out of range.
    auto withMovement = [&](const std::string& movement) {
        return R"({"armatures":[{"name":"A","bones":[)" + bone + R"(],"movements":[)" + movement + "]}]}";
    };
    struct Case {
        std::string json;
        std::string reason;
    };
    // Each row pairs an input with a part of the message it must cause. 1e39 and -1e300 are valid
    // doubles but too large for a float. The 200 nested brackets exceed the limit of 128. Frame 6
    // in a movement of duration 5 is just past the end, as frame 5 itself still counts.
    const Case cases[] = {
        {"{\"armatures\": [", "bad JSON at offset"},
        {"[]", "top level must be an object"},
        {R"({"armatures":[]})", "'armatures' must be a non-empty array"},
        {R"({"frameRate":0,"armatures":[{"name":"A","bones":[{"name":"b"}]}]})",
         "'frameRate' must be a positive"},
        {R"({"frameRate":1e39,"armatures":[{"name":"A","bones":[{"name":"b"}]}]})",
         "'frameRate' must be a positive"},
        {R"({"armatures":[{"name":"A","bones":[{"name":"b","displays":[{"name":"b.png","x":-1e300}]}]}]})",
         "display: 'x' must be a finite number"},
        {"{\"armatures\":" + std::string(200, '[') + std::string(200, ']') + "}",
         "nesting deeper than 128 levels"},
        {R"({"armatures":[{"bones":[{"name":"b"}]}]})", "armature: missing 'name'"},
        {R"({"armatures":[{"name":"A","bones":[]}]})", "armature 'A': 'bones' must be a non-empty array"},
        {R"({"armatures":[{"name":"A","bones":[{"name":"b"},{"name":"b"}]}]})",
         "bone 'b': duplicate bone name"},
        {R"({"armatures":[{"name":"A","bones":[{"name":"b","x":"left"}]}]})",
         "bone 'b': 'x' must be a finite number"},
        {R"({"armatures":[{"name":"A","bones":[{"name":"b","display":3,"displays":[{"name":"b.png"}]}]}]})",
         "bone 'b': display index 3 is out of range"},
        {withMovement(R"({"name":"m","duration":0})"), "movement 'm': 'duration' must be a positive integer"},
        {withMovement(R"({"name":"m","duration":5,"bones":{"x":[{"frame":0}]}})"), "bone 'x': no such bone"},
        {withMovement(R"({"name":"m","duration":5,"bones":{"b":[{"frame":6}]}})"), "frame 6: outside 0..5"},
        {withMovement(R"({"name":"m","duration":5,"bones":{"b":[{"frame":3},{"frame":2}]}})"),
         "key frames must have ascending frames"},
        {withMovement(R"({"name":"m","duration":5,"bones":{"b":[{"frame":1,"display":1}]}})"),
         "frame 1: display index 1 is out of range"},
        {withMovement(R"({"name":"m","duration":5,"events":[{"frame":2,"name":"e","bone":"q"}]})"),
         "frame event 'e': no such bone"},
        {withMovement(R"({"name":"m","duration":5},{"name":"m","duration":5})"), "movement 'm': duplicate"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so the check for emptiness below shows that this very read handed
        // out no partial result.
        ArmatureFileData data;
        std::string error;
        EXPECT_FALSE(ArmatureFileReader::read(c.json, "x.json", data, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error << "\nwanted: " << c.reason;
        EXPECT_TRUE(data.armatures.empty());
    }
}

} // namespace

TEST_F(ArmatureTest, FilesReadAheadRegisterWhatAPlainReadRegisters)
{
    // A good file (its sheet prepared too), a broken one, one whose sheet is missing, one not there.
    for (const char* file : {"anim/walker.ExportJson", "anim/broken.ExportJson", "anim/nosheet.ExportJson",
                             "anim/none.ExportJson"}) {
        SCOPED_TRACE(file);
        std::vector<std::vector<std::string>> errors;
        std::vector<std::string> registered;
        // The first round reads plainly and the second preloads first, so index 0 below is the
        // reference and index 1 the result under test.
        for (bool ahead : {false, true}) {
            // Both singletons are dropped to start each round cold. Otherwise the file registered
            // by SetUp, or sheets loaded by the previous round, would hide a difference.
            ArmatureDataManager::destroyInstance();
            SpriteFrameCache::destroyInstance();
            ArmatureDataManager* manager = ArmatureDataManager::getInstance();
            testsupport::LogCapture log;
            if (ahead) manager->preloadArmatureFileInfo(file);
            const bool added = manager->addArmatureFileInfo(file);
            // Taken before the lookups by name below, so that the list covers loading alone.
            errors.push_back(log.errors());
            std::string what = added ? "added" : "refused";
            for (const char* name : {"Walker", "Broken", "Sheetless"}) {
                if (auto data = manager->getArmatureData(name)) what += std::string(" ") + name;
            }
            // The frame count shows whether the sheet was loaded too, which the armature names
            // alone would not tell.
            what += " frames:" + std::to_string(SpriteFrameCache::getInstance()->getSpriteFrameCount());
            registered.push_back(what);
        }
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_EQ(registered[1], registered[0]);
    }
}
