/*
 * Checks the life of a kesh::Singleton: made on first use, shared afterwards, deleted on request
 * and made anew when asked for again. One manager rests on SingletonBase and one on engine::Ref,
 * and both report through globals.
 */
#include <gtest/gtest.h>

#include "Util/Singleton.h"
#include "base/Ref.h"

namespace {

// Counts constructions less destructions for both managers; each test sets it to 0 first.
int g_alive = 0;
// Starts as true, so only a destructor that ran can make it false.
bool g_sawOwnInstanceWhileDying = true;

class PlainManager : public kesh::Singleton<PlainManager, kesh::SingletonBase> {
    // The constructor is private, so the base needs friendship to create the object.
    friend class kesh::Singleton<PlainManager, kesh::SingletonBase>;

public:
    int value = 0;

private:
    PlainManager() { ++g_alive; }
    ~PlainManager() override
    {
        --g_alive;
        // Expected to be false: the instance must already be unregistered while its destructor
        // runs.
        g_sawOwnInstanceWhileDying = hasInstance();
    }
};

class RefManager : public kesh::Singleton<RefManager, engine::Ref> {
    friend class kesh::Singleton<RefManager, engine::Ref>;

private:
    RefManager() { ++g_alive; }
    ~RefManager() override { --g_alive; }
};

TEST(Singleton, CreatesOnFirstUseAndKeepsOneInstance)
{
    g_alive = 0;
    EXPECT_FALSE(PlainManager::hasInstance());
    PlainManager* first = PlainManager::getInstance();
    first->value = 7;
    EXPECT_EQ(first, PlainManager::getInstance());
    EXPECT_EQ(7, PlainManager::getInstance()->value);
    EXPECT_EQ(1, g_alive);
    // Leaves no instance behind, since the tests share the static one.
    PlainManager::destroyInstance();
}

TEST(Singleton, DestroyDeletesClearsAndAllowsAFreshInstance)
{
    g_alive = 0;
    PlainManager::getInstance()->value = 3;
    PlainManager::destroyInstance();
    EXPECT_EQ(0, g_alive);
    EXPECT_FALSE(PlainManager::hasInstance());
    EXPECT_FALSE(g_sawOwnInstanceWhileDying);
    // Destroying nothing is harmless.
    PlainManager::destroyInstance();
    EXPECT_EQ(0, PlainManager::getInstance()->value);
    EXPECT_EQ(1, g_alive);
    PlainManager::destroyInstance();
}

TEST(Singleton, RefBasedManagerIsOwnedByTheSingletonNotByCounts)
{
    g_alive = 0;
    RefManager* manager = RefManager::getInstance();
    // The count of 1 is the singleton's own; destroyInstance must delete the object without a
    // release by the test.
    EXPECT_EQ(1u, manager->getReferenceCount());
    RefManager::destroyInstance();
    EXPECT_EQ(0, g_alive);
    EXPECT_FALSE(RefManager::hasInstance());
}

} // namespace
