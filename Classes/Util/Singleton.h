#pragma once

namespace kesh {

// The empty base of managers that are not engine objects.
class SingletonBase {
public:
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;
    virtual ~SingletonBase() = default;

protected:
    SingletonBase() = default;
};

// Lazy process-wide instance of T, which derives from Singleton<T, Base>. Base is either
// SingletonBase or the engine's Ref; a Ref-based manager is still owned here and never
// reference-counted by its users. T befriends Singleton<T, Base> when its constructor is private.
template <class T, class Base = SingletonBase> class Singleton : public Base {
public:
    static T* getInstance()
    {
        if (!s_instance) s_instance = new T();
        return s_instance;
    }

    // Deletes the instance; the next getInstance builds a fresh one. The pointer is cleared before
    // the destructor runs, so a destructor that reaches its own class finds no half-dead object.
    static void destroyInstance()
    {
        T* instance = s_instance;
        s_instance = nullptr;
        delete instance;
    }

    static bool hasInstance() { return s_instance != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() override = default;

private:
    static inline T* s_instance = nullptr;
};

} // namespace kesh
