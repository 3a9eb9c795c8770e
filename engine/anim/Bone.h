#pragma once

#include <string>
#include <vector>

#include "anim/ArmatureData.h"
#include "scene/Node.h"

namespace engine {

class Armature;

// One bone of an armature: a node holding the bone's display list, one picture shown at a time.
// The bone's place comes from its rest pose, the running movement's key frames and, on top of them,
// the node's own position, rotation and scale, which code uses as bone-local offsets (eyes that
// follow a finger move their bones this way).
class Bone : public Node {
public:
    // The movement's contribution, relative to the rest pose.
    struct Tween {
        float x = 0.f, y = 0.f;
        float rotation = 0.f;
        float scaleX = 1.f, scaleY = 1.f;
        float opacity = 255.f;
    };

    static Bone* create(Armature* armature, const BoneData& data);

    // Shows display `index` of the list (-1 shows none). An index out of range logs and changes
    // nothing; `force` redoes the switch even when the index is already shown.
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& frameName, bool force);
    int getDisplayIndex() const { return _displayIndex; }
    size_t getDisplayCount() const { return _displays.size(); }
    // The picture shown now, or null.
    Node* getDisplayRenderNode() const;
    const std::string& getDisplayFrameName() const;

    Armature* getArmature() const { return _armature; }
    Bone* getParentBone() const { return _parentBone; }
    void setParentBone(Bone* parent) { _parentBone = parent; }
    const BoneData& getBoneData() const { return _data; }

    void setTween(const Tween& tween) { _tween = tween; }
    const Tween& getTween() const { return _tween; }

    // Recomputes the bone's transform in armature space; parents must be updated first.
    void updateArmatureTransform();
    const AffineTransform& getArmatureTransform() const { return _armatureTransform; }
    // The shown picture's box in armature space, or an empty rectangle at the bone's origin.
    Rect getDisplayBox() const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    Bone() = default;
    bool initWithData(Armature* armature, const BoneData& data);

private:
    Armature* _armature = nullptr; // the armature owns the bone
    Bone* _parentBone = nullptr;
    BoneData _data;
    std::vector<Node*> _displays; // children of the bone, null where a frame was missing
    int _displayIndex = -1;
    Tween _tween;
    AffineTransform _armatureTransform;
};

} // namespace engine
