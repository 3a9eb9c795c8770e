#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// The pool of the current frame. The director drains it once per frame; draining keeps the array's
// capacity so steady-state frames do not allocate.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while draining go to the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    AutoreleasePool();
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

} // namespace engine
