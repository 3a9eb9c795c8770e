// Cost of animating a crowd: 100 armatures of 20 bones each, every bone keyed, stepped per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureData.h"
#include "base/AutoreleasePool.h"

using namespace engine;

namespace {

// Builds one skeleton with a single looping movement of 60 frames, one second at the frame rate
// set here. The benchmark passes this same object to every armature it creates.
std::shared_ptr<ArmatureData> makeCrowdMember(int bones)
{
    auto data = std::make_shared<ArmatureData>();
    data->name = "CrowdMember";
    data->frameRate = 60.f;
    for (int i = 0; i < bones; ++i) {
        BoneData bone;
        bone.name = "bone" + std::to_string(i);
        // Bones 5 and 6 both get parent 2; a parent's index is lower than its child's, so parents
        // come first in the list.
        bone.parentIndex = i == 0 ? -1 : (i - 1) / 2; // a binary tree, four levels deep
        bone.x = 10.f;
        bone.z = i;
        bone.displays.push_back(DisplayData{"crowd_" + std::to_string(i) + ".png", Vec2()});
        data->bones.push_back(bone);
    }
    MovementData walk;
    walk.name = "Ani_walk";
    walk.duration = 60;
    walk.loop = true;
    for (int i = 0; i < bones; ++i) {
        BoneTimeline timeline;
        timeline.boneIndex = i;
        // The inclusive bound gives keys at 0, 15, 30, 45 and 60. Rotation alternates -20, 20,
        // -20, 20, -20 and so ends where it began, while x runs from 0 to 6 and scaleX from 1 to
        // 1.3.
        for (int frame = 0; frame <= 60; frame += 15) {
            BoneKeyFrame key;
            key.frame = frame;
            key.rotation = static_cast<float>((frame / 15) % 2 ? 20 : -20);
            key.x = static_cast<float>(frame) * 0.1f;
            key.scaleX = 1.f + static_cast<float>(frame) * 0.005f;
            key.opacity = 200.f;
            timeline.keys.push_back(key);
        }
        walk.timelines.push_back(timeline);
    }
    walk.events.push_back(FrameEventData{30, "step", 0});
    data->movements.push_back(walk);
    return data;
}

void BM_UpdateArmatures(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int bones = static_cast<int>(state.range(1));
    auto data = makeCrowdMember(bones);
    std::vector<Armature*> crowd;
    for (int i = 0; i < count; ++i) {
        Armature* armature = Armature::createWithData(data);
        // This reference keeps the armature alive once the pool is cleared below; the release
        // after the timed loop balances it.
        armature->retain();
        armature->getAnimation()->setFrameEventCallFunc([](Bone*, const std::string&, int, int) {});
        armature->getAnimation()->play("Ani_walk");
        armature->update(static_cast<float>(i) / 60.f); // out of step with each other
        crowd.push_back(armature);
    }
    AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        for (Armature* armature : crowd) armature->update(1.f / 60.f);
        benchmark::ClobberMemory();
    }
    // Counts bones, not armatures: 100 armatures of 20 bones make 2000 items per iteration.
    state.SetItemsProcessed(state.iterations() * count * bones);
    for (Armature* armature : crowd) armature->release();
}

} // namespace

BENCHMARK(BM_UpdateArmatures)->Args({100, 20})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
