/*
 * Checks how a sprite plays a list of sprite frames over time. The fixture loads three frames and
 * a sprite; the tests start an Animate on that sprite, feed it time through step() and ask shown()
 * which frame is visible. No scheduler runs, so time passes just when a test says so. Other tests
 * cover reversed play, restoring the first picture, the cache of animations by name, and null
 * input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/Animate.h"
#include "anim/Animation.h"
#include "anim/AnimationCache.h"
#include "base/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance()->setSearchPaths({TEST_FIXTURES_DIR});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("anim/walker.plist");
        for (const char* name : {"walker_body.png", "walker_body_alt.png", "walker_arm.png"}) {
            SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            frames.push_back(frame);
        }
        // The sprite starts on the middle frame. Seeing 0 or 2 later therefore proves that the
        // animation changed it, and seeing 1 after a stop proves a restore.
        sprite = Sprite::createWithSpriteFrame(frames[1]);
        ASSERT_NE(sprite, nullptr);
        sprite->retain();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal assertion in SetUp, so the sprite can still
        // be null here.
        safeRelease(sprite);
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        AutoreleasePool::getInstance().clear(); // no director drains it here
    }

    // Index into `frames` of what the sprite shows.
    int shown() const
    {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i])) return static_cast<int>(i);
        return -1;
    }

    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, FramesChangeAtTheirDelays)
{
    // Each frame lasts 0.1 s; the sprite is looked at halfway through frames (steps of 0.05 s).
    struct Case {
        unsigned loops;
        std::vector<std::pair<int, int>> stepsAndFrame;
    };
    // Between start and end the times fall mid-frame, away from rounding at the borders: 3 steps
    // are 0.15 s, inside frame 1. The last entry is the exact end, where the last frame must stay.
    // With two loops, step 7 is 0.35 s, which is frame 0 of the second pass.
    const Case cases[] = {
        {1, {{0, 0}, {1, 0}, {3, 1}, {5, 2}, {6, 2}}},
        {2, {{0, 0}, {3, 1}, {5, 2}, {7, 0}, {9, 1}, {11, 2}, {12, 2}}},
    };
    for (const Case& c : cases) {
        Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, c.loops);
        ASSERT_NE(animation, nullptr);
        EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
        Animate* animate = Animate::create(animation);
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f * static_cast<float>(c.loops));
        animate->startWithTarget(sprite);
        animate->step(0.f);
        int steps = 0;
        for (const auto& [at, frame] : c.stepsAndFrame) {
            // The table holds totals since the start, so the counter carries over between entries
            // and they must ascend.
            for (; steps < at; ++steps) animate->step(0.05f);
            EXPECT_EQ(shown(), frame) << "loops " << c.loops << " after " << at << " steps";
        }
        EXPECT_TRUE(animate->isDone());
        animate->stop();
    }
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked)
{
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    animate->startWithTarget(sprite);
    animate->step(0.f);
    animate->step(0.25f);
    EXPECT_EQ(shown(), 2);
    // 0.25 s lies inside the last frame, before the 0.3 s are over, so the restore must also work
    // for an animation stopped early.
    animate->stop();
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, ReverseShowsTheFramesBackwards)
{
    Animate* reversed = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f))->reverse();
    ASSERT_NE(reversed, nullptr);
    reversed->startWithTarget(sprite);
    reversed->step(0.f);
    EXPECT_EQ(shown(), 2);
    reversed->step(0.25f);
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, CacheKeepsAnimationsByName)
{
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* first = Animation::createWithSpriteFrames(frames, 0.1f);
    cache->addAnimation(first, "ANI_ZENGYI");
    EXPECT_EQ(cache->getAnimation("ANI_ZENGYI"), first);
    Animation* second = Animation::createWithSpriteFrames({frames[0]}, 0.2f);
    // A name already in use gets the new animation in place of the old one.
    cache->addAnimation(second, "ANI_ZENGYI");
    EXPECT_EQ(cache->getAnimation("ANI_ZENGYI"), second);
    cache->removeAnimation("ANI_ZENGYI");
    cache->removeAnimation("ANI_ZENGYI"); // removing twice is harmless
    EXPECT_EQ(cache->getAnimation("ANI_ZENGYI"), nullptr);
}

TEST_F(AnimateTest, NullInputsAreReported)
{
    testsupport::LogCapture log;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_TRUE(log.containsError({"Animate::create", "null"}));
    Animation* animation = Animation::create();
    animation->addSpriteFrame(nullptr);
    EXPECT_TRUE(animation->getFrames().empty());
    EXPECT_TRUE(log.containsError({"addSpriteFrame", "null"}));
}

} // namespace
