/*
 * Runs particle systems from fixture files by calling update() with steps of 0.05 s, and compares
 * particle counts, positions and colours with values computed from the settings. Systems are
 * usually put under a plain parent node, whose child count shows whether a finished system has
 * removed itself. Further tests cover where textures come from, how bad files are refused, the
 * texture and quad limits of a batch node, and independence from std::rand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "anim/ParticleBatchNode.h"
#include "anim/ParticleSystem.h"
#include "base/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

constexpr float kStep = 0.05f;

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance()->setSearchPaths({TEST_FIXTURES_DIR});
        _parent = Node::create();
        ASSERT_NE(_parent, nullptr);
        _parent->retain();
    }
    void TearDown() override
    {
        _parent->release();
        // Nodes and pooled objects are let go before the texture cache is destroyed.
        AutoreleasePool::getInstance().clear(); // no director drains it here
        TextureCache::destroyInstance();
    }

    // Returns null when the file is refused; in that case nothing is added to the parent.
    ParticleSystem* addSystem(const char* file)
    {
        ParticleSystem* system = ParticleSystem::create(file);
        if (system) _parent->addChild(system);
        return system;
    }

    Node* _parent = nullptr;
};

TEST_F(ParticleTest, FiniteSystemRemovesItselfWhenItsLastParticleDies)
{
    // 0.2 s of emission, particles live 0.5 s from the update that made them: the system leaves its
    // parent half a second after its last emission.
    ParticleSystem* system = addSystem("anim/spark.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
    int stepsTaken = 0;
    int most = 0;
    // The limit of 100 steps ends the loop if the system never leaves, and the time checks below
    // then fail.
    while (_parent->getChildrenCount() > 0 && stepsTaken < 100) {
        system->update(kStep);
        ++stepsTaken;
        // Asked only while the system is still attached, since after its removal the pointer must
        // not be relied on.
        if (_parent->getChildrenCount() > 0) most = std::max(most, system->getParticleCount());
        if (stepsTaken == 4) {
            EXPECT_FALSE(system->isActive()); // the duration is over
        }
    }
    // The last particle is made by 0.2 s at the latest and lives 0.5 s, so 0.7 s is the upper
    // limit. The lower one allows for a last emission at 0.1 s, and the small margins absorb float
    // rounding.
    EXPECT_GE(stepsTaken * kStep, 0.6f - 1e-4f);
    EXPECT_LE(stepsTaken * kStep, 0.7f + 1e-4f);
    EXPECT_GE(most, 3); // it did emit: 20 particles a second for 0.2 s
    EXPECT_LE(most, 4);
}

TEST_F(ParticleTest, SystemThatRunsForeverStays)
{
    ParticleSystem* system = addSystem("anim/ring.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getDuration(), ParticleSystem::DURATION_INFINITY);
    // 200 steps are 10 s, ten times a particle's life, so the count has long settled.
    for (int i = 0; i < 200; ++i) system->update(kStep);
    EXPECT_EQ(_parent->getChildrenCount(), 1u);
    EXPECT_TRUE(system->isActive());
    // Four a second living one second each: three or four at any time, never more than maxParticles.
    EXPECT_GE(system->getParticleCount(), 3);
    EXPECT_LE(system->getParticleCount(), 4);
}

TEST_F(ParticleTest, GravityParticlesRiseAndFall)
{
    ParticleSystem* system = addSystem("anim/spark.plist");
    ASSERT_NE(system, nullptr);
    // 0.3 s is after the end of emission at 0.2 s but before the first particle dies at the age of
    // 0.5 s.
    for (int i = 0; i < 6; ++i) system->update(kStep);
    ASSERT_FALSE(system->getParticles().empty());
    for (const ParticleSystem::Particle& p : system->getParticles()) {
        // Thrown straight up at 100 points a second with gravity -100.
        const float age = 0.5f - p.timeToLive;
        EXPECT_NEAR(p.offset.x, 0.f, 1e-4f);
        // At age 0.2 this gives 20 - 2 = 18. The tolerance of one point leaves room for summing in
        // steps: a simple Euler sum is off by 50 * 0.05 * age, at most 0.75 here.
        EXPECT_NEAR(p.offset.y, 100.f * age - 50.f * age * age, 1.f) << "age " << age;
        // Colour goes from white to transparent red over the life.
        EXPECT_NEAR(p.color.g, 1.f - age / 0.5f, 1e-3f);
        EXPECT_NEAR(p.size, 8.f, 1e-4f); // finish size -1 keeps the start size
    }
}

TEST_F(ParticleTest, RadialParticlesCircleTheCentre)
{
    ParticleSystem* system = addSystem("anim/ring.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::GROUPED);
    for (int i = 0; i < 12; ++i) system->update(kStep);
    ASSERT_FALSE(system->getParticles().empty());
    for (const ParticleSystem::Particle& p : system->getParticles()) {
        const float age = 1.f - p.timeToLive;
        const float angle = age * 3.14159265f / 2.f; // 90 degrees a second from angle 0
        // The particle starts at (-50, 0), opposite to the direction of the angle, and keeps its
        // radius. At age 0.5 the angle is 45 degrees and both coordinates are -35.36.
        EXPECT_NEAR(p.offset.x, -50.f * std::cos(angle), 1e-2f) << "age " << age;
        EXPECT_NEAR(p.offset.y, -50.f * std::sin(angle), 1e-2f) << "age " << age;
    }
}

TEST_F(ParticleTest, EmbeddedPictureBecomesTheTexture)
{
    ParticleSystem* system = addSystem("anim/ring.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
    // The decoded picture is in the cache under its own name, and the system uses that same
    // texture object.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("ring_embedded.png"), system->getTexture());
    // A texture file found next to the plist.
    ParticleSystem* spark = addSystem("anim/spark.plist");
    ASSERT_NE(spark, nullptr);
    // Getting a texture is not enough proof, because a missing file would yield the fallback
    // texture.
    EXPECT_NE(spark->getTexture(), TextureCache::getInstance()->getFallbackTexture());
    // Premultiplied factors from the designer turn into the straight-alpha ones.
    EXPECT_EQ(spark->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(ParticleTest, BadParticleFilesAreRefusedWithTheReason)
{
    struct Case {
        const char* file;
        std::vector<std::string> logged;
    };
    // The last file exists but holds an armature export, so it checks that content of the wrong
    // kind is refused too.
    const Case cases[] = {
        {"anim/none.plist", {"particle file 'anim/none.plist' not found"}},
        {"anim/broken.plist", {"ParticleSystem: anim/broken.plist:"}},
        {"anim/empty.plist", {"anim/empty.plist", "'maxParticles' must be between 1 and 100000 (got 0)"}},
        {"anim/walker.ExportJson", {"ParticleSystem: anim/walker.ExportJson:"}},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_EQ(ParticleSystem::create(c.file), nullptr) << c.file;
        EXPECT_TRUE(log.containsError(c.logged)) << c.file;
    }
    // A missing picture is reported, and the system still runs with the fallback checker.
    testsupport::LogCapture log;
    // Both sources of the picture fail here, the embedded data and the named file. Each is
    // reported, and neither prevents the system from being created.
    ParticleSystem* system = ParticleSystem::create("anim/badtexture.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(log.containsError({"anim/badtexture.plist", "'textureImageData' is not base64"}));
    EXPECT_TRUE(log.containsError({"anim/badtexture.plist", "no texture", "nothere.png"}));
    EXPECT_EQ(system->getTexture(), TextureCache::getInstance()->getFallbackTexture());
}

TEST_F(ParticleTest, BatchTakesOnlySystemsOfItsTextureAndCapsTheQuads)
{
    ParticleSystem* spark = ParticleSystem::create("anim/spark.plist");
    ParticleSystem* ring = ParticleSystem::create("anim/ring.plist");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(ring, nullptr);
    // The capacity of 3 quads is small on purpose, so that the requests further down run into it.
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(spark->getTexture(), 3);
    ASSERT_NE(batch, nullptr);
    batch->addChild(spark, 1, 7);
    EXPECT_EQ(batch->getChildByTag(7), spark);
    testsupport::LogCapture log;
    // The ring uses its embedded picture, not the spark's texture. This child and the plain node
    // after it are refused with a message, and the count stays at 1.
    batch->addChild(ring);
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_TRUE(log.containsError({"ParticleBatchNode", "texture differs"}));
    EXPECT_TRUE(log.containsError({"ParticleBatchNode", "only particle systems"}));

    batch->visit(nullptr, AffineTransform::identity(), 0); // starts a frame's budget
    // Requests share the budget of 3: the first gets its 2, the second just the 1 that is left,
    // and the third nothing.
    EXPECT_EQ(batch->takeQuads(2), 2u);
    EXPECT_EQ(batch->takeQuads(2), 1u);
    EXPECT_EQ(batch->takeQuads(2), 0u);

    // A finished system in a batch leaves the batch.
    for (int i = 0; i < 30; ++i) spark->update(kStep);
    EXPECT_EQ(batch->getChildrenCount(), 0u);

    EXPECT_EQ(ParticleBatchNode::createWithTexture(spark->getTexture(), 0), nullptr);
    EXPECT_TRUE(log.containsError({"ParticleBatchNode", "capacity must be positive"}));
}

TEST_F(ParticleTest, EffectsLeaveTheGamesRandomSequenceAlone)
{
    std::srand(7);
    const int expected = std::rand();
    // The same seed again, so the next std::rand() must return `expected`. If creating or updating
    // the system drew even one number from std::rand, the sequence would have moved on.
    std::srand(7);
    ParticleSystem* system = addSystem("anim/spark.plist");
    ASSERT_NE(system, nullptr);
    for (int i = 0; i < 5; ++i) system->update(kStep);
    EXPECT_EQ(std::rand(), expected);
}

} // namespace
