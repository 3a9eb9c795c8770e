/*
 * Keeps the objects waiting for a release in one process-wide list.
 */
#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::AutoreleasePool()
{
    _objects.reserve(256);
    _draining.reserve(256);
}

void AutoreleasePool::addObject(Ref* object)
{
    // An object added twice is released twice.
    _objects.push_back(object);
}

void AutoreleasePool::clear()
{
    // Swapped first, because a release may add objects and so grow the list being iterated.
    _draining.swap(_objects);
    for (Ref* object : _draining) object->release();
    _draining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
