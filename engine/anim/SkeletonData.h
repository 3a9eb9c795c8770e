#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Color.h"

namespace engine {

// Read-only records of a skeleton file (the subset we read of the public skeleton format).
// Rotations are degrees counter-clockwise, as that format writes them; times are seconds.

struct SkeletonBoneData {
    std::string name;
    int parentIndex = -1;
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
};

struct SkeletonSlotData {
    std::string name;
    int boneIndex = 0;
    std::string attachment; // shown at setup; empty: none
    Color4B color = Color4B::WHITE;
};

struct RegionAttachmentData {
    std::string name;
    std::string region; // atlas region name
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    float width = -1.f, height = -1.f; // < 0: the region's original size
};

struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

// One key of a rotate, translate or scale timeline (rotate uses `x` as the angle).
struct SkeletonKey {
    float time = 0.f;
    float x = 0.f, y = 0.f;
    bool stepped = false;
};

struct SkeletonBoneTimeline {
    int boneIndex = 0;
    std::vector<SkeletonKey> rotate, translate, scale;
};

struct SkeletonAttachmentKey {
    float time = 0.f;
    std::string attachment; // empty hides
};

struct SkeletonSlotTimeline {
    int slotIndex = 0;
    std::vector<SkeletonAttachmentKey> keys;
};

struct SkeletonEventKey {
    float time = 0.f;
    SkeletonEventData event;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.f; // the time of the last key
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
    std::vector<SkeletonEventKey> events; // ascending times
};

struct SkeletonData {
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    // Default skin: per slot, attachment name -> region attachment.
    std::vector<std::map<std::string, RegionAttachmentData>> attachments;
    std::map<std::string, SkeletonEventData> events;
    std::vector<SkeletonAnimationData> animations;

    int boneIndex(const std::string& name) const;
    int slotIndex(const std::string& name) const;
    const SkeletonAnimationData* findAnimation(const std::string& name) const;
};

} // namespace engine
