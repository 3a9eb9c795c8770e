/*
 * Plays a skeleton loaded from fixture files in fixed steps of simulated time and checks its
 * poses, track changes, events and completions. SetUp builds the node and hooks listeners that
 * append text lines to told, each stamped with the current step, so one vector comparison checks
 * content, order and timing together. Time moves only when a test calls steps(). The later tests
 * drop the fixture and give broken files or text to the node factory, the JSON reader and the
 * atlas parser, expecting a refusal that names the exact reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "anim/SkeletonJsonReader.h"
#include "anim/SkeletonNode.h"
#include "anim/TextAtlas.h"
#include "base/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "render/TextureCache.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Ten steps make one second, so step numbers in the tests read as tenths of a second: step 3 is
// 0.3 s.
constexpr float kStep = 0.1f;

class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance()->setSearchPaths({TEST_FIXTURES_DIR});
        _skeleton = SkeletonNode::createWithFile("anim/bubble.json", "anim/bubble.atlas");
        // A fatal failure here leaves SetUp and skips the test body, but gtest still runs
        // TearDown, with _skeleton null.
        ASSERT_NE(_skeleton, nullptr);
        // The fixture holds its own reference, so the node outlives the autorelease pool until
        // TearDown gives it back.
        _skeleton->retain();
        // The lambda reads step when it is called, not when it is installed, so each line carries
        // the step whose update fired it.
        _skeleton->setEventListener([this](int track, const SkeletonEvent& e) {
            told.push_back(std::to_string(step) + " event " + e.name + " track " + std::to_string(track) +
                           " int " + std::to_string(e.intValue));
        });
        _skeleton->setCompleteListener([this](int track, const std::string& animation, int loops) {
            told.push_back(std::to_string(step) + " complete " + animation + " track " +
                           std::to_string(track) + " loop " + std::to_string(loops));
        });
    }
    void TearDown() override
    {
        // The fixture's reference goes first, then the pool's pending ones, and the texture cache
        // last, after the node that used its textures.
        safeRelease(_skeleton);
        AutoreleasePool::getInstance().clear(); // no director drains it here
        TextureCache::destroyInstance();
    }

    void steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Counted before the update, so callbacks running inside update() see the step in
            // progress; the first update reports as step 1.
            ++step;
            _skeleton->update(kStep);
        }
    }

    SkeletonNode* _skeleton = nullptr;
    // Runs on through a whole test, even across clearTracks(). Each test gets a new fixture object
    // and so starts again from 0.
    int step = 0;
    std::vector<std::string> told;
};

TEST_F(SkeletonTest, EventsAndCompletionsArriveInOrderAcrossQueuedAnimations)
{
    ASSERT_TRUE(_skeleton->setAnimation(0, "animation", false));
    // A delay of 0 starts animation2 where the first animation ends, at step 10. It then loops
    // every 0.5 s, which puts its completions at steps 15 and 20.
    ASSERT_TRUE(_skeleton->addAnimation(0, "animation2", true, 0.f));
    steps(20);
    // Step 10 pins the order within one update: the last event of the ending animation, its
    // completion, then the event at time 0 of the next one. The loop wraps at 15 and 20 likewise
    // report the completion before the new pass's first event.
    const std::vector<std::string> expected = {
        "2 event effect_caidai01 track 0 int 0",  "6 event effect_star2 track 0 int 3",
        "10 event effect_caidai01 track 0 int 0", "10 complete animation track 0 loop 1",
        "10 event effect_star2 track 0 int 3",    "15 complete animation2 track 0 loop 1",
        "15 event effect_star2 track 0 int 3",    "20 complete animation2 track 0 loop 2",
        "20 event effect_star2 track 0 int 3",
    };
    EXPECT_EQ(told, expected);
    EXPECT_EQ(_skeleton->getCurrentAnimationName(0), "animation2");
}

TEST_F(SkeletonTest, BoneTimelinesAndAttachmentsFollowTheKeys)
{
    // One checkpoint: step is an absolute step number, and the other fields are the pose expected
    // once that step has run.
    struct Row {
        int step;
        float armRotation, armX;
        const char* starAttachment;
    };
    // translate: 0 -> 10 linearly until 0.5 s, then held (stepped) until 1 s, where it is 20.
    const Row table[] = {
        {0, 0.f, 10.f, "star"},      {3, 27.f, 16.f, "star"}, {5, 45.f, 20.f, "star_big"},
        {7, 63.f, 20.f, "star_big"}, {9, 81.f, 20.f, ""},     {12, 90.f, 30.f, ""},
    };
    _skeleton->setAnimation(0, "animation", false);
    for (const Row& row : table) {
        // Advances by the difference from the steps already run, so rows must be in ascending
        // order; a lower number would run no update at all. The first row checks the pose before
        // the first update.
        steps(row.step - step);
        SCOPED_TRACE("step " + std::to_string(row.step));
        const SkeletonNode::BonePose* arm = _skeleton->findBone("arm");
        const SkeletonNode::BonePose* hand = _skeleton->findBone("hand");
        ASSERT_NE(arm, nullptr);
        EXPECT_NEAR(arm->rotation, row.armRotation, 1e-3f);
        EXPECT_NEAR(arm->x, row.armX, 1e-3f);
        EXPECT_EQ(_skeleton->getSlotAttachment("star"), row.starAttachment);
        // The hand sits 5 along the arm, which turns counter-clockwise.
        const float radians = row.armRotation * 3.14159265f / 180.f;
        // At step 5, for example, the arm is at x 20 and 45 degrees, so the hand is expected at 20
        // + 3.536 = 23.536 across and 3.536 up.
        EXPECT_NEAR(hand->world.tx, row.armX + 5.f * std::cos(radians), 1e-3f);
        EXPECT_NEAR(hand->world.ty, 5.f * std::sin(radians), 1e-3f);
    }
}

TEST_F(SkeletonTest, RotationTakesTheShortestWayRound)
{
    _skeleton->setAnimation(0, "spin", true);
    steps(5);
    const float rotation = _skeleton->findBone("arm")->rotation;
    // Adding 360 before fmod folds equal angles such as 0 and 360 onto the same value. Midway, the
    // short way gives 360, which folds to 0, while the long way would give 180.
    EXPECT_NEAR(std::fmod(rotation + 360.f, 360.f), 0.f, 1e-3f) << rotation; // 350 -> 370, not 350 -> 10
}

TEST_F(SkeletonTest, QueuedAnimationWaitsForAPositiveDelay)
{
    _skeleton->setAnimation(0, "animation", true);
    // The current animation loops, so the switch is due to the delay and not to an ending: 0.3 s
    // is reached in the third update, well inside the first one-second pass.
    _skeleton->addAnimation(0, "animation2", false, 0.3f);
    steps(2);
    EXPECT_EQ(_skeleton->getCurrentAnimationName(0), "animation");
    steps(1);
    EXPECT_EQ(_skeleton->getCurrentAnimationName(0), "animation2");

    _skeleton->clearTracks();
    _skeleton->addAnimation(0, "animation", false, 0.2f); // on an empty track: starts after the delay
    steps(1);
    EXPECT_EQ(_skeleton->getCurrentAnimationName(0), "");
    steps(1);
    EXPECT_EQ(_skeleton->getCurrentAnimationName(0), "animation");
}

TEST_F(SkeletonTest, ListenerMayReplaceTheAnimation)
{
    // Takes the place of the fixture's event listener, which is why told holds the shorter lines.
    // The completion listener from SetUp stays and would add a line if an animation completed.
    _skeleton->setEventListener([this](int, const SkeletonEvent& e) {
        told.push_back(std::to_string(step) + " " + e.name);
        // Runs from inside update(), so the node has to cope with its track being replaced while
        // it is still delivering that track's events.
        if (e.name == "effect_caidai01") _skeleton->setAnimation(0, "animation2", false);
    });
    _skeleton->setAnimation(0, "animation", false);
    steps(3);
    EXPECT_EQ(_skeleton->getCurrentAnimationName(0), "animation2");
    // animation2's own event at 0 comes on the next update; animation's later events never come.
    EXPECT_EQ(told, (std::vector<std::string>{"2 effect_caidai01", "3 effect_star2"}));
}

TEST_F(SkeletonTest, UnknownAnimationIsRefusedAndLogged)
{
    _skeleton->setAnimation(0, "animation", false);
    // Created after the valid call, so it covers just the three refused ones. Those must also
    // leave the running animation in place, as the last check shows.
    testsupport::LogCapture log;
    EXPECT_FALSE(_skeleton->setAnimation(0, "dance", false));
    EXPECT_FALSE(_skeleton->addAnimation(0, "dance", true, 0.f));
    EXPECT_FALSE(_skeleton->setAnimation(-1, "animation", false));
    EXPECT_TRUE(log.containsError({"setAnimation", "no animation named 'dance'"}));
    EXPECT_TRUE(log.containsError({"addAnimation", "no animation named 'dance'"}));
    EXPECT_TRUE(log.containsError({"setAnimation", "negative track"}));
    EXPECT_EQ(_skeleton->getCurrentAnimationName(0), "animation");
}

TEST(SkeletonFilesTest, MissingOrBrokenFilesGiveNoSkeleton)
{
    // These tests don't use the SkeletonTest fixture, so the search path has to be set here.
    FileUtils::getInstance()->setSearchPaths({TEST_FIXTURES_DIR});
    struct Case {
        const char* json;
        const char* atlas;
        std::vector<std::string> logged;
    };
    // Each pair breaks at a different stage: finding either file, matching attachments to atlas
    // regions, reading a JSON file with another layout, and parsing a JSON file as if it were an
    // atlas.
    const Case cases[] = {
        {"anim/none.json", "anim/bubble.atlas", {"skeleton file 'anim/none.json' not found"}},
        {"anim/bubble.json", "anim/none.atlas", {"atlas file 'anim/none.atlas' not found"}},
        {"anim/bubble_missing_region.json",
         "anim/bubble.atlas",
         {"attachment 'ghost' of slot 'body' names region 'ghost'", "anim/bubble.atlas lacks"}},
        {"anim/walker.ExportJson",
         "anim/bubble.atlas",
         {"anim/walker.ExportJson", "'bones' must be a non-empty"}},
        {"anim/bubble.json", "anim/bubble.json", {"SkeletonNode: anim/bubble.json: line", "has no size"}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message from an earlier case from satisfying a later
        // one.
        testsupport::LogCapture log;
        EXPECT_EQ(SkeletonNode::createWithFile(c.json, c.atlas), nullptr) << c.json << " + " << c.atlas;
        EXPECT_TRUE(log.containsError(c.logged)) << c.json << " + " << c.atlas;
    }
}

TEST(SkeletonJsonReaderTest, MalformedSkeletonsAreRejectedPrecisely)
{
    struct Case {
        std::string json;
        std::string reason;
    };
    // Some inputs are wrong for a subtle reason. Parent 'b' exists but is listed after its child,
    // 1e39 fits a double but not a float, and 200 nested arrays pass the limit of 128 levels.
    const Case cases[] = {
        {"{", "bad JSON at offset"},
        {R"({"bones":[]})", "'bones' must be a non-empty array"},
        {R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})",
         "bone 'a': parent 'b' is not an earlier bone"},
        {R"({"bones":[{"name":"a","x":"1"}]})", "bone 'a': 'x' must be a finite number"},
        {R"({"bones":[{"name":"a","scaleX":1e39}]})", "bone 'a': 'scaleX' must be a finite number"},
        {std::string(200, '[') + std::string(200, ']'), "nesting deeper than 128 levels"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"q"}]})", "slot 's': no bone named 'q'"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"red"}]})",
         "slot 's': color 'red' is not rrggbbaa hex"},
        {R"({"bones":[{"name":"a"}],"skins":{"default":{"s":{}}}})", "skin 'default': no slot named 's'"},
        {R"({"bones":[{"name":"a"}],"animations":{"x":{"bones":{"q":{}}}}})",
         "animation 'x' bone 'q': no such bone"},
        {R"({"bones":[{"name":"a"}],"animations":{"x":{"bones":{"a":{"rotate":[{"time":1},{"time":0.5}]}}}}})",
         "animation 'x' bone 'a' rotate: key times must ascend"},
        {R"({"bones":[{"name":"a"}],"animations":{"x":{"events":[{"time":0,"name":"boom"}]}}})",
         "animation 'x': event 'boom' is not declared"},
    };
    for (const Case& c : cases) {
        SkeletonData data;
        std::string error;
        EXPECT_FALSE(SkeletonJsonReader::read(c.json, data, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error << "\nwanted: " << c.reason;
        // Holds even where the bones themselves were valid and a slot, skin or animation failed,
        // so a failed read must not hand back partly filled data.
        EXPECT_TRUE(data.bones.empty());
    }
}

TEST(TextAtlasTest, ReadsPagesAndRegions)
{
    // Covers both ways to give a rectangle, separate xy and size or a single bounds line, and a
    // blank line that ends one page so the next name opens another.
    const std::string text =
        "\npage.png\nsize: 128,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "leaf\n  rotate: true\n  xy: 4, 6\n  size: 10, 20\n  orig: 22, 12\n  offset: 1, 2\n"
        "  index: 3\nstone\n  bounds: 30, 0, 8, 9\n\nsecond.png\nsize: 16,16\ndot\n  xy: 0, 0\n"
        "  size: 4, 4\n";
    TextAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.parse(text, error)) << error;
    ASSERT_EQ(atlas.getPages().size(), 2u);
    EXPECT_EQ(atlas.getPages()[0].file, "page.png");
    EXPECT_EQ(atlas.getPages()[0].width, 128);
    const TextAtlas::Region* leaf = atlas.findRegion("leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->rotated);
    // Width and height stay 10 and 20 as written although the region is rotated; the parser does
    // not swap them.
    EXPECT_EQ((std::vector<int>{leaf->x, leaf->y, leaf->width, leaf->height, leaf->originalWidth,
                                leaf->originalHeight, leaf->offsetX, leaf->offsetY, leaf->index}),
              (std::vector<int>{4, 6, 10, 20, 22, 12, 1, 2, 3}));
    const TextAtlas::Region* stone = atlas.findRegion("stone");
    ASSERT_NE(stone, nullptr);
    // With no orig line, the original size falls back to the packed size, 8 by 9.
    EXPECT_EQ((std::vector<int>{stone->x, stone->width, stone->originalWidth, stone->originalHeight}),
              (std::vector<int>{30, 8, 8, 9}));
    ASSERT_NE(atlas.findRegion("dot"), nullptr);
    // Page indices count from 0, so the region under second.png is on page 1.
    EXPECT_EQ(atlas.findRegion("dot")->page, 1);
}

TEST(TextAtlasTest, MalformedAtlasesAreRejectedPrecisely)
{
    struct Case {
        std::string text;
        std::string reason;
    };
    // Line numbers in the messages count from 1. A number too large for an int gets the same
    // message as a non-number, and a missing size is reported without a line number because no
    // single line is at fault.
    const Case cases[] = {
        {"", "no page in the atlas"},
        {"size: 4,4\n", "line 1: expected a page picture name"},
        {"p.png\nsize: 4\n", "line 2: page 'p.png': bad 'size'"},
        {"p.png\nr\n  xy: 1, x\n  size: 1, 1\n", "line 3: region 'r': bad 'xy'"},
        {"p.png\nr\n  xy: 99999999999, 0\n  size: 1, 1\n", "line 3: region 'r': bad 'xy'"},
        {"p.png\nr\n  rotate: sideways\n", "line 3: region 'r': bad 'rotate'"},
        {"p.png\nr\n  xy: 1, 1\n", "region 'r' has no size"},
    };
    for (const Case& c : cases) {
        TextAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error << "\nwanted: " << c.reason;
        EXPECT_TRUE(atlas.getRegions().empty());
    }
}

} // namespace
