/*
 * Checks how CheckItemMoveRange() keeps a dragged tool inside its range. The test gives the player
 * a tool list of its own, then for each case sets the global screen scale, builds a tool and
 * passes it a world point turned into node space. The list and the scale are shared state and are
 * put back at the end.
 */
#include <rapidjson/document.h>

#include "App/DesignResolution.h"
#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/Game/ItemWidget.h"
#include "game/GUI/GuiTest.h"
#include "render/SpriteFrameCache.h"

namespace {

using engine::Vec2;

class ItemMoveRangeTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/tools.plist");
    }
};

TEST_F(ItemMoveRangeTest, ClampsInWorldSpaceStretchedWithTheScreenAndAnEmptyRangeLetsTheToolGoAnywhere)
{
    // Tools with the demo's range and with ranges of no width or no height.
    rapidjson::Document doc;
    // MoveRange is left, bottom, width, height: {20,40,600,860} lets a tool go from 20 to 620
    // across and from 40 to 900 up.
    doc.Parse(
        R"([{"ID":3,"Image":"prop_tweezers.png","Tips":"tips_tweezers.png","Trigger":"{0,0,46,46}","MoveRange":"{20,40,600,860}",
                   "SoundID":"{-1,14,-1}","AniID":"{412,413,414,0}","ProcessId":6},
                  {"ID":4,"Image":"prop_spray.png","Tips":"tips_spray.png","Trigger":"{0,0,46,46}","MoveRange":"{20,40,0,860}",
                   "SoundID":"{-1,4,-1}","AniID":"{416,417,418,0}","ProcessId":2},
                  {"ID":7,"Image":"prop_ointment.png","Tips":"tips_ointment.png","Trigger":"{0,0,46,46}","MoveRange":"{20,40,600,0}",
                   "SoundID":"{-1,7,-1}","AniID":"{428,429,430,0}","ProcessId":4}])");
    Player* player = EntityMgr::getInstance()->getPlayer();
    ItemList* demo = player->itemList;
    ItemList edges(doc);
    // Points at a local object, so the player's own list must be back before this function ends.
    player->itemList = &edges;
    struct Case {
        int id;
        Vec2 scale; // SCALE_W, SCALE_H of the screen
        Vec2 world;
        Vec2 expected;
    };
    // At a width scale of 2.4 the limits 20 and 620 become 48 and 1488; at a height scale of
    // 1.48125 the top 900 becomes 1333.125. A range with no width or no height frees both axes,
    // not just the empty one.
    const Case cases[] = {
        {3, {1.f, 1.f}, {300.f, 500.f}, {300.f, 500.f}},
        {3, {1.f, 1.f}, {0.f, 0.f}, {20.f, 40.f}},
        {3, {1.f, 1.f}, {640.f, 960.f}, {620.f, 900.f}},
        {3, {1.f, 1.f}, {620.f, 900.f}, {620.f, 900.f}},
        // A wide screen (1536 x 960) and a tall one (640 x 1422): the range stretches with the layout.
        {3, {2.4f, 1.f}, {1500.f, 100.f}, {1488.f, 100.f}},
        {3, {2.4f, 1.f}, {30.f, 100.f}, {48.f, 100.f}},
        {3, {1.f, 1.48125f}, {300.f, 1400.f}, {300.f, 1333.125f}},
        {4, {1.f, 1.f}, {-500.f, 2000.f}, {-500.f, 2000.f}},
        {7, {1.f, 1.f}, {-500.f, 2000.f}, {-500.f, 2000.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.world.x << ", " << c.world.y);
        SCALE_W = c.scale.x;
        SCALE_H = c.scale.y;
        auto* item = new ItemWidget();
        EXPECT_TRUE(item->init(c.id)); // no early return: the player must get its list back
        // Away from the origin, node space and world space differ, so clamping in the wrong one
        // would show.
        item->setPosition(Vec2(100.f, 100.f));
        scene()->addChild(item);
        item->release();
        Vec2 p = item->convertToNodeSpace(c.world);
        // Changes p in place, still in node space, so it is turned back into world space for the
        // comparison.
        item->CheckItemMoveRange(p);
        const Vec2 world = item->convertToWorldSpace(p);
        EXPECT_NEAR(world.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(world.y, c.expected.y, 1e-3f);
        item->removeFromParent();
    }
    SCALE_W = 1.f;
    SCALE_H = 1.f;
    player->itemList = demo;
}

} // namespace
