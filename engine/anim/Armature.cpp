/*
 * Builds a skeleton of bones from shared armature data and drives it each frame. The factories run
 * initWithData, which creates the bones, the animation and the rest-pose box. After that, update
 * hands the time step to the animation, which sets bone values and calls updateBoneTransforms.
 * visit draws the bones from the armature's origin, and the box methods read the same bone places.
 */
#include "anim/Armature.h"

#include <algorithm>

#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "anim/Bone.h"
#include "base/Log.h"

namespace engine {

Armature* Armature::create(const std::string& name)
{
    auto data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        ENGINE_LOG_ERROR("Armature::create: no registered armature named '%s'", name.c_str());
        return nullptr;
    }
    return createWithData(std::move(data));
}

Armature* Armature::createWithData(std::shared_ptr<const ArmatureData> data)
{
    Armature* armature = new (std::nothrow) Armature();
    if (armature && armature->initWithData(std::move(data))) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

Armature::~Armature()
{
    safeRelease(_animation);
}

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data)
{
    if (!Node::init() || !data || data->bones.empty()) return false;
    _data = std::move(data);
    setName(_data->name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const BoneData& boneData : _data->bones) {
        Bone* bone = Bone::create(this, boneData);
        if (!bone) return false;
        // Parents come earlier in the data, so _bones already holds the parent here. Whatever its
        // parent bone, each bone becomes a direct child of the armature, so z order runs across
        // the whole skeleton.
        if (boneData.parentIndex >= 0) bone->setParentBone(_bones[boneData.parentIndex]);
        addChild(bone, boneData.z);
        _bones.push_back(bone);
    }
    _animation = new (std::nothrow) ArmatureAnimation(this);
    if (!_animation) return false;
    updateBoneTransforms();

    // The content box is the rest pose's; the anchor point sits on the armature's origin.
    const Rect box = boneSpaceBox();
    setContentSize(box.size);
    // With a box from (-20, -10) sized 80 by 40 the anchor is (0.25, 0.25), 20 and 10 points in,
    // which is where the origin lies. An empty side gives 0 instead of a division by zero.
    setAnchorPoint(Vec2(box.size.width > 0.f ? -box.origin.x / box.size.width : 0.f,
                        box.size.height > 0.f ? -box.origin.y / box.size.height : 0.f));
    return true;
}

Bone* Armature::getBone(const std::string& name) const
{
    const int index = _data->boneIndex(name);
    return index >= 0 ? _bones[index] : nullptr;
}

void Armature::update(float dt)
{
    _animation->update(dt);
}

void Armature::updateBoneTransforms()
{
    for (Bone* bone : _bones) bone->updateArmatureTransform();
}

Rect Armature::boneSpaceBox() const
{
    bool any = false;
    Rect box;
    for (Bone* bone : _bones) {
        if (!bone->getDisplayRenderNode()) continue;
        const Rect r = bone->getDisplayBox();
        // The first box is taken as it is, so the default Rect is not merged in as if it were a
        // picture.
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return box;
}

Rect Armature::getBoundingBox() const
{
    Rect box = boneSpaceBox();
    // Bone space starts at the anchor point, node space at the content box's corner, so the box is
    // shifted before the node's transform applies.
    box.origin += _anchorPointInPoints;
    return getNodeToParentTransform().apply(box);
}

void Armature::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void Armature::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    // Returns before _transformUpdated is cleared, so a move made while hidden is still picked up
    // on the next visible visit.
    if (!_visible) return;
    uint32_t flags = parentFlags;
    if (_transformUpdated || _transformDirty) flags |= VISIT_TRANSFORM_DIRTY;
    if (flags & VISIT_TRANSFORM_DIRTY)
        _modelViewTransform = parentTransform.after(getNodeToParentTransform());
    _transformUpdated = false;
    // Bones are placed from the armature's origin, which the anchor point marks.
    const AffineTransform boneSpace = _modelViewTransform.after(
        AffineTransform::translation(_anchorPointInPoints.x, _anchorPointInPoints.y));

    sortAllChildren();
    for (Node* child : _children) {
        // Other children, such as nodes attached to the armature or another armature's bones, are
        // placed in plain node space.
        if (dynamic_cast<Bone*>(child) && static_cast<Bone*>(child)->getArmature() == this)
            child->visit(renderer, boneSpace, flags);
        else
            child->visit(renderer, _modelViewTransform, flags);
    }
}

} // namespace engine
