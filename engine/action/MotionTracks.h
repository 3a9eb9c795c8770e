#pragma once

#include <cstdint>
#include <vector>

#include "base/Vec2.h"

namespace engine {

class Action;
class Node;
class Sequence;

// The action manager's fast lane for the most common running actions: a sequence of plain moves and
// delays (exactly MoveBy, MoveTo and DelayTime), run once or repeated forever. After its first step
// such an action is copied into a flat record here, and from then on the manager steps the record
// instead of the objects: the same decisions with the same arithmetic, on data laid out one record
// after another, so a frame of many of them is one short loop.
//
// The objects stay the action as far as everyone else is concerned. Reading their running state
// (elapsed time, done) first writes the record back into them; driving them directly (start, stop,
// step, update, a new duration or target) writes it back and takes them off the track for good, and
// the manager steps the objects again. A part starting or ending sets its target at once, as the
// objects would.
class MotionTracks {
public:
    MotionTracks() = default;
    // The owner removes every track first, while the objects are alive.
    virtual ~MotionTracks();
    MotionTracks(const MotionTracks&) = delete;
    MotionTracks& operator=(const MotionTracks&) = delete;

    // Whether the action has a shape a track can run on that node (a fixed property of both).
    // Sequences of more than 255 parts are left to the objects.
    static bool fits(const Action& action, const Node& node);
    // Takes over the action's running state. False, with nothing changed, when its objects are not
    // in a state a track can continue (shared with another running action, or stopped meanwhile).
    bool add(Action* root, Node* node, bool paused);
    // Whether this store runs the action.
    bool holds(const Action* root) const;
    // Steps one track by the frame's delta; true when it has ended (only a plain sequence ends).
    bool step(const Action* root, float dt);
    // Steps every live, running track in the order they were added. The roots of those that ended
    // are appended to `finished`; they stay here until removed.
    void stepAll(float dt, std::vector<Action*>& finished);
    void setPaused(const Action* root, bool paused);
    // Writes the state back into the objects and lets them go.
    void remove(const Action* root);
    // Drops the space of removed tracks once they are many (never while tracks are being stepped).
    void compactIfSparse();

protected:
    // An action's objects were driven from outside and left their track; the owner steps them again.
    virtual void trackLeft() = 0;

private:
    friend class Action;
    enum class PartKind : uint8_t { MoveBy, MoveTo, Delay };
    struct Part {
        float start, end;    // from the start of the sequence
        float inverseLength; // 0 for an empty part
        // The first time on the sequence's (advanced) clock at which a frame no longer simply
        // carries this part along: the part or the sequence ends.
        float limit;
        Vec2 value; // the offset of a MoveBy, the end of a MoveTo
        PartKind kind;
    };
    enum Flags : uint8_t {
        kLive = 1,
        kPaused = 2,
        kRepeats = 4,
        // The sequence's own state.
        kPartRunning = 8, // the part at `next` has started
        kAdvanced = 16,   // the clock has been advanced
        kPartsDone = 32,
    };
    // One cache line: everything the common frame reads and writes, then the rest of the sequence's
    // state. The running part's data is copied in when it starts.
    struct alignas(64) Track {
        Node* node;
        float elapsed;
        float duration;
        float inverseDuration;
        float limit;
        float partStart;
        float partInverseLength;
        Vec2 value;
        Vec2 start;    // the running move's start
        Vec2 previous; // and the position it gave the node last
        uint32_t firstPart;
        uint8_t partCount;
        uint8_t next;
        uint8_t flags;
        PartKind kind;

        bool has(uint8_t flag) const { return (flags & flag) != 0; }
        void set(uint8_t flag, bool on) { flags = static_cast<uint8_t>(on ? flags | flag : flags & ~flag); }
    };
    struct Objects {
        Action* root;
        Sequence* sequence;
    };

    // Called through the objects' own methods.
    void sync(unsigned index) const;
    void leave(unsigned index);

    static float limitOf(const Part& part, float duration, float inverseDuration);
    static bool stepShort(Track& track, float dt);
    void stepFull(Track& track, unsigned index, float dt);
    void advanceClock(Track& track, unsigned index, float dt);
    void updateSequence(Track& track, unsigned index, float t);
    void startPart(Track& track, unsigned index, const Part& part);
    static void copyPart(Track& track, const Part& part);
    static void applyPart(Track& track, float progress);
    static bool ended(const Track& track);
    // Points the objects of the track at `index` to it.
    void link(unsigned index) const;
    void unlink(unsigned index) const;
    void removeAt(unsigned index);

    std::vector<Track> _tracks;
    std::vector<Objects> _objects;
    std::vector<Part> _parts;
    std::vector<Part> _spareParts;
    size_t _removed = 0;
};

} // namespace engine
