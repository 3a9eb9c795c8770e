/*
 * Turns the JSON text of an animation export into armature records in one top-down pass: frame
 * rate and sheets first, then each armature with its bones and finally its movements. The order
 * matters, because parents are looked up among the bones appended so far, and key frames and
 * events turn bone names into indices of the finished bone list. Records are filled locally and
 * appended to their owner only after their checks pass. The first error ends the read: false
 * travels up through the callers, and the message carries the location text that grew on the way
 * down.
 */
#include "anim/ArmatureFileReader.h"

#include "base/ReadGuard.h"

#include <algorithm>

#include "anim/JsonFields.h"

namespace engine {

namespace {

using Value = rapidjson::Value;

// Makes the later json["key"] lookups valid, since RapidJSON asserts when operator[] misses a
// member. The value must be an object, because FindMember asserts on other types, so callers test
// IsObject() first.
bool hasMember(const Value& object, const char* key)
{
    return object.FindMember(key) != object.MemberEnd();
}

// An empty string counts as missing, since bones and movements are found by name. `where`
// describes the enclosing record, as the record being read has no name to report yet.
bool readName(const Value& object, std::string& out, std::string& error, const std::string& where)
{
    auto it = object.FindMember("name");
    if (it == object.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0) {
        error = where + ": missing 'name'";
        return false;
    }
    out = it->value.GetString();
    return true;
}

// Looks up both the bone's own name and its parent's before appending the bone, so boneIndex sees
// only the bones before it. A bone that names itself or a later bone as its parent is therefore
// refused. This keeps parentIndex below the bone's own index: there can be no cycles, and a walk
// in list order meets parents first, as Bone::updateArmatureTransform requires.
bool readBone(const Value& json, ArmatureData& armature, std::string& error, const std::string& where)
{
    if (!json.IsObject()) {
        error = where + ": a bone must be an object";
        return false;
    }
    BoneData bone;
    if (!readName(json, bone.name, error, where)) return false;
    const std::string here = where + " bone '" + bone.name + "'";
    if (armature.boneIndex(bone.name) >= 0) {
        error = here + ": duplicate bone name";
        return false;
    }
    auto parent = json.FindMember("parent");
    if (parent != json.MemberEnd()) {
        if (!parent->value.IsString()) {
            error = here + ": 'parent' must be a string";
            return false;
        }
        const std::string parentName = parent->value.GetString();
        // An empty parent name is treated like an absent one: parentIndex keeps its default.
        if (!parentName.empty()) {
            bone.parentIndex = armature.boneIndex(parentName);
            if (bone.parentIndex < 0) {
                error = here + ": parent '" + parentName + "' is not an earlier bone";
                return false;
            }
        }
    }
    // Absent fields keep the BoneData defaults. The || chain stops at the first bad field, so
    // `error` names that one and is not overwritten by a later one.
    if (!JsonFields::readFloats(json,
                                {{"x", &bone.x},
                                 {"y", &bone.y},
                                 {"rotation", &bone.rotation},
                                 {"scaleX", &bone.scaleX},
                                 {"scaleY", &bone.scaleY}},
                                error, here) ||
        !JsonFields::readInt(json, "z", bone.z, error, here) ||
        !JsonFields::readInt(json, "display", bone.displayIndex, error, here))
        return false;

    auto displays = json.FindMember("displays");
    if (displays != json.MemberEnd()) {
        if (!displays->value.IsArray()) {
            error = here + ": 'displays' must be an array";
            return false;
        }
        for (const auto& d : displays->value.GetArray()) {
            DisplayData display;
            if (!d.IsObject()) {
                error = here + ": a display must be an object";
                return false;
            }
            if (!readName(d, display.frameName, error, here + " display")) return false;
            if (!JsonFields::readFloats(d, {{"x", &display.offset.x}, {"y", &display.offset.y}}, error,
                                        here + " display"))
                return false;
            bone.displays.push_back(std::move(display));
        }
    }
    const int displayCount = static_cast<int>(bone.displays.size());
    // With two displays, -1, 0 and 1 pass and 2 fails; -1 means that no picture is shown. A bone
    // without displays passes with an index of -1 or more, because Bone::initWithData replaces it
    // with -1.
    if (bone.displayIndex < -1 || (displayCount > 0 && bone.displayIndex >= displayCount)) {
        error = here + ": display index " + std::to_string(bone.displayIndex) + " is out of range";
        return false;
    }
    armature.bones.push_back(std::move(bone));
    return true;
}

// Needs movement.duration and the bone's display list filled in beforehand, as the frame number
// and the display index are checked against them.
bool readKeyFrame(const Value& json, const MovementData& movement, const BoneData& bone, BoneKeyFrame& key,
                  std::string& error, const std::string& where)
{
    if (!json.IsObject() || !hasMember(json, "frame") || !json["frame"].IsInt()) {
        error = where + ": a key frame needs an integer 'frame'";
        return false;
    }
    key.frame = json["frame"].GetInt();
    const std::string here = where + " frame " + std::to_string(key.frame);
    // Both ends are allowed: with a duration of 30, frames 0 and 30 pass and 31 fails.
    if (key.frame < 0 || key.frame > movement.duration) {
        error = here + ": outside 0.." + std::to_string(movement.duration);
        return false;
    }
    if (!JsonFields::readFloats(json,
                                {{"x", &key.x},
                                 {"y", &key.y},
                                 {"rotation", &key.rotation},
                                 {"scaleX", &key.scaleX},
                                 {"scaleY", &key.scaleY},
                                 {"opacity", &key.opacity}},
                                error, here))
        return false;
    // An opacity out of range is corrected, not refused: 300 becomes 255 and -5 becomes 0. Bone
    // rounds its tween's opacity into a uint8_t, which holds just this range.
    key.opacity = std::clamp(key.opacity, 0.f, 255.f);
    // The range check applies only to an index the file gives; otherwise the key keeps its
    // default. It is stricter than the one in readBone: for a bone without displays, only -1
    // passes.
    if (hasMember(json, "display")) {
        if (!JsonFields::readInt(json, "display", key.display, error, here)) return false;
        if (key.display < -1 || key.display >= static_cast<int>(bone.displays.size())) {
            error = here + ": display index " + std::to_string(key.display) + " is out of range";
            return false;
        }
    }
    return JsonFields::readFlag(json, "tween", key.tween, error, here);
}

// Runs after all bones of the armature are read, because timelines and events store bone indices.
// Reordering or removing bones afterwards would make those indices point at the wrong bone.
bool readMovement(const Value& json, ArmatureData& armature, std::string& error, const std::string& where)
{
    if (!json.IsObject()) {
        error = where + ": a movement must be an object";
        return false;
    }
    MovementData movement;
    if (!readName(json, movement.name, error, where + " movement")) return false;
    const std::string here = where + " movement '" + movement.name + "'";
    if (armature.movementIndex(movement.name) >= 0) {
        error = here + ": duplicate movement name";
        return false;
    }
    // A duration of zero is refused as well, so a stored movement spans at least one frame. It is
    // read before the timelines and events, whose frames are checked against it.
    if (!hasMember(json, "duration") || !json["duration"].IsInt() || json["duration"].GetInt() <= 0) {
        error = here + ": 'duration' must be a positive integer";
        return false;
    }
    movement.duration = json["duration"].GetInt();
    if (!JsonFields::readInt(json, "durationTo", movement.durationTo, error, here)) return false;
    // A negative durationTo is raised to 0 and does not fail the file.
    movement.durationTo = std::max(0, movement.durationTo);
    if (!JsonFields::readFlag(json, "loop", movement.loop, error, here)) return false;

    auto bones = json.FindMember("bones");
    if (bones != json.MemberEnd()) {
        if (!bones->value.IsObject()) {
            error = here + ": 'bones' must be an object of key-frame lists";
            return false;
        }
        for (const auto& entry : bones->value.GetObject()) {
            const std::string boneName = entry.name.GetString();
            const std::string boneWhere = here + " bone '" + boneName + "'";
            BoneTimeline timeline;
            timeline.boneIndex = armature.boneIndex(boneName);
            if (timeline.boneIndex < 0) {
                error = boneWhere + ": no such bone";
                return false;
            }
            // An empty list is an error, so a stored timeline has at least one key; a bone that
            // does not move is simply left out of 'bones'.
            if (!entry.value.IsArray() || entry.value.Empty()) {
                error = boneWhere + ": key frames must be a non-empty array";
                return false;
            }
            for (const auto& k : entry.value.GetArray()) {
                BoneKeyFrame key;
                if (!readKeyFrame(k, movement, armature.bones[timeline.boneIndex], key, error, boneWhere))
                    return false;
                // Frames must rise strictly: 0, 5, 5 fails at the third key. Two neighbouring keys
                // thus lie at least one frame apart, so the distance between them is never zero.
                // The empty() test comes first because back() is undefined on an empty vector.
                if (!timeline.keys.empty() && key.frame <= timeline.keys.back().frame) {
                    error = boneWhere + ": key frames must have ascending frames";
                    return false;
                }
                timeline.keys.push_back(key);
            }
            movement.timelines.push_back(std::move(timeline));
        }
    }

    auto events = json.FindMember("events");
    if (events != json.MemberEnd()) {
        if (!events->value.IsArray()) {
            error = here + ": 'events' must be an array";
            return false;
        }
        for (const auto& e : events->value.GetArray()) {
            FrameEventData event;
            // The object test has to stay first, since the member lookups after it are valid only
            // on an object.
            if (!e.IsObject() || !hasMember(e, "frame") || !e["frame"].IsInt()) {
                error = here + ": a frame event needs an integer 'frame'";
                return false;
            }
            if (!readName(e, event.name, error, here + " frame event")) return false;
            event.frame = e["frame"].GetInt();
            if (event.frame < 0 || event.frame > movement.duration) {
                error = here + " frame event '" + event.name + "': frame outside 0.." +
                        std::to_string(movement.duration);
                return false;
            }
            auto bone = e.FindMember("bone");
            if (bone != e.MemberEnd()) {
                // A 'bone' that is not a string gives -1 and is reported like an unknown name.
                // When the member is absent, boneIndex keeps its default.
                event.boneIndex = bone->value.IsString() ? armature.boneIndex(bone->value.GetString()) : -1;
                if (event.boneIndex < 0) {
                    error = here + " frame event '" + event.name + "': no such bone";
                    return false;
                }
            }
            movement.events.push_back(std::move(event));
        }
        // Events may stand in the file in any order, unlike key frames, and are sorted here. The
        // stable sort keeps events of the same frame in file order: frames 8, 3, 3 become 3, 3, 8
        // with the two 3s as they were written.
        std::stable_sort(movement.events.begin(), movement.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    armature.movements.push_back(std::move(movement));
    return true;
}

// Copies the file's frame rate into the armature, so read() must have set file.frameRate before
// the first call. The armature joins the file only at the end, so one that fails halfway is
// dropped with its local pointer.
bool readArmature(const Value& json, ArmatureFileData& file, const std::string& fileName, std::string& error)
{
    if (!json.IsObject()) {
        error = "an armature must be an object";
        return false;
    }
    auto armature = std::make_shared<ArmatureData>();
    armature->sourceFile = fileName;
    armature->frameRate = file.frameRate;
    if (!readName(json, armature->name, error, "armature")) return false;
    const std::string here = "armature '" + armature->name + "'";
    auto bones = json.FindMember("bones");
    if (bones == json.MemberEnd() || !bones->value.IsArray() || bones->value.Empty()) {
        error = here + ": 'bones' must be a non-empty array";
        return false;
    }
    // The whole bone list is read before the first movement, wherever the two members stand in the
    // JSON.
    for (const auto& b : bones->value.GetArray())
        if (!readBone(b, *armature, error, here)) return false;
    auto movements = json.FindMember("movements");
    if (movements != json.MemberEnd()) {
        if (!movements->value.IsArray()) {
            error = here + ": 'movements' must be an array";
            return false;
        }
        for (const auto& m : movements->value.GetArray())
            if (!readMovement(m, *armature, error, here)) return false;
    }
    file.armatures.push_back(std::move(armature));
    return true;
}

} // namespace

// Linear search that returns the position in `bones`, the same number parentIndex and the
// timelines store, or -1 for an unknown name. While an armature is being read it covers only the
// bones appended so far.
int ArmatureData::boneIndex(const std::string& boneName) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

// Returns -1 when no movement has the name; readMovement relies on that to detect duplicates
// before it appends.
int ArmatureData::movementIndex(const std::string& movementName) const
{
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movementName) return static_cast<int>(i);
    return -1;
}

bool ArmatureFileReader::read(const std::string& text, const std::string& fileName, ArmatureFileData& out,
                              std::string& error)
{
    return readGuarded(error, [&]() -> bool {
        // Clears what an earlier call left, so that reusing `out` for a second file does not mix
        // the armatures of both.
        out = ArmatureFileData();
        error.clear();
        rapidjson::Document doc;
        if (!JsonFields::parseObject(text, doc, error)) return false;
        // An absent rate keeps the default. Writing the test as !(rate > 0) also refuses NaN, for
        // which comparisons are false; 1000 itself is still accepted.
        auto rate = doc.FindMember("frameRate");
        if (rate != doc.MemberEnd()) {
            // Frame numbers are seconds times the rate: a rate past any real export's would overflow them.
            if (!rate->value.IsNumber() || !(rate->value.GetFloat() > 0.f) ||
                rate->value.GetFloat() > 1000.f) {
                error = "'frameRate' must be a positive number up to 1000";
                return false;
            }
            out.frameRate = rate->value.GetFloat();
        }
        // The member is optional, and without it the sheet list stays empty. A single entry that
        // is not a string fails the whole file.
        auto sheets = doc.FindMember("sheets");
        if (sheets != doc.MemberEnd()) {
            if (!sheets->value.IsArray()) {
                error = "'sheets' must be an array of file names";
                return false;
            }
            for (const auto& s : sheets->value.GetArray()) {
                if (!s.IsString()) {
                    error = "'sheets' must be an array of file names";
                    return false;
                }
                out.sheets.emplace_back(s.GetString());
            }
        }
        auto armatures = doc.FindMember("armatures");
        if (armatures == doc.MemberEnd() || !armatures->value.IsArray() || armatures->value.Empty()) {
            error = "'armatures' must be a non-empty array";
            return false;
        }
        for (const auto& a : armatures->value.GetArray()) {
            if (!readArmature(a, out, fileName, error)) {
                // Armatures read before the broken one are already in `out`. If the third of three
                // fails, this drops the first two together with the rate and the sheets.
                out = ArmatureFileData();
                return false;
            }
        }
        return true;
    });
}

} // namespace engine
