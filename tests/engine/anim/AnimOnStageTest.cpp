#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "anim/Bone.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonNode.h"
#include "render/Image.h"
#include "render/SpriteFrameCache.h"
#include "support/GLRenderTest.h"
#include "support/GoldenImage.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

class AnimOnStageTest : public testsupport::HeadlessTest {
protected:
    Options options() const override
    {
        Options o;
        o.searchPaths = {fixturesDir()};
        return o;
    }
    void TearDown() override
    {
        ArmatureDataManager::destroyInstance();
        HeadlessTest::TearDown();
    }
};

TEST_F(AnimOnStageTest, DirectorFramesDriveArmaturesSkeletonsAndParticles)
{
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/walker.ExportJson"));
    Armature* walker = Armature::create("Walker");
    ASSERT_NE(walker, nullptr);
    std::vector<std::string> told;
    walker->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType type, const std::string& id) {
            if (type == MovementEventType::COMPLETE) told.push_back("complete " + id);
        });
    scene()->addChild(walker);
    walker->getAnimation()->play("Ani_wave"); // 6 frames at 10 a second

    SkeletonNode* bubble = SkeletonNode::createWithFile("anim/bubble.json", "anim/bubble.atlas");
    ASSERT_NE(bubble, nullptr);
    bubble->setEventListener([&](int, const SkeletonEvent& e) { told.push_back("event " + e.name); });
    scene()->addChild(bubble);
    bubble->setAnimation(0, "animation", false);

    ParticleSystem* spark = ParticleSystem::create("anim/spark.plist");
    ASSERT_NE(spark, nullptr);
    spark->retain(); // to look at it once it has left
    scene()->addChild(spark);

    advance(0.5f);
    EXPECT_EQ(told, (std::vector<std::string>{"event effect_caidai01"}));
    EXPECT_TRUE(walker->getAnimation()->isPlaying());
    advance(0.2f);
    EXPECT_EQ(told,
              (std::vector<std::string>{"event effect_caidai01", "complete Ani_wave", "event effect_star2"}));
    advance(0.5f);
    EXPECT_EQ(spark->getParent(), nullptr); // finished and gone
    spark->release();
    EXPECT_EQ(told.back(), "event effect_caidai01");

    // Off the stage nothing moves.
    walker->getAnimation()->play("Ani_walk");
    walker->retain();
    walker->removeFromParentAndCleanup(false);
    advance(0.5f);
    EXPECT_EQ(walker->getAnimation()->getCurrentFrameIndex(), 0);
    walker->release();
}

class AnimRenderTest : public testsupport::GLRenderTest {
protected:
    Options options() const override
    {
        Options o = GLRenderTest::options();
        o.searchPaths = {fixturesDir()};
        return o;
    }
    void TearDown() override
    {
        ArmatureDataManager::destroyInstance();
        GLRenderTest::TearDown();
    }
};

TEST_F(AnimRenderTest, ArmaturesSkeletonsAndParticlesDrawTheirPictures)
{
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("anim/walker.ExportJson"));
    // Left: rest pose (red body, blue arm over its right end). Right: the green body two frames into
    // the walk, turned 18 degrees clockwise and 4 points right, the arm half transparent and stretched.
    Armature* rest = Armature::create("Walker");
    Armature* walking = Armature::create("Walker");
    ASSERT_NE(rest, nullptr);
    ASSERT_NE(walking, nullptr);
    rest->setPosition(Vec2(30.f, 96.f));
    walking->setPosition(Vec2(80.f, 96.f));
    walking->getBone("body")->changeDisplayWithIndex(1, true);
    walking->getAnimation()->play("Ani_walk");
    for (int i = 0; i < 2; ++i) walking->update(0.1f);
    scene()->addChild(rest);
    scene()->addChild(walking);
    walking->getAnimation()->pause();

    // Bottom: the bubble's grey box; on the hand, the star (yellow, orange top when upright, stored turned
    // in the atlas) turned 90 degrees counter-clockwise, so its orange edge is on the left, and faded.
    SkeletonNode* bubble = SkeletonNode::createWithFile("anim/bubble.json", "anim/bubble.atlas");
    ASSERT_NE(bubble, nullptr);
    bubble->setPosition(Vec2(40.f, 40.f));
    scene()->addChild(bubble);

    // Bottom right: sparks thrown straight up (nothing in them varies), fading from white to red.
    ParticleSystem* sparks = ParticleSystem::create("anim/spark.plist");
    ASSERT_NE(sparks, nullptr);
    sparks->setPosition(Vec2(100.f, 16.f));
    scene()->addChild(sparks);
    for (int i = 0; i < 8; ++i) sparks->update(0.05f);

    Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testsupport::matchesGolden(frame, "anim/armature_skeleton.png"));
}

} // namespace
