/*
 * Exercises Player together with the configuration lists it holds, using the objects that
 * EntityMgr and the other singletons really create. The fixture points FileUtils at the small
 * fixture files first, since creating the player reads them, and counts the "MonsterComplete"
 * posts that finished tools cause. The tests then change the player's fields and tables directly
 * and check the getters that depend on them. A last test runs without the fixture, in an empty
 * directory, to check that missing files still give a usable player.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Entity/AniList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/JsonReader.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "base/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "game/GameTestUtil.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// A player built by the entity manager from the small configuration fixtures, with the
// "MonsterComplete" posts counted.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The search path has to be in place before createPlayer, which loads the lists from files
        // found through it.
        engine::FileUtils::getInstance()->setSearchPaths({gametest::fixturesDir()});
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref*) { ++completePosts; }, "MonsterComplete");
        player = EntityMgr::getInstance()->createPlayer();
    }
    void TearDown() override
    {
        // The singletons outlive a test unless they are destroyed, so the player, the cached
        // configuration and the observer would otherwise carry over into the next one. The player
        // goes first, while the services it was built with still exist. The observer captures this
        // fixture, so it must not stay registered after the fixture is gone.
        EntityMgr::destroyInstance();
        ConfigDataCenter::destroyInstance();
        JsonReader::destroyInstance();
        engine::ArmatureDataManager::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::NotificationCenter::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // Marks the tools from first to last as done, both ends included, one call at a time, so a
    // post can happen in the middle of a range.
    void markDone(int first, int last)
    {
        for (int id = first; id <= last; ++id) player->setItemUse(id, ITEM_USE_DONE);
    }

    Player* player = nullptr;
    int completePosts = 0;
};

TEST_F(PlayerTest, FreshPlayerHoldsTheListsAndInitialValues)
{
    ASSERT_NE(nullptr, player->itemList);
    ASSERT_NE(nullptr, player->aniList);
    ASSERT_NE(nullptr, player->roleList);
    ASSERT_NE(nullptr, player->monsterList);
    EXPECT_NE(nullptr, player->itemList->getItemByID(7));
    // The ailments are not loaded with the other lists; they stay empty until initMonsterList is
    // called.
    EXPECT_EQ(nullptr, player->monsterList->getMonsterType(-1));
    EXPECT_EQ(-1, player->tipSlot);
    EXPECT_EQ(-1, player->suggestedRole);
    EXPECT_EQ(-1, player->pendingUnlockItem);
    EXPECT_EQ(0, player->currentRole);
    EXPECT_TRUE(player->dialogPopAdEnabled);
    EXPECT_FALSE(player->newRoleOpened);
    EXPECT_DOUBLE_EQ(1.0, player->penColor.r);
    EXPECT_DOUBLE_EQ(0.0, player->penColor.g);
    // The -1 marks that no baseline has been taken; useAcc replaces it with the timestamp of the
    // first reading.
    EXPECT_DOUBLE_EQ(-1.0, player->shakeBaselineTime);
    EXPECT_EQ(0, player->getCountItemUse());
}

TEST_F(PlayerTest, EntityManagerKeepsOnePlayerUntilCleared)
{
    // A second createPlayer hands back the existing player. A new one is made only after
    // clearPlayer, and its tool count starts at 0.
    EXPECT_EQ(player, EntityMgr::getInstance()->createPlayer());
    EXPECT_EQ(player, EntityMgr::getInstance()->getPlayer());
    EntityMgr::getInstance()->clearPlayer();
    EXPECT_EQ(nullptr, EntityMgr::getInstance()->getPlayer());
    Player* fresh = EntityMgr::getInstance()->createPlayer();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(0, fresh->getCountItemUse());
}

TEST_F(PlayerTest, VideoLocksStartWithTheFirstThreeOfEachFamilyAndPatientZeroFree)
{
    using Getter = bool (Player::*)(int) const;
    // A getter returns true while the entry still needs a video. With a count of 9 and 3 free,
    // indices 0 to 2 give false and 3 to 8 give true.
    const struct {
        Getter get;
        int count;
        int freeCount;
    } families[] = {
        {&Player::getIsVideoItem, 6, 1},  {&Player::getIsVideoAdorn, 9, 3},   {&Player::getIsVideoBand, 9, 3},
        {&Player::getIsVideoBrush, 9, 3}, {&Player::getIsVideoPicture, 9, 3},
    };
    for (const auto& family : families) {
        // The loop runs one step past both ends, so -1 and count are tested too; outside the table
        // the answer is false.
        for (int i = -1; i <= family.count; ++i) {
            const bool expected = i >= family.freeCount && i < family.count;
            EXPECT_EQ(expected, (player->*family.get)(i)) << "index " << i;
        }
    }
}

TEST_F(PlayerTest, VideoUnlockTouchesOnlyItsOwnFamilyAndIndex)
{
    player->setIsVideoAdorn(3, false);
    EXPECT_FALSE(player->getIsVideoAdorn(3));
    EXPECT_TRUE(player->getIsVideoAdorn(4));
    EXPECT_TRUE(player->getIsVideoBand(3));

    // Out-of-range setters must not reach the neighbouring family.
    player->setIsVideoAdorn(-1, false);
    // If the tables lay end to end without a range check, adornment -1 would be item 5, band -1
    // adornment 8 and brush -1 band 8. Those are the entries checked here, and they start locked,
    // so a stray write would show.
    EXPECT_TRUE(player->getIsVideoItem(5));
    player->setIsVideoBand(-1, false);
    EXPECT_TRUE(player->getIsVideoAdorn(8));
    player->setIsVideoItem(6, false);
    player->setIsVideoPicture(9, false);
    player->setIsVideoBrush(-1, false);
    EXPECT_TRUE(player->getIsVideoBand(8));

    player->setIsVideoItem(1, false);
    player->setIsVideoBand(8, false);
    player->setIsVideoBrush(5, false);
    player->setIsVideoPicture(3, false);
    EXPECT_FALSE(player->getIsVideoItem(1));
    EXPECT_FALSE(player->getIsVideoBand(8));
    EXPECT_FALSE(player->getIsVideoBrush(5));
    EXPECT_FALSE(player->getIsVideoPicture(3));
}

TEST_F(PlayerTest, SixthDistinctDoneToolPostsMonsterCompleteOnce)
{
    // Five done tools are one short of the first page of six, so nothing is posted yet.
    markDone(0, 4);
    EXPECT_EQ(0, completePosts);
    player->setItemUse(5, ITEM_USE_DONE);
    EXPECT_EQ(1, completePosts);
    // The same tool again, then a seventh: nothing.
    player->setItemUse(5, ITEM_USE_DONE);
    player->setItemUse(6, ITEM_USE_DONE);
    EXPECT_EQ(1, completePosts);
    // The flag is tied to a page being exactly full: seven tools leave it false, and it turns true
    // again at twelve.
    EXPECT_FALSE(player->getAllItemUse());

    // The second page closes at 12, the plate at 13.
    markDone(7, 10);
    EXPECT_EQ(1, completePosts);
    player->setItemUse(11, ITEM_USE_DONE);
    EXPECT_EQ(2, completePosts);
    EXPECT_TRUE(player->getAllItemUse());
    player->setItemUse(22, ITEM_USE_DONE);
    // Tool 22 is the thirteenth distinct one, ids 0 to 11 being done already, and it causes a
    // third post.
    EXPECT_EQ(3, completePosts);
    EXPECT_EQ(13, player->getCountItemUse());
}

TEST_F(PlayerTest, ToolsInUseCountAndAToolCountsOnce)
{
    for (int id = 0; id < 5; ++id) player->setItemUse(id, ITEM_USE_USING);
    // A tool counts from the moment it is in use, so the count and getAllItemUse can reach a full
    // page before anything is done.
    EXPECT_EQ(5, player->getCountItemUse());
    player->setItemUse(5, ITEM_USE_USING);
    EXPECT_EQ(6, player->getCountItemUse());
    EXPECT_TRUE(player->getAllItemUse());
    EXPECT_EQ(0, completePosts) << "only a tool becoming done posts";
    // Tool 5 going from in use to done is still the sixth tool.
    player->setItemUse(5, ITEM_USE_DONE);
    // The count stays at 6 here, so the post depends on the change to done while the page is full,
    // not on the count going up.
    EXPECT_EQ(1, completePosts);
    EXPECT_EQ(6, player->getCountItemUse());
    EXPECT_EQ(ITEM_USE_DONE, player->getItemUse(5));
    EXPECT_EQ(ITEM_USE_USING, player->getItemUse(0));

    // initUseArr puts the whole table into one state, which also brings the count back to 0.
    player->initUseArr(ITEM_USE_NONE);
    EXPECT_EQ(0, player->getCountItemUse());
    EXPECT_EQ(ITEM_USE_NONE, player->getItemUse(5));
}

TEST_F(PlayerTest, ToolIdsOutsideTheTableAreIgnored)
{
    // With five tools done, one more accepted id would be the sixth and post. That makes both the
    // count and the missing post evidence that 23 and -1 were dropped.
    markDone(0, 4);
    player->setItemUse(23, ITEM_USE_DONE);
    player->setItemUse(-1, ITEM_USE_DONE);
    EXPECT_EQ(5, player->getCountItemUse());
    EXPECT_EQ(0, completePosts);
    EXPECT_EQ(ITEM_USE_NONE, player->getItemUse(23));
    EXPECT_EQ(ITEM_USE_NONE, player->getItemUse(-1));
}

TEST_F(PlayerTest, ShakeIsAJumpOnTheYAxisAgainstTheFirstReading)
{
    auto reading = [](double x, double y, double z, double t) {
        engine::Acceleration a;
        a.x = x;
        a.y = y;
        a.z = z;
        a.timestamp = t;
        return a;
    };
    const engine::Acceleration jump = reading(0, 5.0, 0, 1.0);
    // A jump of 5 on y is no shake while there is nothing to compare it with.
    EXPECT_FALSE(player->isShake(&jump)) << "no baseline yet";

    const engine::Acceleration base = reading(0.3, 0.1, -0.9, 2.0);
    player->useAcc(&base);
    EXPECT_DOUBLE_EQ(2.0, player->shakeBaselineTime);
    // A later useAcc keeps the first baseline.
    const engine::Acceleration other = reading(0, 3.0, 0, 3.0);
    // Had this reading replaced the baseline, y would be compared with 3.0, and the 0.9 sample
    // below would differ by 2.1 and count as a shake.
    player->useAcc(&other);

    // The baseline y is 0.1 and the limit 0.9, taken in both directions: 1.1 differs by 1.0 and is
    // a shake, 0.9 differs by 0.8 and is not, and -0.85 differs by 0.95 and is.
    const struct {
        engine::Acceleration sample;
        bool shake;
    } cases[] = {
        {reading(0.3, 1.1, -0.9, 4), true},
        {reading(0.3, 0.9, -0.9, 4), false},
        {reading(0.3, -0.85, -0.9, 4), true},
        // x and z never count.
        {reading(9.0, 0.1, 9.0, 4), false},
        {reading(-9.0, 0.5, -9.0, 4), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shake, player->isShake(&c.sample)) << c.sample.y;

    // stopAcc discards the baseline, so the same jump is no longer a shake and the next useAcc can
    // set a new one.
    player->stopAcc();
    EXPECT_FALSE(player->isShake(&jump));
    // A baseline y of 0 keeps the subtraction exact, so the samples below meet the limit without
    // rounding. Widened to double, 0.9f is about 0.899999976, a little under 0.9.
    const engine::Acceleration rest = reading(0, 0.0, 0, 5.0);
    player->useAcc(&rest);
    // The threshold is the single-precision 0.9: its own widened value is not above it, 0.9 is.
    const engine::Acceleration atThreshold = reading(0, static_cast<double>(0.9f), 0, 6);
    const engine::Acceleration justAbove = reading(0, 0.9, 0, 6);
    EXPECT_FALSE(player->isShake(&atThreshold));
    EXPECT_TRUE(player->isShake(&justAbove));
}

TEST_F(PlayerTest, AdornmentIndexOutsideTheTableFallsBackToTheFirst)
{
    const struct {
        int index;
        const char* image;
        float x, y;
        int indexAfter;
    } cases[] = {
        {0, "prop_adron_01.png", 38.f, 124.f, 0},  {2, "prop_adron_03.png", -180.f, 256.f, 2},
        {4, "prop_adron_05.png", 165.f, 185.f, 4}, {8, "prop_adron_09.png", 0.f, 82.f, 8},
        {9, "prop_adron_01.png", 38.f, 124.f, 0},  {12, "prop_adron_01.png", 38.f, 124.f, 0},
        {-1, "prop_adron_01.png", 38.f, 124.f, 0},
    };
    for (const auto& c : cases) {
        player->adornIndex = c.index;
        EXPECT_EQ(c.image, player->getAdornImg()) << c.index;
        // Reading the picture also corrects the field: an index of 9, 12 or -1 is set to 0, while
        // one inside the table stays as it was.
        EXPECT_EQ(c.indexAfter, player->adornIndex);
        // The index is set again because getAdornImg has already corrected it; without this,
        // getAdornPos would not be tried with a bad one.
        player->adornIndex = c.index;
        const engine::Vec2 pos = player->getAdornPos();
        EXPECT_FLOAT_EQ(c.x, pos.x) << c.index;
        EXPECT_FLOAT_EQ(c.y, pos.y) << c.index;
    }
}

TEST_F(PlayerTest, BandAidPictureByIndex)
{
    player->bandAidIndex = 0;
    EXPECT_EQ("chuangketie_01.png", player->getBandAidImg());
    // The pictures are numbered from 1 and the index from 0, so the last index, 8, gives picture
    // 09.
    player->bandAidIndex = 8;
    EXPECT_EQ("chuangketie_09.png", player->getBandAidImg());
    testsupport::LogCapture log;
    player->bandAidIndex = 9;
    EXPECT_EQ("chuangketie_01.png", player->getBandAidImg()) << "never read past the table";
    EXPECT_TRUE(log.containsError({"Classes/Entity/Player function:getBandAidImg line:"}));
}

TEST_F(PlayerTest, CurrentPatientAndItsAilments)
{
    // getCurrRole looks the patient up by currentRole at each call, so changing the field is
    // enough to switch patients.
    EXPECT_EQ("role_open_0.png", player->getCurrRole()->openImg);
    player->currentRole = 2;
    ASSERT_NE(nullptr, player->getCurrRole());
    EXPECT_EQ(2, player->getCurrRole()->ID);

    // Called without a document, initMonsterList picks the file of the current patient, so
    // currentRole must be set first; here it is file 2.
    player->monsterList->initMonsterList();
    EXPECT_EQ(2, ConfigDataCenter::getInstance()->monsterFileIndex);
    ASSERT_NE(nullptr, player->monsterList->getMonsters(-1, 5));
    EXPECT_EQ("cold.png", player->monsterList->getMonsters(-1, 5)->front()->picture);
    player->releaseMonsterList();
    EXPECT_EQ(nullptr, player->monsterList->getMonsterType(-1));

    player->currentRole = 5;
    // An id without a record gives null, so callers have to check the result.
    EXPECT_EQ(nullptr, player->getCurrRole());
}

TEST_F(PlayerTest, AnimationIdsBecomeArmaturesAndMovementNames)
{
    EXPECT_EQ("Ani_idle", player->getAnimationName(101));
    EXPECT_EQ("Ani_blink", player->getAnimationName(102));

    // Making the armature also registers its export file with ArmatureDataManager, so there is no
    // separate load step before it.
    engine::Armature* armature = player->getAnimationArmature(102);
    ASSERT_NE(nullptr, armature);
    EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->isFileRegistered("Ani/Doll/Doll.ExportJson"));
    EXPECT_NE(nullptr, armature->getBone("body"));
    // The same id gives both halves: the armature to show and the name of the movement to play on
    // it.
    armature->getAnimation()->play(player->getAnimationName(102));
    EXPECT_EQ("Ani_blink", armature->getAnimation()->getCurrentMovementID());
    EXPECT_NE(armature, player->getAnimationArmature(102)) << "every call makes a new armature";

    testsupport::LogCapture log;
    EXPECT_EQ(nullptr, player->getAnimationArmature(999));
    EXPECT_EQ("", player->getAnimationName(999));
    EXPECT_EQ(nullptr, player->getAnimationArmature(404));
    // One capture spans both failing armature calls, so this shows that an error was logged, not
    // which of the two ids caused it.
    EXPECT_TRUE(log.containsError({"Classes/Entity/Player function:getAnimationArmature line:"}));
}

} // namespace

namespace {

TEST(PlayerWithoutConfiguration, MissingFilesGiveEmptyListsAndNamedErrors)
{
    testsupport::TempDir empty;
    // The only search path is an empty directory, so none of the configuration files can be found.
    engine::FileUtils::getInstance()->setSearchPaths({empty.path()});
    // The capture starts before the player is created, because the first errors appear while its
    // lists are being loaded.
    testsupport::LogCapture log;
    Player* player = EntityMgr::getInstance()->createPlayer();
    ASSERT_NE(nullptr, player);
    EXPECT_TRUE(player->itemList->getItems().empty());
    EXPECT_TRUE(player->aniList->getAnis().empty());
    EXPECT_EQ(nullptr, player->getCurrRole());
    EXPECT_EQ(nullptr, player->getAnimationArmature(101));
    // The ailment file is read only here. A new player has patient 0 as the current one, which is
    // why Monster0.json is the name expected in the log.
    player->monsterList->initMonsterList();
    EXPECT_EQ(nullptr, player->monsterList->getMonsterType(-1));
    for (const char* file :
         {"Config/Item.json", "Config/Ani.json", "Config/Role.json", "Config/Monster0.json"}) {
        EXPECT_TRUE(log.containsError({"JsonReader", file})) << file;
    }
    // There is no fixture to clean up, so the singletons are destroyed by hand; otherwise the
    // empty lists and the search path would stay for later tests.
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::destroyInstance();
    engine::FileUtils::destroyInstance();
}

} // namespace
