/*
 * Checks that a notification center calls the right observers in the right order, above all when a
 * callback changes the list or posts again during delivery. Observers register through a helper
 * that appends a label such as "o2" to a shared list, which is then compared with the expected
 * calls. The center is a singleton, recreated for every test so that no registration survives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "core/NotificationCenter.h"

using namespace engine;

namespace {

// The integers in observers are never read: each element only lends its address as an observer's
// identity.
class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NotificationCenter::destroyInstance();
        center = NotificationCenter::getInstance();
    }
    void TearDown() override { NotificationCenter::destroyInstance(); }

    // Registers observer `who` for `name`, recording its call, then running `then`.
    void observe(int& who, const std::string& name, std::function<void()> then = nullptr)
    {
        // The label is the element's index, found by subtracting pointers: &observers[2] -
        // observers is 2, giving "o2". So who must be an element of that array.
        const std::string label = "o" + std::to_string(&who - observers);
        center->addObserver(
            &who,
            [this, label, then](Ref*) {
                heard.push_back(label);
                if (then) then();
            },
            name);
    }

    NotificationCenter* center = nullptr;
    int observers[5] = {};
    std::vector<std::string> heard;
};

// Registering in the order 2, 0, 3 tells registration order apart from address order.
TEST_F(NotificationCenterTest, DeliversByNameInRegistrationOrder)
{
    observe(observers[2], "A");
    observe(observers[0], "A");
    observe(observers[1], "B");
    observe(observers[3], "A");
    center->postNotification("A");
    EXPECT_EQ(heard, (std::vector<std::string>{"o2", "o0", "o3"}));
}

TEST_F(NotificationCenterTest, RegisteringTheSamePairTwiceIsIgnored)
{
    observe(observers[0], "A");
    observe(observers[0], "A");
    observe(observers[0], "B");
    center->postNotification("A");
    EXPECT_EQ(heard.size(), 1u);
    // The count is 2, one for "A" and one for "B", since the repeated "A" was never stored.
    EXPECT_EQ(center->removeAllObservers(&observers[0]), 2);
    EXPECT_FALSE(center->hasObserver(&observers[0], "B"));
}

// One change to the list made by o1 in the middle of a post, with the calls expected in that post
// and in the next.
struct ReentrancyCase {
    const char* name;
    // What observer o1 does while it is being notified.
    enum Action { RemoveSelf, RemoveLater, RemoveEarlier, RemoveAllOfLater, AddNew } action;
    std::vector<std::string> firstPost;
    std::vector<std::string> secondPost;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name in failure
// messages.
void PrintTo(const ReentrancyCase& c, std::ostream* os)
{
    *os << c.name;
}

class NotificationReentrancy : public NotificationCenterTest,
                               public ::testing::WithParamInterface<ReentrancyCase> {};

// A removal counts at once: if o1 drops o2, the first post already ends after o1. An addition
// waits, so o4 is heard only in the second post. Removing o0 or o1 itself must not make the loop
// skip o2.
TEST_P(NotificationReentrancy, ObserversChangingTheListWhileNotified)
{
    const ReentrancyCase& c = GetParam();
    observe(observers[0], "N");
    observe(observers[1], "N", [this, &c] {
        switch (c.action) {
        case ReentrancyCase::RemoveSelf:
            center->removeObserver(&observers[1], "N");
            break;
        case ReentrancyCase::RemoveLater:
            center->removeObserver(&observers[2], "N");
            break;
        case ReentrancyCase::RemoveEarlier:
            center->removeObserver(&observers[0], "N");
            break;
        case ReentrancyCase::RemoveAllOfLater:
            center->removeAllObservers(&observers[2]);
            break;
        case ReentrancyCase::AddNew:
            // The callback runs again in the second post, when o4 is already registered.
            if (!center->hasObserver(&observers[4], "N")) observe(observers[4], "N");
            break;
        }
    });
    observe(observers[2], "N");
    center->postNotification("N");
    EXPECT_EQ(heard, c.firstPost);
    heard.clear();
    center->postNotification("N");
    EXPECT_EQ(heard, c.secondPost);
}

// The generator turns each name into part of the test's name, so names must be unique and contain
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationReentrancy,
    ::testing::Values(
        ReentrancyCase{"RemoveSelf", ReentrancyCase::RemoveSelf, {"o0", "o1", "o2"}, {"o0", "o2"}},
        ReentrancyCase{"RemoveLater", ReentrancyCase::RemoveLater, {"o0", "o1"}, {"o0", "o1"}},
        ReentrancyCase{"RemoveEarlier", ReentrancyCase::RemoveEarlier, {"o0", "o1", "o2"}, {"o1", "o2"}},
        ReentrancyCase{"RemoveAllOfLater", ReentrancyCase::RemoveAllOfLater, {"o0", "o1"}, {"o0", "o1"}},
        ReentrancyCase{
            "AddNewHearsTheNextPost", ReentrancyCase::AddNew, {"o0", "o1", "o2"}, {"o0", "o1", "o2", "o4"}}),
    [](const ::testing::TestParamInfo<ReentrancyCase>& param) { return std::string(param.param.name); });

TEST_F(NotificationCenterTest, AnObserverRemovingItselfKeepsItsCapturesAliveUntilItReturns)
{
    auto payload = std::make_shared<std::string>("still here");
    std::string seen;
    center->addObserver(
        &observers[0],
        [this, payload, &seen](Ref*) {
            center->removeObserver(&observers[0], "N");
            seen = *payload; // would read freed memory if removal destroyed the callback at once
        },
        "N");
    // Leaves the callback's capture as the only owner of the string, so the read after the removal
    // depends on the callback still being alive.
    payload.reset();
    center->postNotification("N");
    EXPECT_EQ(seen, "still here");
    EXPECT_FALSE(center->hasObserver(&observers[0], "N"));
}

// The inner post finishes before o0 returns, which puts o1 ahead of o2. o1 removes itself during
// that nested delivery, so the later "inner" post reaches nobody.
TEST_F(NotificationCenterTest, NestedPostsDeliverSynchronouslyInsideThePoster)
{
    observe(observers[0], "outer", [this] { center->postNotification("inner"); });
    observe(observers[1], "inner", [this] { center->removeObserver(&observers[1], "inner"); });
    observe(observers[2], "outer");
    center->postNotification("outer");
    EXPECT_EQ(heard, (std::vector<std::string>{"o0", "o1", "o2"}));
    heard.clear();
    center->postNotification("inner");
    EXPECT_TRUE(heard.empty());
}

class Token : public Ref {
public:
    Token() = default;
};

// The sender is matched by address: posts from b and posts without a sender are both passed over,
// leaving the single call for a.
TEST_F(NotificationCenterTest, AnObserverBoundToASenderHearsOnlyThatSender)
{
    Token a, b;
    std::vector<Ref*> objects;
    center->addObserver(
        &observers[0], [&](Ref* object) { objects.push_back(object); }, "N", &a);
    center->postNotification("N", &b);
    center->postNotification("N", &a);
    center->postNotification("N");
    EXPECT_EQ(objects, (std::vector<Ref*>{&a}));
}

} // namespace
