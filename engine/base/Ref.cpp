#include "base/Ref.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"

#include <atomic>

namespace engine {
namespace {

// Relaxed: a tally, not a synchronisation point; pictures may be made off the main thread.
std::atomic<size_t> s_live{0};

} // namespace

Ref::Ref()
{
    s_live.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref()
{
    s_live.fetch_sub(1, std::memory_order_relaxed);
}

size_t Ref::liveCount()
{
    return s_live.load(std::memory_order_relaxed);
}

void Ref::retain()
{
    ENGINE_ASSERT(_referenceCount > 0, "retain of a released object");
    ++_referenceCount;
}

void Ref::release()
{
    ENGINE_ASSERT(_referenceCount > 0, "release of a released object");
    if (_referenceCount == 0) return;
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
