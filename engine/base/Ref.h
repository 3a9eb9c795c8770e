#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Intrusive reference count. Objects start with a count of one owned by their creator; create()
// factories hand that reference to the frame's autorelease pool, so an object that nobody retains
// during the frame is freed when the pool drains at the end of it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    // How many objects of any Ref type exist right now: what a long run watches for leaks.
    static size_t liveCount();

protected:
    Ref();

private:
    unsigned _referenceCount = 1;
};

// Releases a pointer if set and clears it.
template <class T> inline void safeRelease(T*& p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Retains the new value before releasing the old one, so assigning an object to itself is safe.
template <class T> inline void safeAssign(T*& slot, T* value)
{
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

} // namespace engine

// Declares `static Type* create()` that runs init() and hands back an autoreleased object or null.
#define ENGINE_CREATE_FUNC(Type)                                                                             \
    static Type* create()                                                                                    \
    {                                                                                                        \
        Type* object = new (std::nothrow) Type();                                                            \
        if (object && object->init()) {                                                                      \
            object->autorelease();                                                                           \
            return object;                                                                                   \
        }                                                                                                    \
        delete object;                                                                                       \
        return nullptr;                                                                                      \
    }
