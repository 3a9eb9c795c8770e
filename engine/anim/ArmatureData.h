#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Vec2.h"

namespace engine {

// Read-only records of one armature as its export file describes it. Armatures share them through a
// shared pointer, so forgetting the file never pulls data from under a live armature.

struct DisplayData {
    std::string frameName; // sprite-frame name
    Vec2 offset;           // in bone space
};

struct BoneData {
    std::string name;
    int parentIndex = -1; // index of an earlier bone, or -1 for a root
    float x = 0.f, y = 0.f;
    float rotation = 0.f; // degrees clockwise
    float scaleX = 1.f, scaleY = 1.f;
    int z = 0;
    int displayIndex = 0; // shown at creation; -1 shows none
    std::vector<DisplayData> displays;
};

// Offsets from the rest pose; `display` < -1 means "this key leaves the shown display alone".
struct BoneKeyFrame {
    static constexpr int KEEP_DISPLAY = -2;
    int frame = 0;
    float x = 0.f, y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    float opacity = 255.f;
    int display = KEEP_DISPLAY;
    bool tween = true;
};

struct BoneTimeline {
    int boneIndex = 0;
    std::vector<BoneKeyFrame> keys; // ascending frames, at least one
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    int boneIndex = 0;
};

struct MovementData {
    std::string name;
    int duration = 1; // frames
    bool loop = false;
    int durationTo = 0; // blend frames
    std::vector<BoneTimeline> timelines;
    std::vector<FrameEventData> events; // ascending frames
};

struct ArmatureData {
    std::string name;
    std::string sourceFile; // the export file that registered it
    float frameRate = 60.f;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    int boneIndex(const std::string& boneName) const;
    int movementIndex(const std::string& movementName) const;
};

// What an export file holds once read.
struct ArmatureFileData {
    float frameRate = 60.f;
    std::vector<std::string> sheets;
    std::vector<std::shared_ptr<ArmatureData>> armatures;
};

} // namespace engine
