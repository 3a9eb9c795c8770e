/*
 * Checks the two lists that lead from a patient to an animation: RoleList gives a Role whose
 * getAniID turns an expression index into an animation id, and AniList turns that id into a file
 * and a movement name. The lists are built from temporary documents that are gone before the first
 * lookup, so the records must hold their own data. In both lists the first record of an id is
 * kept, and unknown ids give null.
 */
#include <gtest/gtest.h>

#include "Entity/AniList.h"
#include "Entity/RoleList.h"
#include "game/GameTestUtil.h"
#include "support/LogCapture.h"

namespace {

TEST(RoleList, ReadsEveryMemberOfAPatient)
{
    RoleList list(gametest::parseFixture("Config/Role.json"));
    const Role* role = list.getRoleByID(0);
    ASSERT_NE(nullptr, role);
    EXPECT_FALSE(role->lock);
    EXPECT_EQ("role_open_0.png", role->openImg);
    EXPECT_EQ("role_close_0.png", role->closeImg);
    EXPECT_EQ((std::vector<int>{101, 102, 103, 104, 105}), role->aniIds);
    EXPECT_EQ("clothes_0.png", role->clothesImg);
    EXPECT_EQ(80, role->clothesScale);
    // The scale is stored as a whole percentage, so 80 means a factor of 0.8 after the division.
    EXPECT_FLOAT_EQ(0.8f, role->clothesScale / 100.f);
    EXPECT_EQ((std::vector<int>{12, -40}), role->clothesPos);
    EXPECT_EQ("under_0.png", role->underwearImg);
    EXPECT_EQ(100, role->underwearScale);
    EXPECT_EQ((std::vector<int>{0, -10}), role->underwearPos);
    EXPECT_EQ(12u, role->itemIds.size());
    EXPECT_EQ(3, role->itemIds.front());
    EXPECT_EQ("scene_0.png", role->sceneImg);
    EXPECT_EQ("complete_0.png", role->completeImg);
    EXPECT_EQ("clothes_shade_0.png", role->clothesShadeImg);
    EXPECT_EQ("under_shade_0.png", role->underwearShadeImg);
    // Expressions count from 0, so index 2 is the third entry of {101, 102, 103, 104, 105}.
    EXPECT_EQ(103, role->getAniID(2));

    const Role* second = list.getRoleByID(2);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->lock);
    EXPECT_EQ(0, second->clothesScale);
    EXPECT_TRUE(second->itemIds.empty());
}

TEST(RoleList, FirstOfADuplicateIdWinsAndUnknownIdsAreNull)
{
    RoleList list(gametest::parseFixture("Config/Role.json"));
    EXPECT_EQ(2u, list.getRoles().size());
    // The picture shows which of the two records with id 0 was kept, something the number of roles
    // alone would not tell.
    EXPECT_EQ("role_open_0.png", list.getRoleByID(0)->openImg);
    EXPECT_EQ(nullptr, list.getRoleByID(5));
    list.releaseRoleList();
    EXPECT_EQ(nullptr, list.getRoleByID(0));
}

TEST(RoleList, ExpressionIndexOutsideTheListIsLogged)
{
    RoleList list(gametest::parseFixture("Config/Role.json"));
    const Role* full = list.getRoleByID(0);
    const Role* shortList = list.getRoleByID(2);
    // The limit is the length of the patient's own list: index 4 is the last for five entries,
    // while a list of two already fails at 3.
    const struct {
        const Role* role;
        int expression;
        int aniId;
        bool logged;
    } cases[] = {
        {full, 0, 101, false},
        {full, 4, 105, false},
        {full, 5, 0, true},
        {full, -1, 0, true},
        {shortList, 1, 202, false},
        // Only two entries: expression 3 would read past the list.
        {shortList, 3, 0, true},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps an error logged by an earlier one from counting here.
        testsupport::LogCapture log;
        EXPECT_EQ(c.aniId, c.role->getAniID(c.expression)) << c.expression;
        EXPECT_EQ(c.logged, log.containsError({"Classes/Entity/Role function:getAniID line:"}))
            << c.expression;
    }
}

TEST(AniList, ReadsRecordsFirstOfADuplicateWins)
{
    AniList list(gametest::parseFixture("Config/Ani.json"));
    EXPECT_EQ(3u, list.getAnis().size());
    const Ani* ani = list.getAniByID(101);
    ASSERT_NE(nullptr, ani);
    EXPECT_EQ("Ani/Doll/Doll.ExportJson", ani->filePath);
    EXPECT_EQ("Doll", ani->fileName);
    EXPECT_EQ("Ani_idle", ani->aniName);
    // Role::getAniID answers 0 when its index is outside the list; no animation has that id here,
    // so such a result leads to null.
    EXPECT_EQ(nullptr, list.getAniByID(0));
    // Despite its name, this call empties the animation records.
    list.releaseItemList();
    EXPECT_EQ(nullptr, list.getAniByID(101));
}

} // namespace
