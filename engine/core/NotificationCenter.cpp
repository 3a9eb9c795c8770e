/*
 * Keeps one list of observers and calls the matching ones in turn when a notification is posted.
 * Lookup, removal and delivery walk that same list, and the `delivering` depth decides how removal
 * works: at zero an observer is erased and freed at once, above zero it is only marked. The
 * outermost post frees the marked ones when it ends. The list can therefore grow but not shrink
 * during delivery, which keeps the indexes of running loops valid, nested posts included.
 */
#include "core/NotificationCenter.h"

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "base/Ref.h"

namespace engine {

namespace {

struct Observer {
    void* target = nullptr;
    std::string name;
    NotificationCenter::Callback callback;
    // Filter: null accepts a post from any sender, otherwise the pointers must match.
    Ref* sender = nullptr;
    bool removed = false;
};

NotificationCenter* s_instance = nullptr;

} // namespace

struct NotificationCenter::Impl {
    // Pointers, so that a callback stays put while observers are added during its call.
    std::vector<Observer*> observers;
    // A depth rather than a flag, because a callback may post again.
    int delivering = 0;
    bool needsCompaction = false;

    ~Impl()
    {
        for (Observer* observer : observers) delete observer;
    }

    // Skips marked observers, so a pair removed during delivery can be registered again before its
    // old object is freed.
    Observer* find(const void* target, const std::string& name) const
    {
        for (Observer* observer : observers) {
            if (!observer->removed && observer->target == target && observer->name == name) return observer;
        }
        return nullptr;
    }

    void remove(Observer* observer)
    {
        observer->removed = true;
        if (delivering > 0) {
            // Its callback may be the one running: the object goes once delivery is over.
            needsCompaction = true;
            return;
        }
        observers.erase(std::find(observers.begin(), observers.end(), observer));
        delete observer;
    }

    void compact()
    {
        needsCompaction = false;
        // The predicate also frees the observer; remove_if applies it once per element, so nothing
        // is deleted twice.
        auto gone = [](Observer* observer) {
            if (!observer->removed) return false;
            delete observer;
            return true;
        };
        observers.erase(std::remove_if(observers.begin(), observers.end(), gone), observers.end());
    }
};

NotificationCenter* NotificationCenter::getInstance()
{
    if (!s_instance) s_instance = new NotificationCenter();
    return s_instance;
}

void NotificationCenter::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

NotificationCenter::NotificationCenter() : _impl(new Impl())
{
}

NotificationCenter::~NotificationCenter()
{
    delete _impl;
}

void NotificationCenter::addObserver(void* target, Callback callback, const std::string& name, Ref* sender)
{
    ENGINE_ASSERT(!name.empty(), "addObserver: name is empty");
    if (name.empty() || _impl->find(target, name)) return;
    auto* observer = new Observer();
    observer->target = target;
    observer->name = name;
    observer->callback = std::move(callback);
    observer->sender = sender;
    _impl->observers.push_back(observer);
}

void NotificationCenter::removeObserver(void* target, const std::string& name)
{
    if (Observer* observer = _impl->find(target, name)) _impl->remove(observer);
}

int NotificationCenter::removeAllObservers(void* target)
{
    int count = 0;
    // Index loop: outside delivery, removal erases from the list.
    for (size_t i = 0; i < _impl->observers.size();) {
        Observer* observer = _impl->observers[i];
        if (!observer->removed && observer->target == target) {
            ++count;
            // Read before the removal: after an erase the next observer has moved into slot i, so
            // i must stay.
            const bool erased = _impl->delivering == 0;
            _impl->remove(observer);
            if (erased) continue;
        }
        ++i;
    }
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* sender)
{
    Impl& c = *_impl;
    // Observers added while delivering hear the next post, not this one.
    const size_t count = c.observers.size();
    ++c.delivering;
    for (size_t i = 0; i < count; ++i) {
        Observer* observer = c.observers[i];
        if (observer->removed || observer->name != name) continue;
        if (observer->sender && observer->sender != sender) continue;
        if (observer->callback) observer->callback(sender);
    }
    --c.delivering;
    // A nested post leaves the depth at 1 or more and skips this, since the outer loop still walks
    // the list by index.
    if (c.delivering == 0 && c.needsCompaction) c.compact();
}

bool NotificationCenter::hasObserver(void* target, const std::string& name) const
{
    return _impl->find(target, name) != nullptr;
}

} // namespace engine
