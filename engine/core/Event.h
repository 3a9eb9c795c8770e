#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

// Base of everything the event dispatcher delivers. A listener may stop the event so that
// listeners after it in priority order do not see it.
class Event : public Ref {
public:
    enum class Type { Touch, Keyboard, Acceleration };

    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called, null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine
