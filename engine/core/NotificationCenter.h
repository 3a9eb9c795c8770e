#pragma once

#include <functional>
#include <string>

namespace engine {

class Ref;

// Named notifications delivered synchronously inside post(), to observers in registration order.
// Observers may add or remove observers (themselves included) while a notification is delivered.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();
    static void destroyInstance();

    // One observer per (target, name); registering the pair again is ignored.
    void addObserver(void* target, Callback callback, const std::string& name, Ref* sender = nullptr);
    void removeObserver(void* target, const std::string& name);
    // Removes every observation of `target`; returns how many.
    int removeAllObservers(void* target);
    void postNotification(const std::string& name, Ref* sender = nullptr);
    bool hasObserver(void* target, const std::string& name) const;

private:
    NotificationCenter();
    ~NotificationCenter();
    struct Impl;
    Impl* _impl;
};

} // namespace engine
