/*
 * Checks the scene tree node: child order, drawing order, life cycle, lookups, inherited colour
 * and opacity, and conversion between coordinate spaces. Most expectations sit in tables whose
 * rows build a fresh small tree. Recorder nodes write their calls to a log, so the order of enter,
 * exit, cleanup and draw can be compared as a list. Ownership runs through the tests too: a new
 * node is held by the autorelease pool until the frame ends, after that by its parent or by an
 * explicit retain(), so calling frames() can free nodes that nobody attached.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Scheduler.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/HeadlessTest.h"

using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

constexpr float kEps = 1e-3f;

// A node that writes its life-cycle calls and draws to a shared log.
class Recorder : public Node {
public:
    // Follows the usual create pattern: the pool takes over the first reference, so the caller has
    // to attach or retain the node before the frame ends.
    static Recorder* create(const std::string& name, std::vector<std::string>* log)
    {
        auto* node = new Recorder(log);
        node->init();
        node->setName(name);
        node->autorelease();
        return node;
    }
    void onEnter() override
    {
        // Logs before calling the base class, because that call passes the event on to the
        // children. The other way round, the log would list children ahead of their parent. The
        // overrides below do the same.
        _log->push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        _log->push_back("ready " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        _log->push_back("exit " + getName());
        Node::onExit();
    }
    void cleanup() override
    {
        _log->push_back("cleanup " + getName());
        Node::cleanup();
    }
    // Uses none of its arguments, which lets a test call visit() with a null renderer.
    void draw(engine::Renderer*, const engine::AffineTransform&, uint32_t) override
    {
        _log->push_back(getName());
    }

private:
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    // Not owned. It has to outlive the node, since exit and cleanup calls still write to it while
    // the scene is torn down.
    std::vector<std::string>* _log;
};

Node* makeNode(const std::string& name = "", int tag = Node::INVALID_TAG)
{
    Node* node = Node::create();
    node->setName(name);
    node->setTag(tag);
    return node;
}

std::vector<std::string> childNames(Node* parent)
{
    // Sorts before reading, so the names come in drawing order whether or not a z change has
    // already reached the list.
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

void expectNear(const Vec2& actual, const Vec2& expected, const std::string& label)
{
    EXPECT_NEAR(actual.x, expected.x, kEps) << label;
    EXPECT_NEAR(actual.y, expected.y, kEps) << label;
}

class NodeTest : public testsupport::HeadlessTest {
protected:
    // Outlives the scene, which the fixture tears down after the test body.
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenSortByZThenOrderOfArrival)
{
    struct Case {
        std::string label;
        std::vector<std::pair<std::string, int>> added; // name, z
        std::vector<std::pair<std::string, int>> reordered;
        std::vector<std::string> expected;
    };
    // In the mixed case z -1 gives b and d, z 0 gives c, and z 1 gives a and e, each group in
    // order of arrival.
    const std::vector<Case> cases = {
        {"equal z keeps arrival", {{"a", 0}, {"b", 0}, {"c", 0}}, {}, {"a", "b", "c"}},
        {"mixed", {{"a", 1}, {"b", -1}, {"c", 0}, {"d", -1}, {"e", 1}}, {}, {"b", "d", "c", "a", "e"}},
        {"reorder to the same z goes last", {{"a", 0}, {"b", 0}, {"c", 0}}, {{"a", 0}}, {"b", "c", "a"}},
        {"reorder below", {{"a", 0}, {"b", 0}, {"c", 0}}, {{"c", -5}}, {"c", "a", "b"}},
    };
    for (const Case& c : cases) {
        Node* parent = makeNode();
        for (const auto& [name, z] : c.added) parent->addChild(makeNode(name), z);
        // Settles the first order before reordering starts. Reordering counts as a new arrival, so
        // a child given its old z again moves behind its equals.
        parent->sortAllChildren();
        for (const auto& [name, z] : c.reordered) parent->reorderChild(parent->getChildByName(name), z);
        EXPECT_EQ(childNames(parent), c.expected) << c.label;
    }
}

TEST_F(NodeTest, SetLocalZOrderMovesAChildLikeReorder)
{
    Node* parent = makeNode();
    for (const char* name : {"a", "b", "c"}) parent->addChild(makeNode(name));
    parent->getChildByName("a")->setLocalZOrder(2);
    parent->getChildByName("b")->setLocalZOrder(-2);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(NodeTest, VisitDrawsNegativeChildrenThenTheNodeThenTheRest)
{
    Recorder* root = Recorder::create("root", &log);
    Recorder* front = Recorder::create("front", &log);
    root->addChild(front, 1);
    root->addChild(Recorder::create("back", &log), -1);
    root->addChild(Recorder::create("middle", &log), 0);
    // A child's z counts among its siblings alone: front.below with -3 still draws after middle
    // with 0, because it belongs to the subtree of front.
    front->addChild(Recorder::create("front.below", &log), -3);
    front->addChild(Recorder::create("front.above", &log), 3);
    Node* hidden = Recorder::create("hidden", &log);
    // Hiding a node leaves out its whole subtree, so neither hidden nor hidden.child may show up
    // in the log.
    hidden->setVisible(false);
    hidden->addChild(Recorder::create("hidden.child", &log));
    root->addChild(hidden, 0);
    // Starts the walk by hand on a tree that is not on stage; drawing needs no running scene here.
    root->visit(nullptr, engine::AffineTransform::identity(), 0);
    EXPECT_EQ(log,
              (std::vector<std::string>{"back", "root", "middle", "front.below", "front", "front.above"}));
}

TEST_F(NodeTest, RemovingWithOrWithoutCleanup)
{
    struct Case {
        bool cleanup;
        bool timerKept;
        bool listenerKept;
    };
    for (const Case c : {Case{true, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(c.cleanup ? "with cleanup" : "without cleanup");
        Node* child = makeNode("child");
        // Keeps the child alive after its removal. By then the pool has let go and the tree's
        // reference goes with removeChild(), while the checks below still use the node.
        child->retain();
        scene()->addChild(child);
        int ticks = 0;
        child->schedule([&ticks](float) { ++ticks; }, "tick");
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
        frames(3);
        // The count when the child leaves the stage. Comparing with it later separates a timer
        // that stands still from one that has resumed.
        const int onStage = ticks;
        EXPECT_GT(onStage, 0);

        scene()->removeChild(child, c.cleanup);
        EXPECT_FALSE(child->isRunning());
        EXPECT_EQ(child->getParent(), nullptr);
        frames(3);
        EXPECT_EQ(ticks, onStage); // off stage: paused or gone
        // Without cleanup the timer stays registered but paused, and the listener stays attached;
        // with cleanup both are gone.
        EXPECT_EQ(child->isScheduled("tick"), c.timerKept);
        EXPECT_EQ(dispatcher()->hasEventListenersForTarget(child), c.listenerKept);

        // Back on stage, kept timers run again.
        scene()->addChild(child);
        frames(3);
        EXPECT_EQ(ticks > onStage, c.timerKept);
        // This removal cleans up, which drops a kept timer before ticks, captured by reference,
        // goes out of scope at the end of the pass.
        child->removeFromParent();
        child->release();
    }
}

TEST_F(NodeTest, ANodeFreedWithoutCleanupLeavesNoListenerBehind)
{
    Node* child = makeNode("child");
    scene()->addChild(child);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, child);
    frames(1); // the tree is now the node's only owner
    // Compares with the count of the moment, so listeners registered by others don't matter.
    const size_t before = dispatcher()->getListenerCount();
    scene()->removeChild(child, false); // the tree's reference was the last one
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
    tap(Vec2(1.f, 1.f)); // would reach a dangling listener otherwise
}

TEST_F(NodeTest, ANodeFreedWithoutCleanupLeavesNoTimerBehind)
{
    // Never on stage, so its timers wait paused; freeing it must drop them, or a later node at the
    // same address would resume callbacks bound to the dead one.
    Node* node = makeNode("short-lived");
    // Serves as a key for the scheduler. After the node is freed the address is just compared, not
    // dereferenced.
    const void* address = node;
    node->schedule([](float) {}, "tick");
    node->scheduleUpdate();
    ASSERT_TRUE(director()->getScheduler()->isScheduled("tick", address));
    frames(1); // the pool drops the only reference
    EXPECT_FALSE(director()->getScheduler()->isScheduled("tick", address));
}

TEST_F(NodeTest, RemovingAChildReleasesIt)
{
    Node* parent = makeNode();
    Node* child = makeNode("child");
    child->retain();
    // Taken as the base instead of a fixed number, because the pool's reference is counted too:
    // one from creation plus one from retain(). No frame runs in this test, so the pool can't
    // change the count midway.
    const unsigned free = child->getReferenceCount();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), free + 1);
    parent->removeChildByName("child");
    EXPECT_EQ(child->getReferenceCount(), free);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    child->release();
}

TEST_F(NodeTest, Lookups)
{
    Node* root = makeNode("root");
    Node* a = makeNode("a", 1);
    Node* b = makeNode("b", 2);
    Node* deep = makeNode("deep", 3);
    Node* laterTwin = makeNode("twin", 4);
    Node* deepTwin = makeNode("twin", 5);
    Node* childLevel = makeNode("level", 6);
    Node* deepLevel = makeNode("level", 7);
    // The tree: root holds a, b and level 6; a holds deep, which holds twin 5 and level 7; b holds
    // twin 4.
    root->addChild(a);
    root->addChild(b);
    a->addChild(deep);
    deep->addChild(deepTwin);
    b->addChild(laterTwin);
    root->addChild(childLevel);
    deep->addChild(deepLevel);
    struct Case {
        std::string label;
        Node* found;
        Node* expected;
    };
    // The descendant search looks at a node's own children first and then enters each child's
    // subtree in turn. For "level" it stops at root's child. For "twin" it finds nothing among
    // root's children, goes down through a and deep, and meets twin 5 before it ever reaches b,
    // although twin 4 lies less deep.
    const std::vector<Case> cases = {
        {"by tag", root->getChildByTag(2), b},
        {"by tag, children only", root->getChildByTag(3), nullptr},
        {"by name", root->getChildByName("a"), a},
        {"by name, children only", root->getChildByName("deep"), nullptr},
        {"empty name", root->getChildByName(""), nullptr},
        {"descendant", root->findDescendantByName("deep"), deep},
        {"descendant: an earlier subtree before a later one", root->findDescendantByName("twin"), deepTwin},
        {"descendant: a child before any grandchild", root->findDescendantByName("level"), childLevel},
        {"descendant missing", root->findDescendantByName("nobody"), nullptr},
        {"typed", root->getChildByName<Node*>("b"), b},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.label;

    EXPECT_EQ(deep->getScene(), nullptr);
    scene()->addChild(root);
    EXPECT_EQ(deepTwin->getScene(), scene());

    // Takes a with everything below it, which leaves b and the child called level.
    root->removeChildByTag(1);
    EXPECT_EQ(root->getChildByName("a"), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 2u);
}

TEST_F(NodeTest, CascadingOpacityAndColour)
{
    struct Case {
        std::string label;
        bool cascade;
        uint8_t parentOpacity;
        uint8_t childOpacity;
        uint8_t expected;
    };
    // Displayed opacity is the product over 255: 128 * 128 / 255 = 64.25, kept as 64.
    const std::vector<Case> cases = {
        {"cascade half of full", true, 128, 255, 128},
        {"cascade half of half", true, 128, 128, 64},
        {"cascade zero", true, 0, 255, 0},
        {"no cascade", false, 128, 200, 200},
    };
    for (const Case& c : cases) {
        Node* parent = makeNode();
        Node* child = makeNode();
        parent->setCascadeOpacityEnabled(c.cascade);
        parent->addChild(child);
        // The child is set first, so the parent's setter has to carry the change down to children
        // it already has.
        child->setOpacity(c.childOpacity);
        parent->setOpacity(c.parentOpacity);
        EXPECT_EQ(child->getDisplayedOpacity(), c.expected) << c.label;
        // Cascading changes what is displayed and leaves the child's own value alone.
        EXPECT_EQ(child->getOpacity(), c.childOpacity) << c.label;
    }

    // Three levels: a non-cascading middle node stops the chain below it.
    Node* top = makeNode();
    Node* middle = makeNode();
    Node* bottom = makeNode();
    top->setCascadeOpacityEnabled(true);
    top->addChild(middle);
    middle->addChild(bottom);
    top->setOpacity(100);
    EXPECT_EQ(middle->getDisplayedOpacity(), 100);
    // The middle node is dimmed by top but does not pass that on while its own cascade is off.
    EXPECT_EQ(bottom->getDisplayedOpacity(), 255);
    middle->setCascadeOpacityEnabled(true);
    // Switching cascade on takes effect at once, without setting an opacity again.
    EXPECT_EQ(bottom->getDisplayedOpacity(), 100);
    top->setCascadeOpacityEnabled(false);
    EXPECT_EQ(middle->getDisplayedOpacity(), 255);
    // The middle node still cascades, but it is back at 255 and so leaves bottom at full opacity.
    EXPECT_EQ(bottom->getDisplayedOpacity(), 255);

    // Colour multiplies per channel.
    Node* tint = makeNode();
    Node* leaf = makeNode();
    tint->setCascadeColorEnabled(true);
    tint->setColor(Color3B(255, 128, 0));
    tint->addChild(leaf);
    leaf->setColor(Color3B(128, 255, 255));
    // Per channel: 255 * 128 / 255 = 128, 128 * 255 / 255 = 128, and 0 stays 0.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(leaf->getColor(), Color3B(128, 255, 255));
    tint->setCascadeColorEnabled(false);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 255, 255));
}

// Short table rows depend on the order of these members: the first three are given, and what is
// left off the end keeps its default.
struct Placement {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;
    // When set, the position places the node's bottom-left corner instead of its anchor.
    bool ignoreAnchor = false;
};

Node* place(const Placement& p)
{
    Node* node = makeNode();
    node->setContentSize(p.size);
    node->setAnchorPoint(p.anchor);
    node->setPosition(p.position);
    node->setScale(p.scaleX, p.scaleY);
    node->setRotation(p.rotation);
    node->setIgnoreAnchorPointForPosition(p.ignoreAnchor);
    return node;
}

TEST_F(NodeTest, NodeAndWorldConversions)
{
    struct Case {
        std::string label;
        Placement parent;
        Placement child;
        Vec2 nodePoint;
        Vec2 world;   // convertToWorldSpace(nodePoint)
        // The AR variants count the point from the anchor instead of the bottom-left corner, so
        // (0, 0) gives the place of the anchor itself.
        Vec2 worldAR; // convertToWorldSpaceAR(nodePoint)
    };
    const Size box(20.f, 10.f);
    const Placement plain{{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}};
    // The clockwise case by hand: node point (20, 5) lies (10, 0) from the anchor (10, 5), a
    // quarter turn makes that (0, -10), and adding the position gives (100, 40). For AR, (20, 5)
    // is itself the offset; it turns into (5, -20) and gives (105, 30). In the scaled parent, (1,
    // 0) is (6, 5) in the parent's space, doubled to (12, 10) and moved to (22, 20).
    const std::vector<Case> cases = {
        {"bottom-left anchor",
         plain,
         {{100.f, 50.f}, {0.f, 0.f}, box},
         {0.f, 0.f},
         {100.f, 50.f},
         {100.f, 50.f}},
        {"centred anchor",
         plain,
         {{100.f, 50.f}, {0.5f, 0.5f}, box},
         {0.f, 0.f},
         {90.f, 45.f},
         {100.f, 50.f}},
        {"scaled about the anchor",
         plain,
         {{100.f, 50.f}, {0.5f, 0.5f}, box, 2.f, 2.f},
         {0.f, 0.f},
         {80.f, 40.f},
         {100.f, 50.f}},
        {"uneven scale",
         plain,
         {{0.f, 0.f}, {0.f, 0.f}, box, 3.f, -1.f},
         {2.f, 2.f},
         {6.f, -2.f},
         {6.f, -2.f}},
        {"rotated clockwise",
         plain,
         {{100.f, 50.f}, {0.5f, 0.5f}, box, 1.f, 1.f, 90.f},
         {20.f, 5.f},
         {100.f, 40.f},
         {105.f, 30.f}},
        {"rotated and scaled",
         plain,
         {{0.f, 0.f}, {0.f, 0.f}, box, 2.f, 2.f, -90.f},
         {1.f, 0.f},
         {0.f, 2.f},
         {0.f, 2.f}},
        {"anchor ignored for position",
         plain,
         {{100.f, 50.f}, {0.5f, 0.5f}, box, 1.f, 1.f, 0.f, true},
         {0.f, 0.f},
         {100.f, 50.f},
         {110.f, 55.f}},
        {"inside a scaled parent",
         {{10.f, 10.f}, {0.f, 0.f}, box, 2.f, 2.f},
         {{5.f, 5.f}, {0.f, 0.f}, box},
         {1.f, 0.f},
         {22.f, 20.f},
         {22.f, 20.f}},
        {"inside a rotated parent",
         {{50.f, 50.f}, {0.f, 0.f}, box, 1.f, 1.f, 180.f},
         {{10.f, 0.f}, {0.5f, 0.5f}, box},
         {10.f, 5.f},
         {40.f, 50.f},
         {30.f, 45.f}},
    };
    for (const Case& c : cases) {
        Node* parent = place(c.parent);
        Node* child = place(c.child);
        parent->addChild(child);
        expectNear(child->convertToWorldSpace(c.nodePoint), c.world, c.label);
        expectNear(child->convertToWorldSpaceAR(c.nodePoint), c.worldAR, c.label + " AR");
        // Converting back has to return the starting point, which tests the inverse transform with
        // the same numbers.
        expectNear(child->convertToNodeSpace(c.world), c.nodePoint, c.label + " back");
        expectNear(child->convertToNodeSpaceAR(c.worldAR), c.nodePoint, c.label + " back AR");
    }
}

TEST_F(NodeTest, BoundingBoxInTheParentSpace)
{
    struct Case {
        std::string label;
        Placement node;
        Rect expected;
    };
    const Size box(20.f, 10.f);
    // Scaling works about the anchor: 20 x 10 becomes 40 x 30 around (100, 50), starting at (80,
    // 35). A negative scale flips the box to the other side of the anchor, yet its width stays
    // positive. A quarter turn swaps width and height around the centre.
    const std::vector<Case> cases = {
        {"plain", {{100.f, 50.f}, {0.f, 0.f}, box}, {100.f, 50.f, 20.f, 10.f}},
        {"centred", {{100.f, 50.f}, {0.5f, 0.5f}, box}, {90.f, 45.f, 20.f, 10.f}},
        {"scaled", {{100.f, 50.f}, {0.5f, 0.5f}, box, 2.f, 3.f}, {80.f, 35.f, 40.f, 30.f}},
        {"flipped", {{100.f, 50.f}, {0.f, 0.f}, box, -1.f, 1.f}, {80.f, 50.f, 20.f, 10.f}},
        {"rotated a quarter", {{100.f, 50.f}, {0.5f, 0.5f}, box, 1.f, 1.f, 90.f}, {95.f, 40.f, 10.f, 20.f}},
        {"ignoring the anchor",
         {{100.f, 50.f}, {0.5f, 0.5f}, box, 1.f, 1.f, 0.f, true},
         {100.f, 50.f, 20.f, 10.f}},
    };
    for (const Case& c : cases) {
        // The node has no parent here; the box depends on the node's own placement and size.
        const Rect r = place(c.node)->getBoundingBox();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, kEps) << c.label;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, kEps) << c.label;
        EXPECT_NEAR(r.size.width, c.expected.size.width, kEps) << c.label;
        EXPECT_NEAR(r.size.height, c.expected.size.height, kEps) << c.label;
    }
}

TEST_F(NodeTest, TransformFollowsLaterChanges)
{
    Node* parent = place({{0.f, 0.f}, {0.f, 0.f}, {10.f, 10.f}});
    Node* child = place({{5.f, 5.f}, {0.f, 0.f}, {10.f, 10.f}});
    parent->addChild(child);
    // Converting once before the changes matters: a transform kept from this call would give stale
    // results below.
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(5.f, 5.f), "before");
    parent->setPosition(100.f, 0.f);
    parent->setScale(2.f);
    child->setPositionY(0.f);
    // The child sits at x 5 in a parent scaled by 2 and moved to 100, so 100 + 2 * 5 = 110.
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(110.f, 0.f), "after");
    child->setAnchorPoint(Vec2(1.f, 0.f));
    // With the anchor on the right edge the left corner lies 10 units before the position: 100 + 2
    // * (5 - 10) = 90.
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(90.f, 0.f), "anchor moved");
    child->setContentSize(Size(5.f, 5.f));
    // At width 5 the left corner is at 5 - 5 = 0 in the parent, which is 100 in the world.
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(100.f, 0.f), "size changed");
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeParentFirst)
{
    Recorder* a = Recorder::create("a", &log);
    Recorder* b = Recorder::create("b", &log);
    a->addChild(b);
    b->addChild(Recorder::create("c", &log));
    a->addChild(Recorder::create("d", &log));
    EXPECT_TRUE(log.empty()); // nothing runs off stage

    scene()->addChild(a);
    // The whole subtree enters, depth first, before the first node is told that the transition is
    // over.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "enter c", "enter d", "ready a", "ready b",
                                             "ready c", "ready d"}));
    EXPECT_TRUE(b->isRunning());

    log.clear();
    a->retain();
    // Without cleanup the nodes just exit, and the log holds no cleanup entry.
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit b", "exit c", "exit d"}));
    EXPECT_FALSE(b->isRunning());

    log.clear();
    scene()->addChild(a);
    a->removeFromParent();
    // The exits run through the whole subtree before the first cleanup starts, so no node is
    // cleaned up while another is still running.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "enter c", "enter d", "ready a", "ready b",
                                             "ready c", "ready d", "exit a", "exit b", "exit c", "exit d",
                                             "cleanup a", "cleanup b", "cleanup c", "cleanup d"}));
    a->release();
}

TEST_F(NodeTest, AChildAddedDuringEnterEntersOnce)
{
    Recorder* parent = Recorder::create("parent", &log);
    Recorder* late = Recorder::create("late", &log);
    // Attached from inside the parent's own enter, before and after the base class runs.
    struct Hook : Node {
        static Hook* create(Node* toAdd)
        {
            auto* hook = new Hook();
            hook->init();
            hook->_toAdd = toAdd;
            hook->autorelease();
            return hook;
        }
        void onEnter() override
        {
            Node::onEnter();
            // Runs while the parent is still entering its children, so the list grows under that
            // walk. The new sibling could enter twice, once through addChild() and once when the
            // walk reaches it.
            getParent()->addChild(_toAdd);
        }
        // A plain pointer without a reference; the pool keeps the node alive until it is attached,
        // as no frame ends in between.
        Node* _toAdd = nullptr;
    };
    parent->addChild(Hook::create(late));
    scene()->addChild(parent);
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter late"), 1);
    EXPECT_TRUE(late->isRunning());
}

TEST_F(NodeTest, AnAutoreleasedNodeLivesOnlyIfAttachedBeforeTheFrameEnds)
{
    bool droppedGone = false;
    bool keptGone = false;
    struct Watched : Node {
        bool* gone = nullptr;
        // Reports the moment of destruction through a flag outside the node, so the test needn't
        // touch freed memory. The pointer has to be set before the node can be destroyed.
        ~Watched() override { *gone = true; }
    };
    auto make = [](bool* gone) {
        auto* node = new Watched();
        node->gone = gone;
        node->init();
        node->autorelease();
        return node;
    };
    // The result is dropped on purpose: the pool's reference is the last one, and it goes when the
    // frame ends.
    make(&droppedGone);
    scene()->addChild(make(&keptGone));
    frames(1);
    EXPECT_TRUE(droppedGone);
    EXPECT_FALSE(keptGone);
    // Frees the attached node while keptGone still exists. Left to the fixture's teardown, the
    // destructor would write to a local that is gone.
    scene()->removeAllChildren();
    EXPECT_TRUE(keptGone);
}

} // namespace
