/*
 * Feeds simulated touches, keys and accelerometer samples to an event dispatcher and checks who
 * hears them and in what order. Input comes from helpers of the base fixture such as tap, down,
 * move, up and shake. Listeners registered through addTarget and addFixed append "name:phase" to a
 * shared log, which the tests compare with an expected list, so both the order of entries and a
 * missing entry count. Tests that loop over several cases empty the scene and the log before each
 * one, so that no listener or entry carries over.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerAcceleration.h"
#include "core/EventListenerKeyboard.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"

using engine::Event;
using engine::EventKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {

using Log = std::vector<std::string>;

// The callbacks built here capture the fixture and write to its log, so it must outlive any
// dispatch. A test can look a listener up by its node's name and replace callbacks after
// registration. The map holds plain pointers without a retain, and a second addTarget with the
// same name replaces the entry.
class EventDispatcherTest : public testsupport::HeadlessTest {
protected:
    // A node covering `rect` of its parent whose touch listener writes "name:phase" to the log. It
    // claims touches that land on it when `claim` is set.
    Node* addTarget(Node* parent, const std::string& name, const Rect& rect, int z = 0, bool claim = true,
                    bool swallow = false)
    {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(rect.size);
        node->setPosition(rect.origin);
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and claim flag are captured by value because the callback runs long after
        // addTarget has returned. The node is a raw pointer, used for the hit test below.
        listener->onTouchBegan = [this, node, name, claim](Touch* touch, Event* event) {
            EXPECT_EQ(event->getCurrentTarget(), node);
            // Touches arrive in world coordinates, so the point is moved into the node's own space
            // and tested against a rect that starts at zero. For a node at (100, 100) with size
            // 100 by 100, a touch at (150, 150) becomes (50, 50) and hits.
            const Vec2 local = node->convertToNodeSpace(touch->getLocation());
            const Size& size = node->getContentSize();
            // A miss returns before anything is logged, so a "began" entry means that the touch
            // landed on the node and not merely that the callback ran.
            if (!Rect(0.f, 0.f, size.width, size.height).containsPoint(local)) return false;
            log.push_back(name + ":began");
            // This result decides whether the listener follows the touch: after false it gets no
            // moved, ended or cancelled call.
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        listeners[name] = listener;
        return node;
    }
    // Covers the same area at any depth, since a child placed at its parent's origin with the same
    // size fills it exactly. Tests about order can then tap anywhere on the screen and hit every
    // such node.
    Node* addFullScreen(Node* parent, const std::string& name, int z = 0, bool claim = true,
                        bool swallow = false)
    {
        return addTarget(parent, name, Rect(0.f, 0.f, 640.f, 960.f), z, claim, swallow);
    }
    // A fixed-priority listener has no node: the current target is null and there is no hit test,
    // so it logs each touch that reaches it. By default it does not claim, which leaves the touch
    // to the listeners after it.
    EventListenerTouchOneByOne* addFixed(const std::string& name, int priority, bool claim = false)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name, claim](Touch*, Event* event) {
            EXPECT_EQ(event->getCurrentTarget(), nullptr);
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    Log log;
    std::map<std::string, EventListenerTouchOneByOne*> listeners;
};

// Listeners are called front to back, the reverse of drawing order. A subtree draws its children
// with negative z, then the parent, then the remaining children by z, with ties in the order
// added.
TEST_F(EventDispatcherTest, FrontMostNodesHearTouchesFirst)
{
    struct Item {
        std::string name;
        std::string parent; // "" for the scene
        int z;
    };
    struct Case {
        std::string label;
        std::vector<Item> tree;
        Log expected;
    };
    // In "children around their parent" the drawing order is N (-1), P, K (0), Q, so touches go Q,
    // K, P, N. Z only ranks siblings: K at -1 under P at 1 still comes before Q at 0, because P's
    // whole subtree lies above Q.
    const std::vector<Case> cases = {
        {"siblings by z", {{"A", "", 0}, {"B", "", 1}, {"C", "", -1}}, {"B:began", "A:began", "C:began"}},
        {"equal z: the later one is in front",
         {{"A", "", 0}, {"B", "", 0}, {"C", "", 0}},
         {"C:began", "B:began", "A:began"}},
        {"children around their parent",
         {{"P", "", 0}, {"N", "P", -1}, {"K", "P", 0}, {"Q", "", 0}},
         {"Q:began", "K:began", "P:began", "N:began"}},
        {"a child behind its raised parent is still above lower siblings",
         {{"P", "", 1}, {"K", "P", -1}, {"Q", "", 0}},
         {"P:began", "K:began", "Q:began"}},
        {"children added out of order",
         {{"P", "", 0}, {"C3", "P", 3}, {"C1", "P", 1}, {"C2", "P", 2}},
         {"C3:began", "C2:began", "C1:began", "P:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene()->removeAllChildren();
        log.clear();
        std::map<std::string, Node*> nodes;
        // Parents must be listed before their children, as nodes.at throws for a name that has not
        // been added yet.
        for (const Item& item : c.tree) {
            Node* parent = item.parent.empty() ? scene() : nodes.at(item.parent);
            // Nobody claims, so one tap leaves exactly one "began" per node and no "ended" entries
            // to clutter the order.
            nodes[item.name] = addFullScreen(parent, item.name, item.z, false);
        }
        tap(Vec2(320.f, 480.f));
        EXPECT_EQ(log, c.expected);
    }
}

// The first tap makes the dispatcher use the original order, in which B is in front as the later
// of two equals. The second then shows that raising A to z 5 takes effect even after an order has
// been in use.
TEST_F(EventDispatcherTest, OrderFollowsLaterReordering)
{
    Node* a = addFullScreen(scene(), "A", 0, false);
    addFullScreen(scene(), "B", 0, false);
    tap(Vec2(10.f, 10.f));
    scene()->reorderChild(a, 5);
    tap(Vec2(10.f, 10.f));
    EXPECT_EQ(log, (Log{"B:began", "A:began", "A:began", "B:began"}));
}

// Negative priorities run before the scene graph and positive ones after it, lowest number first.
// Registration is deliberately mixed, so a dispatcher that merely kept the order of arrival would
// fail. The two listeners at -1 show that equal priorities do keep that order.
TEST_F(EventDispatcherTest, FixedPrioritiesBracketTheSceneGraph)
{
    addFixed("f+3", 3);
    addFullScreen(scene(), "A", 0, false);
    addFixed("f-1", -1);
    addFixed("f+1", 1);
    addFullScreen(scene(), "B", 0, false);
    addFixed("f-5", -5);
    addFixed("f-1 again", -1);
    tap(Vec2(10.f, 10.f));
    EXPECT_EQ(log, (Log{"f-5:began", "f-1:began", "f-1 again:began", "B:began", "A:began", "f+1:began",
                        "f+3:began"}));
}

// Claiming and swallowing are separate: claiming earns the later phases, while swallowing hides
// the touch from listeners further back and works only together with a claim.
TEST_F(EventDispatcherTest, ClaimingAndSwallowingDecideWhoSeesTheTouch)
{
    struct Case {
        std::string label;
        bool upperClaims;
        bool upperSwallows;
        Vec2 point;
        Log expected;
    };
    // L spans 0 to 400 and U, in front of it, 0 to 100 on both axes. So (50, 50) hits both, while
    // (300, 300) misses U and its swallow flag has no effect.
    const Vec2 onBoth(50.f, 50.f);
    const Vec2 onLowerOnly(300.f, 300.f);
    const std::vector<Case> cases = {
        {"claimed and swallowed", true, true, onBoth, {"U:began", "U:ended"}},
        {"claimed, not swallowed", true, false, onBoth, {"U:began", "L:began", "U:ended", "L:ended"}},
        {"swallowing without claiming hides nothing", false, true, onBoth, {"U:began", "L:began", "L:ended"}},
        {"neither", false, false, onBoth, {"U:began", "L:began", "L:ended"}},
        {"missing the upper node", true, true, onLowerOnly, {"L:began", "L:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene()->removeAllChildren();
        log.clear();
        // L claims in every case, so its "ended" entry appears whenever the touch got through to
        // it.
        addTarget(scene(), "L", Rect(0.f, 0.f, 400.f, 400.f), 0, true);
        addTarget(scene(), "U", Rect(0.f, 0.f, 100.f, 100.f), 1, c.upperClaims, c.upperSwallows);
        tap(c.point);
        EXPECT_EQ(log, c.expected);
    }
}

// The hit test applies only to the first contact. From then on the claimer gets every move and the
// lift wherever the finger goes, and a listener that declined gets none of them.
TEST_F(EventDispatcherTest, OnlyTheClaimerFollowsTheTouchAndSeesItsPath)
{
    addTarget(scene(), "other", Rect(0.f, 0.f, 640.f, 960.f), 0, false);
    Node* claimer = addTarget(scene(), "claimer", Rect(100.f, 100.f, 100.f, 100.f), 1, true);
    std::vector<std::vector<Vec2>> seen; // start, previous, current per moved/ended
    auto* listener = listeners["claimer"];
    // Replacing the callback on a registered listener works without registering it again. The
    // replacement writes to seen and not to the log, which is why the log below ends after the two
    // "began" entries.
    listener->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back({t->getStartLocation(), t->getPreviousLocation(), t->getLocation()});
    };
    // This copies the callback; both copies refer to the same seen vector, so moves and the lift
    // land there in order.
    listener->onTouchEnded = listener->onTouchMoved;

    down(Vec2(150.f, 150.f));
    move(Vec2(160.f, 150.f));
    move(Vec2(400.f, 10.f)); // far outside the claimer: still its touch
    up(Vec2(410.f, 20.f));
    EXPECT_EQ(log, (Log{"claimer:began", "other:began"}));
    // The start stays at the first contact while previous trails by one event: the lift at (410,
    // 20) reports (400, 10), the point of the move before it.
    const std::vector<std::vector<Vec2>> expected = {
        {{150.f, 150.f}, {150.f, 150.f}, {160.f, 150.f}},
        {{150.f, 150.f}, {160.f, 150.f}, {400.f, 10.f}},
        {{150.f, 150.f}, {400.f, 10.f}, {410.f, 20.f}},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);

    // After the lift the touch is gone: a stray move reaches nobody.
    seen.clear();
    move(Vec2(1.f, 1.f));
    EXPECT_TRUE(seen.empty());
    (void)claimer;
}

// Whether a node hears touches depends on its own pause state and on being in the running scene. A
// paused parent does not silence its child, and visibility plays no part.
TEST_F(EventDispatcherTest, ListenersOfPausedOrOffStageNodesHearNothing)
{
    struct Case {
        std::string label;
        std::function<void(Node*)> prepare;
        bool hears;
    };
    const std::vector<Case> cases = {
        {"running", [](Node*) {}, true},
        {"paused", [](Node* n) { n->pause(); }, false},
        {"paused then resumed",
         [](Node* n) {
             n->pause();
             n->resume();
         },
         true},
        {"parent paused (the node itself is not)", [](Node* n) { n->getParent()->pause(); }, true},
        {"invisible", [](Node* n) { n->setVisible(false); }, true},
        {"inside an invisible parent", [](Node* n) { n->getParent()->setVisible(false); }, true},
        {"off stage", [](Node* n) { n->getParent()->removeFromParentAndCleanup(false); }, false},
        {"listener disabled", [this](Node* n) { listeners[n->getName()]->setEnabled(false); }, false},
        {"removed and re-attached",
         [this](Node* n) {
             // The removal passes false to skip cleanup, so the listener stays registered with its
             // node and hears again once the holder is back in the scene.
             Node* holder = n->getParent();
             holder->removeFromParentAndCleanup(false);
             scene()->addChild(holder);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene()->removeAllChildren();
        log.clear();
        Node* holder = Node::create();
        // Some cases take the holder out of the scene, which drops the scene's reference. This
        // extra one keeps the holder and its child alive through the tap and is given back at the
        // end of the pass.
        holder->retain();
        scene()->addChild(holder);
        Node* node = addFullScreen(holder, "N");
        c.prepare(node);
        tap(Vec2(5.f, 5.f));
        EXPECT_EQ(log, c.hears ? Log({"N:began", "N:ended"}) : Log());
        holder->release();
    }
}

// The listener on the other scene is registered and enabled, and its node covers the tapped point.
// It stays silent only because its scene is not the running one.
TEST_F(EventDispatcherTest, NodesOfAnotherSceneHearNothing)
{
    engine::Scene* other = engine::Scene::create();
    // The director never runs this scene and so does not own it; the test holds its own reference
    // until the end.
    other->retain();
    addFullScreen(other, "elsewhere");
    addFullScreen(scene(), "here");
    tap(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (Log{"here:began", "here:ended"}));
    other->release();
}

// Removal in mid-drag must silence the node whether its listeners are cleaned up explicitly or go
// away with the freed node. In the second case, calling through a stale target would touch freed
// memory.
TEST_F(EventDispatcherTest, ANodeRemovedDuringADragHearsNoMore)
{
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup, then freed");
        scene()->removeAllChildren();
        log.clear();
        Node* node = addFullScreen(scene(), "N");
        frames(1); // the tree is now the node's only owner
        down(Vec2(5.f, 5.f));
        move(Vec2(6.f, 6.f));
        node->removeFromParentAndCleanup(cleanup); // freed here when not cleaned up: the tree held it
        move(Vec2(7.f, 7.f));
        up(Vec2(8.f, 8.f));
        // Removal is silent: there is neither a "cancelled" entry nor an "ended" one. The finger
        // must still leave the active set on its lift although nobody follows it any more.
        EXPECT_EQ(log, (Log{"N:began", "N:moved"}));
        EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    }
}

// Changes made inside a callback follow two rules: a removed listener is skipped at once, even in
// the dispatch under way, and an added one waits for the next event.
TEST_F(EventDispatcherTest, ListenersMayBeAddedAndRemovedWhileDispatching)
{
    addFullScreen(scene(), "lower", 0, false);
    addFullScreen(scene(), "upper", 1, false);
    EventListenerTouchOneByOne* late = nullptr;
    int round = 0;
    // Only the began callback is replaced; the ended callback from addTarget still logs. That is
    // how "upper:ended" shows the claim being kept in the first round and its absence shows the
    // claim lost in the second.
    listeners["upper"]->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("upper:began");
        if (round == 0) {
            // Drop the lower listener and add a new one: neither hears this touch.
            dispatcher()->removeEventListener(listeners["lower"]);
            late = EventListenerTouchOneByOne::create();
            late->onTouchBegan = [this](Touch*, Event*) {
                log.push_back("late:began");
                return false;
            };
            // Priority 1 comes after the scene graph, so late would still have its turn in this
            // very touch if additions took effect at once.
            dispatcher()->addEventListenerWithFixedPriority(late, 1);
        } else {
            // Remove itself while claiming: it cannot keep the touch.
            dispatcher()->removeEventListener(listeners["upper"]);
        }
        return true;
    };
    tap(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (Log{"upper:began", "upper:ended"}));

    log.clear();
    round = 1;
    tap(Vec2(5.f, 5.f));
    // The upper listener returned true but had already removed itself, so the lift brings no
    // "ended". The late listener added in the previous round now hears its first touch.
    EXPECT_EQ(log, (Log{"upper:began", "late:began"}));

    log.clear();
    tap(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (Log{"late:began"}));
}

// Both nodes claim and neither swallows, so both are due an "ended" call. The upper one runs first
// and clears everything, so the lower one must be skipped although it was still waiting for its
// turn.
TEST_F(EventDispatcherTest, RemovingEverythingFromACallbackIsSafe)
{
    addFullScreen(scene(), "lower", 0, true);
    addFullScreen(scene(), "upper", 1, true);
    listeners["upper"]->onTouchEnded = [this](Touch*, Event*) {
        log.push_back("upper:ended");
        // The listener whose callback is running is itself dropped by these two calls, so the
        // dispatcher has to keep it valid until the callback returns.
        scene()->removeAllChildren();
        dispatcher()->removeAllEventListeners();
    };
    tap(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (Log{"upper:began", "lower:began", "upper:ended"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

// The second argument is the finger's id, and claims are kept per id. The nodes split the screen
// at x = 320, so the two contacts at x = 10 and x = 600 go to different claimers, and lifting
// finger 1 must not disturb finger 0.
TEST_F(EventDispatcherTest, EachFingerBelongsToItsOwnClaimer)
{
    addTarget(scene(), "left", Rect(0.f, 0.f, 320.f, 960.f));
    addTarget(scene(), "right", Rect(320.f, 0.f, 320.f, 960.f));
    down(Vec2(10.f, 10.f), 0);
    down(Vec2(600.f, 10.f), 1);
    move(Vec2(700.f, 20.f), 0); // the left finger wanders right: still the left node's
    up(Vec2(610.f, 10.f), 1);
    move(Vec2(20.f, 20.f), 0);
    up(Vec2(20.f, 20.f), 0);
    EXPECT_EQ(log,
              (Log{"left:began", "right:began", "left:moved", "right:ended", "left:moved", "left:ended"}));
}

// Both contacts use the same finger id with no lift between them. The old touch is closed with a
// cancel before the new one begins, so its claimer never has two open touches for one finger.
TEST_F(EventDispatcherTest, ABeganForAFingerStillDownCancelsTheOldTouch)
{
    addFullScreen(scene(), "N");
    down(Vec2(5.f, 5.f));
    down(Vec2(9.f, 9.f));
    up(Vec2(9.f, 9.f));
    EXPECT_EQ(log, (Log{"N:began", "N:cancelled", "N:began", "N:ended"}));
}

TEST_F(EventDispatcherTest, CancellingAllTouchesReachesEveryClaimer)
{
    addTarget(scene(), "left", Rect(0.f, 0.f, 320.f, 960.f));
    addTarget(scene(), "right", Rect(320.f, 0.f, 320.f, 960.f));
    // The ids are neither adjacent nor start at zero, so cancelling must go by the touches
    // actually held and not by a count.
    down(Vec2(10.f, 10.f), 3);
    down(Vec2(600.f, 10.f), 7);
    dispatcher()->cancelAllTouches();
    // Finger 3 was already cancelled, so its late lift finds no touch and adds no entry.
    up(Vec2(10.f, 10.f), 3);
    EXPECT_EQ(log, (Log{"left:began", "right:began", "left:cancelled", "right:cancelled"}));
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// Two separate reasons for refusal are checked: a touch listener without a began callback could
// never claim anything, and fixed priority 0 is not allowed. A refusal logs an error and leaves
// the listener unregistered.
TEST_F(EventDispatcherTest, AListenerWithoutABeganCallbackIsRefused)
{
    // Must exist before the registrations, because their errors are what it collects.
    testsupport::LogCapture capture;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchEnded = [](Touch*, Event*) {};
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    auto* other = EventListenerTouchOneByOne::create();
    // This listener has a valid began callback, so its priority is the only thing left to refuse.
    other->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher()->addEventListenerWithFixedPriority(other, 0); // the scene graph's band
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_TRUE(capture.containsError({"no callback"}));
    EXPECT_TRUE(capture.containsError({"priority 0"}));
}

TEST_F(EventDispatcherTest, KeysReachListenersInPriorityOrderUntilStopped)
{
    // The expected logs below spell the back key as 6, so its number is pinned here first.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
    EXPECT_EQ(EventKeyboard::KeyCode::KEY_ESCAPE, EventKeyboard::KeyCode::KEY_BACK);

    // Returns a listener that is not registered yet, leaving the caller to choose a node or a
    // fixed priority. With stop set, only the release is halted; a press still travels on to the
    // others.
    auto keyListener = [this](const std::string& name, bool stop) {
        auto* listener = engine::EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](EventKeyboard::KeyCode code, Event*) {
            log.push_back(name + ":down " + std::to_string(static_cast<int>(code)));
        };
        listener->onKeyReleased = [this, name, stop](EventKeyboard::KeyCode code, Event* event) {
            log.push_back(name + ":up " + std::to_string(static_cast<int>(code)));
            if (stop) event->stopPropagation();
        };
        return listener;
    };
    Node* back = Node::create();
    Node* front = Node::create();
    Node* paused = Node::create();
    scene()->addChild(back);
    scene()->addChild(front);
    // At z 10 this node would hear keys first, so its absence from the log can only come from the
    // pause below.
    scene()->addChild(paused, 10);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("back", false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("paused", false), paused);
    dispatcher()->addEventListenerWithFixedPriority(keyListener("fixed", false), 1);
    auto* frontListener = keyListener("front", false);
    // Registered last yet expected first: front was added to the scene after back at the same z,
    // and that decides the order, not the time of registration.
    dispatcher()->addEventListenerWithSceneGraphPriority(frontListener, front);
    paused->pause();

    pressBack();
    EXPECT_EQ(log,
              (Log{"front:down 6", "back:down 6", "fixed:down 6", "front:up 6", "back:up 6", "fixed:up 6"}));

    log.clear();
    dispatcher()->removeEventListener(frontListener);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("front", true), front);
    // Passing false sends a release, the phase in which the new front listener stops the event.
    // Neither back nor the fixed listener may log it.
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_A, false);
    EXPECT_EQ(log, (Log{"front:up " + std::to_string(static_cast<int>(EventKeyboard::KeyCode::KEY_A))}));
}

TEST_F(EventDispatcherTest, AccelerationFlowsOnlyWhileTheAccelerometerIsOn)
{
    std::vector<engine::Acceleration> samples;
    Node* node = Node::create();
    scene()->addChild(node);
    // The callback stores a copy of each sample, so the checks do not depend on how long the
    // dispatcher's object lives.
    auto* listener = engine::EventListenerAcceleration::create(
        [&samples](engine::Acceleration* acc, Event*) { samples.push_back(*acc); });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

    accelerate(0.1, 0.2, 0.3);
    EXPECT_TRUE(samples.empty());

    engine::Device::setAccelerometerEnabled(true);
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    // Lets some time pass, so that the timestamp can be checked to be above zero as well as equal
    // to the elapsed time.
    frames(3);
    accelerate(0.1, -0.2, 0.9);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_DOUBLE_EQ(samples[0].x, 0.1);
    EXPECT_DOUBLE_EQ(samples[0].y, -0.2);
    EXPECT_DOUBLE_EQ(samples[0].z, 0.9);
    EXPECT_NEAR(samples[0].timestamp, elapsed(), 1e-6);
    EXPECT_GT(samples[0].timestamp, 0.0);

    // A shake swings the y axis by well over 0.9 g.
    samples.clear();
    shake();
    ASSERT_GE(samples.size(), 2u);
    double lowest = samples[0].y, highest = samples[0].y;
    // The swing is the distance between the lowest and highest y, so it does not matter in which
    // direction the shake starts.
    for (const auto& s : samples) {
        lowest = std::min(lowest, s.y);
        highest = std::max(highest, s.y);
    }
    EXPECT_GT(highest - lowest, 0.9);
    // Strictly greater: two samples of one shake may not share a timestamp.
    for (size_t i = 1; i < samples.size(); ++i) EXPECT_GT(samples[i].timestamp, samples[i - 1].timestamp);

    samples.clear();
    engine::Device::setAccelerometerEnabled(false);
    shake();
    EXPECT_TRUE(samples.empty());
}

// The three listeners belong to the parent, the child and a fixed priority. Removing the parent
// takes the child's along, though the child was never removed itself, and leaves the fixed one,
// which has no node.
TEST_F(EventDispatcherTest, CleanupRemovesAWholeSubtreesListeners)
{
    Node* parent = addFullScreen(scene(), "parent");
    addFullScreen(parent, "child");
    addFixed("fixed", 1);
    EXPECT_EQ(dispatcher()->getListenerCount(), 3u);
    parent->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_FALSE(listeners["child"]->isRegistered());
}

// The touch held when the dispatcher goes off is closed by a cancel and not by its lift. That lift
// and the whole next tap are lost for good: nothing is replayed after enabling, and only the last
// tap is heard.
TEST_F(EventDispatcherTest, ADisabledDispatcherDropsEverything)
{
    addFullScreen(scene(), "N");
    down(Vec2(5.f, 5.f));
    dispatcher()->setEnabled(false);
    up(Vec2(5.f, 5.f));
    tap(Vec2(5.f, 5.f));
    dispatcher()->setEnabled(true);
    tap(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (Log{"N:began", "N:cancelled", "N:began", "N:ended"}));
}

// The touch that began on the lower scene gets no further calls once it is covered, and the cover
// does not take it over because it never saw the start. Only a new tap reaches the cover.
TEST_F(EventDispatcherTest, ACoveredSceneGoesQuietAndWakesWhenUncovered)
{
    addFullScreen(scene(), "below");
    engine::Scene* cover = engine::Scene::create();
    addFullScreen(cover, "cover");
    down(Vec2(5.f, 5.f));
    director()->pushScene(cover);
    // Runs a frame so that the scene change is in place before more input is sent; the pop below
    // needs the same.
    frames(1);
    move(Vec2(6.f, 6.f));
    up(Vec2(6.f, 6.f));
    tap(Vec2(5.f, 5.f));
    director()->popScene();
    frames(1);
    tap(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (Log{"below:began", "cover:began", "cover:ended", "below:began", "below:ended"}));
}

} // namespace
