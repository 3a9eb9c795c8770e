/*
 * Checks reference counting, the autorelease pool and the helpers for owning pointers. Each Probe
 * sets a caller's flag when it is destroyed, so a test can tell the exact step at which an object
 * goes. The pool is shared by the whole process, so tests that count its objects or the live ones
 * drain it first.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "base/Ref.h"

using engine::AutoreleasePool;
using engine::Ref;

namespace {

// Records its own destruction.
class Probe : public Ref {
public:
    // The flag must outlive the probe, since the destructor writes through this pointer.
    explicit Probe(bool* destroyed) : _destroyed(destroyed) {}
    ~Probe() override { *_destroyed = true; }
    static Probe* create(bool* destroyed)
    {
        // The new object's own reference passes to the pool, so the caller must retain the result
        // to keep it past the next drain.
        auto* probe = new Probe(destroyed);
        probe->autorelease();
        return probe;
    }

private:
    bool* _destroyed;
};

TEST(RefTest, AnAutoreleasedObjectNobodyKeepsIsFreedAtTheDrain)
{
    AutoreleasePool::getInstance().clear();
    bool dropped = false;
    bool kept = false;
    Probe::create(&dropped);
    Probe* owner = Probe::create(&kept);
    // Count 2 now, one for the pool and one for the test; the drain takes it to 1.
    owner->retain();
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 2u);

    AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(kept);
    EXPECT_EQ(owner->getReferenceCount(), 1u);
    owner->release();
    EXPECT_TRUE(kept);
}

TEST(RefTest, AnObjectAutoreleasedWhileDrainingWaitsForTheNextDrain)
{
    AutoreleasePool::getInstance().clear();
    bool inner = false;
    bool outer = false;
    // The outer object's destructor creates another autoreleased object.
    class Spawner : public Ref {
    public:
        Spawner(bool* self, bool* child) : _self(self), _child(child) {}
        ~Spawner() override
        {
            *_self = true;
            // Runs in the middle of a drain, so the pool grows while it is being emptied; the
            // child must survive until the second clear.
            Probe::create(_child);
        }

    private:
        bool* _self;
        bool* _child;
    };
    (new Spawner(&outer, &inner))->autorelease();
    AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(outer);
    EXPECT_FALSE(inner);
    AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(inner);
}

TEST(RefTest, SafeAssignKeepsSelfAssignmentAlive)
{
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    Probe* slot = nullptr;
    engine::safeAssign(slot, probe);
    probe->release(); // only the slot holds it now
    // The slot holds the last reference, so releasing the old value before retaining the new one
    // would destroy the probe here.
    engine::safeAssign(slot, slot);
    EXPECT_FALSE(destroyed);
    engine::safeRelease(slot);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(slot, nullptr);
}

TEST(RefTest, TheLiveCountFollowsEveryWayAnObjectGoes)
{
    AutoreleasePool::getInstance().clear();
    // Other live objects may exist already, so the counts below are relative to this one.
    const size_t before = Ref::liveCount();
    bool a = false, b = false, c = false;
    auto* owned = new Probe(&a);
    Probe* kept = nullptr;
    // The slot adds its own reference to the pool's, which is why this probe outlives the drain
    // and goes at safeRelease.
    engine::safeAssign(kept, Probe::create(&b));
    Probe::create(&c);
    EXPECT_EQ(Ref::liveCount(), before + 3);

    AutoreleasePool::getInstance().clear(); // the unkept one goes
    EXPECT_EQ(Ref::liveCount(), before + 2);
    owned->release();
    engine::safeRelease(kept);
    EXPECT_EQ(Ref::liveCount(), before);
    EXPECT_TRUE(a && b && c);
}

} // namespace
