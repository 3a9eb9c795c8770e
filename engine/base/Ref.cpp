#include "base/Ref.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"

namespace engine {

Ref::~Ref() = default;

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
