#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/ArmatureData.h"
#include "scene/Node.h"

namespace engine {

class ArmatureAnimation;
class Bone;

// A skeletal animation on screen: the bones of a registered armature, drawn in their z order, and the
// animation that moves them. The node's origin is the armature's origin; its content size is the box
// around the rest pose's pictures and its anchor point sits on the origin.
class Armature : public Node {
public:
    // The armature `name` of a registered export file, or null (logged) when there is none.
    static Armature* create(const std::string& name);
    static Armature* createWithData(std::shared_ptr<const ArmatureData> data);

    ArmatureAnimation* getAnimation() const { return _animation; }
    // The bone named `name`, or null.
    Bone* getBone(const std::string& name) const;
    const std::vector<Bone*>& getBones() const { return _bones; }
    const ArmatureData& getArmatureData() const { return *_data; }

    // Advances the animation; scheduled every frame while the armature is on a running scene.
    void update(float dt) override;
    // Recomputes every bone's place from its rest pose, key-frame values and offsets.
    void updateBoneTransforms();

    // The box around the pictures as they stand now, in the parent's space.
    Rect getBoundingBox() const override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    Armature() = default;
    ~Armature() override;
    bool initWithData(std::shared_ptr<const ArmatureData> data);

private:
    Rect boneSpaceBox() const;

    std::shared_ptr<const ArmatureData> _data;
    std::vector<Bone*> _bones; // in data order (parents first); children of this node
    ArmatureAnimation* _animation = nullptr;
};

} // namespace engine
