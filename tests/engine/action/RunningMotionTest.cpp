// The life of a running motion: driven from outside, stopped in bulk, stopped from another action's
// callback. Each time the plain motion is compared with a look-alike made of subclasses.
#include <vector>

#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "engine/action/ActionTestFixture.h"
#include "engine/action/FullStepActions.h"

using namespace engine;

namespace {

// There and back again, 0.5 s a way, repeated; with `fullStep` made of look-alike subclasses.
struct Motion {
    MoveBy* there;
    MoveBy* back;
    Sequence* sequence;
    Action* action;
};

Motion thereAndBack(bool fullStep)
{
    Motion m{};
    m.there =
        fullStep ? FullStepMoveBy::create(0.5f, Vec2(10.f, 0.f)) : MoveBy::create(0.5f, Vec2(10.f, 0.f));
    m.back =
        fullStep ? FullStepMoveBy::create(0.5f, Vec2(-10.f, 2.f)) : MoveBy::create(0.5f, Vec2(-10.f, 2.f));
    m.sequence = Sequence::create(m.there, m.back);
    m.action = RepeatForever::create(m.sequence);
    return m;
}

class RunningMotion : public ActionTest {
protected:
    Node* addNode(float x)
    {
        Node* n = Node::create();
        if (!n) return nullptr;
        n->setPosition(x, 5.f);
        scene->addChild(n);
        return n;
    }
};

// Someone plays the running leg by hand (on either leg); the motion goes on from there.
TEST_F(RunningMotion, DrivingARunningPartFromOutsideCarriesOnFromTheSameState)
{
    struct Touch {
        int frame;
        bool secondLeg;
        float progress;
    };
    for (const Touch touch : {Touch{20, false, 0.9f}, Touch{50, true, 0.1f}}) {
        std::vector<Vec2> positions[2];
        for (bool fullStep : {false, true}) {
            Node* n = addNode(0.f);
            const Motion m = thereAndBack(fullStep);
            n->runAction(m.action);
            for (int frame = 0; frame < 120; ++frame) {
                director->stepFrame(1.f / 60.f);
                if (frame == touch.frame) (touch.secondLeg ? m.back : m.there)->update(touch.progress);
                positions[fullStep].push_back(n->getPosition());
            }
            n->removeFromParent();
        }
        EXPECT_EQ(positions[0], positions[1]) << "leg " << touch.secondLeg;
        EXPECT_NE(positions[0][10], positions[0][40]);
    }
}

// Stopping most motions at once frees their places in the loop; the others run on undisturbed, and
// their clocks still read right.
TEST_F(RunningMotion, StoppingManyLeavesTheOthersRunningAsBefore)
{
    constexpr int kNodes = 12;
    std::vector<Vec2> positions[2];
    std::vector<float> clocks[2];
    for (bool fullStep : {false, true}) {
        std::vector<Node*> nodes;
        std::vector<Motion> motions;
        for (int i = 0; i < kNodes; ++i) {
            nodes.push_back(addNode(static_cast<float>(i)));
            motions.push_back(thereAndBack(fullStep));
            nodes.back()->runAction(motions.back().action);
        }
        for (int frame = 0; frame < 150; ++frame) {
            if (frame == 10) {
                for (int i = 0; i < kNodes; ++i) {
                    if (i % 4 != 1) nodes[static_cast<size_t>(i)]->stopAllActions();
                }
            }
            if (frame == 70) nodes[5]->removeFromParent(); // stopped with its node
            director->stepFrame(frame % 3 == 0 ? 0.03f : 1.f / 60.f);
            for (int i : {1, 9}) {
                positions[fullStep].push_back(nodes[static_cast<size_t>(i)]->getPosition());
                clocks[fullStep].push_back(motions[static_cast<size_t>(i)].sequence->getElapsed());
            }
        }
        EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(nodes[1]->getNumberOfRunningActions(), 1u);
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (i != 5) nodes[i]->removeFromParent();
        }
    }
    EXPECT_EQ(positions[0], positions[1]);
    EXPECT_EQ(clocks[0], clocks[1]);
}

// Another action's callback stops a motion and then removes its node in the middle of a frame.
TEST_F(RunningMotion, ACallbackStopsAMotionInTheMiddleOfAFrame)
{
    Node* moving = addNode(0.f);
    Node* other = addNode(50.f);
    const Motion m = thereAndBack(false);
    moving->runAction(m.action);
    moving->retain();
    m.there->retain();
    other->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create([moving] { moving->stopAllActions(); }),
        DelayTime::create(0.2f), CallFunc::create([moving] { moving->removeFromParent(); })));
    frames(6); // 0.25 s
    EXPECT_EQ(moving->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(m.there->getTarget(), nullptr);
    const Vec2 stoppedAt = moving->getPosition();
    EXPECT_GT(stoppedAt.x, 0.f);
    frames(10);
    EXPECT_EQ(moving->getPosition(), stoppedAt);
    EXPECT_EQ(moving->getParent(), nullptr);
    m.there->release();
    moving->release();
}

} // namespace
