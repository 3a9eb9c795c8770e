/*
 * Checks MonsterList, which groups records by scene and then by kind, and finds a single record by
 * scene, kind and id. The fixture loads the same document into a new list before each test.
 * Lookups that miss return null, and removal also takes away the groups it leaves empty, so the
 * tests read a null group as proof that nothing remains in it.
 */
#include <gtest/gtest.h>

#include "Entity/MonsterList.h"
#include "game/GameTestUtil.h"

namespace {

class MonsterListTest : public ::testing::Test {
protected:
    void SetUp() override { list.initMonsterList(doc); }
    rapidjson::Document doc = gametest::parseFixture("Config/Monster0.json");
    MonsterList list;
};

TEST_F(MonsterListTest, GroupsBySceneThenKindInFileOrder)
{
    MonsterArray* wounds = list.getMonsters(-1, 2);
    ASSERT_NE(nullptr, wounds);
    ASSERT_EQ(2u, wounds->size());
    EXPECT_EQ("wound_a.png", (*wounds)[0]->picture);
    EXPECT_EQ("wound_b.png", (*wounds)[1]->picture);
    ASSERT_NE(nullptr, list.getMonsterType(-1));
    EXPECT_EQ(2u, list.getMonsterType(-1)->size());
    ASSERT_NE(nullptr, list.getMonsters(1, 2));
    EXPECT_EQ(nullptr, list.getMonsters(-1, 9));
    EXPECT_EQ(nullptr, list.getMonsterType(4));
    // Both wounds of this group carry id 1, so the lookup returns the one that comes first in the
    // file.
    EXPECT_EQ("wound_a.png", list.getMonster(-1, 2, 1)->picture);
    EXPECT_EQ(nullptr, list.getMonster(-1, 2, 7));
}

TEST_F(MonsterListTest, ReadsEveryMemberAndDefaults)
{
    const Monster* full = list.getMonster(-1, 2, 1);
    EXPECT_EQ(-1, full->sceneId);
    EXPECT_EQ(2, full->type);
    EXPECT_FLOAT_EQ(12.5f, full->pos.x);
    EXPECT_FLOAT_EQ(-30.f, full->pos.y);
    EXPECT_TRUE(full->visible);
    EXPECT_EQ(3, full->doneNum);
    EXPECT_EQ(1, full->flag);
    EXPECT_EQ(45, full->rotation);
    EXPECT_EQ(301, full->aniId);
    EXPECT_EQ(5, full->zOrder);

    // The second wound shares its id with the first, so getMonster cannot reach it; it has to be
    // taken by position.
    const Monster* bare = (*list.getMonsters(-1, 2))[1];
    EXPECT_FALSE(bare->visible) << "a record without Visible starts hidden";
    EXPECT_EQ(0, bare->rotation);
    EXPECT_EQ(0, bare->aniId);
    EXPECT_FLOAT_EQ(0.f, bare->pos.x);
}

TEST_F(MonsterListTest, RemovingDeletesEveryMatchAndEmptiedEntries)
{
    // Both records with scene -1, kind 2, id 1 go at once.
    list.removeMonster(-1, 2, 1);
    EXPECT_EQ(nullptr, list.getMonsters(-1, 2));
    // Scene -1 outlives the removal because its other kind, 3, still holds a record.
    ASSERT_NE(nullptr, list.getMonsterType(-1));

    // The last record of scene -1, removed through itself, takes the scene away.
    Monster* splinter = list.getMonster(-1, 3, 2);
    ASSERT_NE(nullptr, splinter);
    list.removeMonster(splinter);
    EXPECT_EQ(nullptr, list.getMonsterType(-1));

    // Unknown scenes, kinds and ids change nothing.
    list.removeMonster(7, 2, 1);
    list.removeMonster(1, 9, 1);
    list.removeMonster(1, 2, 9);
    ASSERT_NE(nullptr, list.getMonsters(1, 2));
    EXPECT_EQ(1u, list.getMonsters(1, 2)->size());
}

TEST_F(MonsterListTest, LoadingAddsWithoutClearingAndReleaseEmpties)
{
    list.initMonsterList(doc);
    // SetUp has already loaded the document once, so the two wounds are now there twice.
    EXPECT_EQ(4u, list.getMonsters(-1, 2)->size());
    list.releaseMonsterList();
    EXPECT_EQ(nullptr, list.getMonsterType(-1));
    EXPECT_EQ(nullptr, list.getMonsterType(1));
    // The root here is an object, not an array, so nothing is added even though it has a SceneID.
    list.initMonsterList(gametest::parseText(R"({"SceneID": 1})"));
    EXPECT_EQ(nullptr, list.getMonsterType(1));
}

} // namespace
