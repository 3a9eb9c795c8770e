/*
 * Checks that move actions reach a node through its overridden setPosition and not by a route that
 * bypasses it. Each parameter supplies a factory for one kind of move and the position where it
 * must end. The test steps the action frame by frame and compares the node's call counter before
 * and after each change of position.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "action/IntervalActions.h"
#include "engine/action/ActionTestFixture.h"

using namespace engine;

namespace {

// A node that watches its own moves by overriding setPosition, and says so, so that moves go
// through its override.
class WatchedNode : public Node {
public:
    static WatchedNode* create()
    {
        auto* node = new WatchedNode();
        node->init();
        node->autorelease();
        return node;
    }
    void setPosition(const Vec2& position) override
    {
        // Counts first, then forwards, since without the base call the position would never
        // change.
        ++calls;
        Node::setPosition(position);
    }
    int calls = 0;

protected:
    WatchedNode() { overridesSetPosition(); }
};

struct MoveCase {
    std::string name;
    // A factory, so that the action is created inside the test body, after SetUp has built the
    // director.
    std::function<Action*()> make;
    Vec2 end;
};

// Names the case in test output (gtest would otherwise dump the struct's bytes, padding included).
void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoveOverride : public ActionTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveOverride, EveryMoveGoesThroughTheNodesOwnSetPosition)
{
    WatchedNode* watched = WatchedNode::create();
    scene->addChild(watched);
    watched->runAction(GetParam().make());
    int moves = 0;
    while (watched->getNumberOfRunningActions() > 0 && moves < 100) {
        const Vec2 before = watched->getPosition();
        const int callsBefore = watched->calls;
        frames(1);
        // Frames that leave the node in place, such as the one that starts the clock, need no call
        // and aren't counted.
        if (watched->getPosition() == before) continue;
        ++moves;
        EXPECT_GT(watched->calls, callsBefore) << "move " << moves;
    }
    EXPECT_GT(moves, 1);
    EXPECT_EQ(watched->getPosition(), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveOverride,
    ::testing::Values(
        MoveCase{"MoveBy", [] { return MoveBy::create(0.2f, Vec2(7.f, -3.f)); }, Vec2(7.f, -3.f)},
        MoveCase{"MoveTo", [] { return MoveTo::create(0.2f, Vec2(5.f, 9.f)); }, Vec2(5.f, 9.f)},
        MoveCase{"JumpBy", [] { return JumpBy::create(0.2f, Vec2(4.f, 0.f), 6.f, 2); }, Vec2(4.f, 0.f)}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return param.param.name; });

} // namespace
