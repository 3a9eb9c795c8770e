/*
 * Checks how ItemList turns a parsed JSON array into Item records, and how lookups by id and by
 * list index behave at their edges. The fixture parses the item configuration afresh for each
 * test, and the tests build their own list from it, so changes made in one test do not reach
 * another. Malformed documents are written inline instead. Expected errors are read back through a
 * LogCapture, which has to exist before the call that logs.
 */
#include <gtest/gtest.h>

#include "Entity/ItemList.h"
#include "game/GameTestUtil.h"
#include "support/LogCapture.h"

namespace {

class ItemListTest : public ::testing::Test {
protected:
    rapidjson::Document doc = gametest::parseFixture("Config/Item.json");
};

TEST_F(ItemListTest, ReadsEveryMemberOfATool)
{
    ItemList list(doc);
    const Item* item = list.getItemByID(3);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(3, item->ID);
    EXPECT_EQ(1, item->scene);
    EXPECT_EQ(2, item->triggerType);
    EXPECT_EQ(4, item->monsterType);
    EXPECT_EQ("prop_03.png", item->image);
    EXPECT_EQ("tips_03.png", item->tips);
    // "{100}" fills x only.
    EXPECT_FLOAT_EQ(100.f, item->tipsPos.x);
    EXPECT_FLOAT_EQ(0.f, item->tipsPos.y);
    EXPECT_FLOAT_EQ(10.f, item->trigger.origin.x);
    EXPECT_FLOAT_EQ(20.f, item->trigger.origin.y);
    EXPECT_FLOAT_EQ(30.f, item->trigger.size.width);
    EXPECT_FLOAT_EQ(40.f, item->trigger.size.height);
    EXPECT_FLOAT_EQ(960.f, item->moveRange.size.height);
    EXPECT_EQ((std::vector<int>{5, -1}), item->soundIds);
    // The zeros stay in the list, because the position of a value is what selects it later;
    // dropping them would move the 3 from index 3 to index 1.
    EXPECT_EQ((std::vector<int>{12, 0, 0, 3}), item->aniIds);
    EXPECT_FLOAT_EQ(320.5f, item->configPos.x);
    EXPECT_FLOAT_EQ(480.f, item->configPos.y);
    EXPECT_EQ(9, item->processId);
    EXPECT_EQ(2, item->roleAniType);
    EXPECT_TRUE(item->isLock) << "an IsLock of 2 counts as true";
    EXPECT_FALSE(item->isVideo);
    // The enum value serves as an index: touch picks the first entry of {12, 0, 0, 3} and release
    // the last.
    EXPECT_EQ(12, item->getAniID(ITEM_ANI_TOUCH));
    EXPECT_EQ(3, item->getAniID(ITEM_ANI_RELEASE));
    EXPECT_EQ(-1, item->getSoundID(ITEM_SOUND_HIT));
}

TEST_F(ItemListTest, AbsentMembersTakeTheirDefaults)
{
    ItemList list(doc);
    const Item* item = list.getItemByID(7);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(0, item->scene);
    EXPECT_EQ(0, item->monsterType);
    EXPECT_FLOAT_EQ(0.f, item->tipsPos.x);
    EXPECT_FLOAT_EQ(0.f, item->tipsPos.y);
    EXPECT_FLOAT_EQ(0.f, item->trigger.size.width);
    EXPECT_FLOAT_EQ(0.f, item->moveRange.origin.x);
    EXPECT_EQ(0, item->processId);
    EXPECT_FALSE(item->isLock);
    EXPECT_TRUE(item->isVideo);
}

TEST_F(ItemListTest, FirstRecordOfADuplicateIdWins)
{
    ItemList list(doc);
    // Ids 3 and 7 are the two kept. The later record with id 3 is dropped, not stored behind the
    // first.
    EXPECT_EQ(2u, list.getItems().size());
    EXPECT_EQ("prop_03.png", list.getItemByID(3)->image);
    EXPECT_EQ(nullptr, list.getItemByID(99));
}

TEST_F(ItemListTest, IndexOutsideAnIdListIsLoggedWithTheSourcePath)
{
    ItemList list(doc);
    const Item* item = list.getItemByID(3);
    testsupport::LogCapture log;
    // "{5,-1}" has no trigger sound.
    EXPECT_EQ(-1, item->getSoundID(ITEM_SOUND_TRIGGER));
    EXPECT_TRUE(log.containsError({"Classes/Entity/Item function:getSoundID line:"}));
    // A failed animation lookup gives 0, where a failed sound lookup gives -1. Index 4 is the
    // first one past the four entries, and -1 tests the lower end.
    EXPECT_EQ(0, item->getAniID(static_cast<EItemAniType>(4)));
    EXPECT_TRUE(log.containsError({"Classes/Entity/Item function:getAniID line:"}));
    EXPECT_EQ(0, item->getAniID(static_cast<EItemAniType>(-1)));
}

TEST_F(ItemListTest, RebuildAndReleaseReplaceTheRecords)
{
    ItemList list(doc);
    const rapidjson::Document other = gametest::parseText(
        R"([{"ID": 22, "Image": "prop_panzi.png", "Tips": "t.png", "SoundID": "{}", "AniID": "{}"}])");
    // Loading a second document replaces the records instead of adding to them, so id 3 is gone
    // once 22 is there.
    list.initItemList(other);
    EXPECT_EQ(nullptr, list.getItemByID(3));
    ASSERT_NE(nullptr, list.getItemByID(22));
    list.releaseItemList();
    EXPECT_TRUE(list.getItems().empty());
}

TEST(ItemRecord, BadShapesNeverBreakTheReader)
{
    testsupport::LogCapture log;
    // Not an array, an element that is no object, wrong member types, a missing required member.
    ItemList notArray(gametest::parseText(R"({"ID": 1})"));
    EXPECT_TRUE(notArray.getItems().empty());
    const rapidjson::Document doc = gametest::parseText(
        R"([5, {"ID": "x", "scene": 2.9, "Image": 4, "SoundID": "{1}", "AniID": "{1}", "IsLock": true},
            {"ID": 8, "Tips": "t.png", "SoundID": "{1}", "AniID": "{1}"}])");
    ItemList list(doc);
    // An ID that is not a number reads as 0, so the bad element is looked up under that id; its
    // numeric Image comes back as an empty string.
    const Item* fromNumber = list.getItemByID(0);
    ASSERT_NE(nullptr, fromNumber);
    EXPECT_EQ("", fromNumber->image);
    const Item* withoutImage = list.getItemByID(8);
    ASSERT_NE(nullptr, withoutImage);
    EXPECT_EQ("", withoutImage->image);
    // A record without its required Image is kept, and the error names both the type and the
    // member.
    EXPECT_TRUE(log.containsError({"Item", "\"Image\"", "missing"}));
}

} // namespace
