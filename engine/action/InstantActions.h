#pragma once

#include <functional>

#include "action/Action.h"
#include "base/Vec2.h"

namespace engine {

// An action that takes effect at once, on its first step (or when a sequence reaches it). Each
// start takes effect once, however often the owner updates it.
class ActionInstant : public FiniteTimeAction {
public:
    bool isInstant() const override { return true; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float time) final;
    bool isDone() const override { return true; }

    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() = default;
    virtual void execute() = 0;

private:
    bool _executed = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void execute() override;
};

// Sets the position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;

protected:
    explicit Place(const Vec2& position) : _position(position) {}
    void execute() override;
    Vec2 _position;
};

// Takes the node out of its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;

protected:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
    void execute() override;
    bool _cleanup;
};

// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    // Calls a member function of `object`, which must outlive the action.
    template <class T> static CallFunc* create(T* object, void (T::*method)())
    {
        return create([object, method]() { (object->*method)(); });
    }
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

protected:
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    void execute() override;
    std::function<void()> _function;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    template <class T> static CallFuncN* create(T* object, void (T::*method)(Node*))
    {
        return create([object, method](Node* node) { (object->*method)(node); });
    }
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    explicit CallFuncN(std::function<void(Node*)> function) : _function(std::move(function)) {}
    void execute() override;
    std::function<void(Node*)> _function;
};

} // namespace engine
