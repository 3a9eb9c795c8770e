#include "action/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "action/Action.h"
#include "action/ActionRecord.h"
#include "action/IntervalActions.h"
#include "base/ChunkPool.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

namespace {

struct Slot {
    Action* action = nullptr;
    // The action's running state, which a frame steps without reading the action object.
    ActionRecord* record = nullptr;
    // The update pass during which the action was added; it is not stepped in that pass.
    unsigned addedInPass = 0;
    // The first step of an action has a delta of 0: its clock starts in that frame.
    bool stepped = false;
    // The record is the inner action's of a RepeatForever.
    bool repeats = false;
};

// The actions of one node, in the order they were added. The first lies in the list itself: most
// nodes run one action at a time, and a frame then reads the entry and nothing else of the manager.
class SlotList {
public:
    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    Slot& operator[](size_t i) { return i == 0 ? _first : _more[i - 1]; }
    const Slot& operator[](size_t i) const { return i == 0 ? _first : _more[i - 1]; }
    void push_back(const Slot& slot)
    {
        if (_count == 0)
            _first = slot;
        else
            _more.push_back(slot);
        ++_count;
    }
    void clear()
    {
        _count = 0;
        _more.clear();
    }
    // Drops the emptied slots, keeping the order of the others.
    void compact()
    {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < _count; ++i) {
            if ((*this)[i].action) (*this)[kept++] = (*this)[i];
        }
        _count = kept;
        _more.resize(kept > 0 ? kept - 1 : 0);
    }

private:
    Slot _first;
    uint32_t _count = 0;
    std::vector<Slot> _more;
};

// Everything running on one node. The entry retains its node, so a node cannot die while its
// actions run.
struct Entry {
    Node* target = nullptr;
    SlotList slots;
    bool paused = false;
    bool dirty = false; // has emptied slots to compact
};

// Entries between two stages of asking the memory for what a frame step reads.
constexpr size_t kAhead = 4;

} // namespace

struct ActionManager::Impl {
    std::unordered_map<const Node*, Entry*> byTarget;
    // Stepped in the order targets got their first action.
    std::vector<Entry*> entries;
    std::vector<Entry*> dirty;
    // Entries lie side by side in the order nodes got their first action, the order a frame steps.
    ChunkPool<Entry, 256> pool;
    unsigned pass = 1;
    bool updating = false;
    // Entries emptied since the list was last swept (swept at the start of the next pass).
    size_t deadEntries = 0;
    // The action being stepped: if it is removed meanwhile, its release waits for the step to end.
    Action* stepping = nullptr;
    bool steppingRemoved = false;

    Entry* find(const Node* target) const
    {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void markDirty(Entry* entry)
    {
        if (entry->dirty) return;
        entry->dirty = true;
        dirty.push_back(entry);
    }

    // Takes the action out of its slot. Outside a pass the slot list is compacted at once.
    void clearSlot(Entry* entry, size_t index)
    {
        Action* action = entry->slots[index].action;
        entry->slots[index].action = nullptr;
        markDirty(entry);
        action->stop();
        if (action == stepping)
            steppingRemoved = true;
        else
            action->release();
    }

    // Drops emptied slots and entries left with no actions; releasing may free nodes and actions.
    void compact()
    {
        std::vector<Node*> released;
        for (size_t i = 0; i < dirty.size(); ++i) {
            Entry* entry = dirty[i];
            entry->dirty = false;
            entry->slots.compact();
            if (entry->slots.empty()) {
                byTarget.erase(entry->target);
                released.push_back(entry->target);
                entry->target = nullptr;
                ++deadEntries;
            }
        }
        dirty.clear();
        // Sweeping the list is linear; doing it once a frame keeps removing many nodes linear too.
        if (!updating && deadEntries > entries.size() / 2) sweep();
        for (Node* node : released) node->release();
    }

    void sweep()
    {
        deadEntries = 0;
        auto gone = [this](Entry* entry) {
            if (entry->target) return false;
            pool.release(entry);
            return true;
        };
        entries.erase(std::remove_if(entries.begin(), entries.end(), gone), entries.end());
    }

    void settle()
    {
        if (!updating && !dirty.empty()) compact();
    }

    // Index loops: actions may add targets and actions (appended, skipped by their pass stamp) and
    // remove any of them (slots are emptied now and compacted after the pass).
    void stepSlots(float dt)
    {
        for (size_t e = 0; e < entries.size(); ++e) {
            // Entries, records and nodes lie apart in memory: each is asked for a few entries before
            // it is needed, the second stage reading what the first asked for. (In the loop itself:
            // the compiler drops prefetches from a helper it finds has no effect.)
            const size_t count = entries.size();
            if (e + 3 * kAhead < count) __builtin_prefetch(entries[e + 3 * kAhead]);
            if (e + kAhead < count) {
                const Entry* ahead = entries[e + kAhead];
                if (!ahead->slots.empty()) {
                    const Slot& first = ahead->slots[0];
                    __builtin_prefetch(first.record ? static_cast<const void*>(first.record) : first.action,
                                       1);
                }
                __builtin_prefetch(ahead->target, 1);
            }
            Entry* entry = entries[e];
            if (entry->paused || !entry->target) continue;
            for (size_t i = 0; i < entry->slots.size(); ++i) {
                Slot& slot = entry->slots[i];
                Action* action = slot.action;
                if (!action || slot.addedInPass == pass) continue;
                const float stepDt = slot.stepped ? dt : 0.f;
                slot.stepped = true;
                ActionRecord* const record = slot.record;
                stepping = action;
                bool done;
                if (record) {
                    done = stepRecord(*record, entry->target, slot.repeats, stepDt);
                } else {
                    action->step(stepDt);
                    done = action->isDone();
                }
                // The slot list may have grown (reallocated) during the step.
                if (done && entry->slots[i].action == action) clearSlot(entry, i);
                stepping = nullptr;
                if (steppingRemoved) {
                    steppingRemoved = false;
                    action->release();
                }
                if (entry->paused) break;
            }
        }
    }
};

ActionManager::ActionManager() : _impl(new Impl())
{
    _impl->entries.reserve(64);
    _impl->dirty.reserve(64);
}

ActionManager::~ActionManager()
{
    removeAllActions();
    delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    ENGINE_ASSERT(action != nullptr, "addAction: action is null");
    ENGINE_ASSERT(target != nullptr, "addAction: target is null");
    if (!action || !target) return;
    // One action object runs on one node at a time; restarting it here would corrupt the other run.
    if (Entry* other = _impl->find(action->getOriginalTarget())) {
        for (size_t i = 0; i < other->slots.size(); ++i) {
            if (other->slots[i].action == action) {
                ENGINE_LOG_ERROR("addAction: the action is already running on a node; run a clone instead");
                return;
            }
        }
    }

    Entry* entry = _impl->find(target);
    if (!entry) {
        entry = _impl->pool.acquire();
        entry->target = target;
        entry->paused = paused;
        entry->slots.clear();
        target->retain();
        _impl->byTarget.emplace(target, entry);
        _impl->entries.push_back(entry);
    }
    action->retain();
    ActionRecord* const repeated = RepeatForever::repeatedRecord(action);
    entry->slots.push_back(
        Slot{action, repeated ? repeated : action->record(), _impl->pass, false, repeated != nullptr});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    Entry* entry = _impl->find(action->getOriginalTarget());
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action) {
            _impl->clearSlot(entry, i);
            break;
        }
    }
    _impl->settle();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    ENGINE_ASSERT(tag != Action::INVALID_TAG, "removeActionByTag: invalid tag");
    Entry* entry = _impl->find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        const Action* action = entry->slots[i].action;
        if (action && action->getTag() == tag) {
            _impl->clearSlot(entry, i);
            break;
        }
    }
    _impl->settle();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    ENGINE_ASSERT(tag != Action::INVALID_TAG, "removeAllActionsByTag: invalid tag");
    Entry* entry = _impl->find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        const Action* action = entry->slots[i].action;
        if (action && action->getTag() == tag) _impl->clearSlot(entry, i);
    }
    _impl->settle();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Entry* entry = _impl->find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action) _impl->clearSlot(entry, i);
    }
    _impl->settle();
}

void ActionManager::removeAllActions()
{
    // Index loop: stopping an action may add or remove entries.
    for (size_t e = 0; e < _impl->entries.size(); ++e) {
        Entry* entry = _impl->entries[e];
        if (!entry->target) continue;
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            if (entry->slots[i].action) _impl->clearSlot(entry, i);
        }
    }
    _impl->settle();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    const Entry* entry = _impl->find(target);
    if (!entry) return nullptr;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        const Slot& slot = entry->slots[i];
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const Entry* entry = _impl->find(target);
    if (!entry) return 0;
    size_t count = 0;
    for (size_t i = 0; i < entry->slots.size(); ++i) count += entry->slots[i].action ? 1 : 0;
    return count;
}

void ActionManager::pauseTarget(Node* target)
{
    setTargetPaused(target, true);
}

void ActionManager::resumeTarget(Node* target)
{
    setTargetPaused(target, false);
}

void ActionManager::setTargetPaused(Node* target, bool paused)
{
    Entry* entry = _impl->find(target);
    if (!entry) return;
    entry->paused = paused;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const Entry* entry = _impl->find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt)
{
    Impl& m = *_impl;
    if (m.updating) return;
    if (m.deadEntries > 0) m.sweep();
    ++m.pass;
    m.updating = true;
    m.stepSlots(dt);
    m.updating = false;
    if (!m.dirty.empty()) m.compact();
}

} // namespace engine
