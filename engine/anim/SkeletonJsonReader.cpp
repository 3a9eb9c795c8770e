/*
 * Parses the JSON text of a skeleton into SkeletonData, turning names into indices and stopping at
 * the first error with a message that says where it lies. Bones come first, then slots, skins,
 * events and animations, because each step looks names up in what earlier steps stored in the
 * shared output. The helpers return false on failure and leave the message in error; read() then
 * empties the output. The lookup methods of SkeletonData are defined here too, since the parsing
 * itself relies on them.
 */
#include "anim/SkeletonJsonReader.h"

#include "base/ReadGuard.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "anim/JsonFields.h"

namespace engine {

namespace {

using Value = rapidjson::Value;

// Leaves out untouched when an optional member is absent or null, so whatever the caller put there
// acts as the default. The event and attachment readers depend on this. A value of another type is
// an error even when the member is optional.
bool readString(const Value& object, const char* key, std::string& out, std::string& error,
                const std::string& where, bool required)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) {
        if (required) error = where + ": missing '" + key + "'";
        return !required;
    }
    if (!it->value.IsString()) {
        error = where + ": '" + key + "' must be a string";
        return false;
    }
    out = it->value.GetString();
    return true;
}

// Accepts six or eight hex digits, with six meaning opaque: "ff8000" gives (255, 128, 0, 255) and
// "ff800080" the same colour with alpha 128. On failure out is not changed.
bool parseColor(const std::string& hex, Color4B& out)
{
    if (hex.size() != 8 && hex.size() != 6) return false;
    // Checked up front because strtoul() would quietly stop at a bad digit. The cast to unsigned
    // char is needed since isxdigit() is undefined for negative values.
    if (!std::all_of(hex.begin(), hex.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    auto byte = [&](size_t i) {
        return static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    };
    out = Color4B(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
    return true;
}

// Stores bones in file order and insists that a parent comes before its children. As a result
// parentIndex is always smaller than the bone's own index, so one forward pass can work out all
// transforms, and cycles cannot occur.
bool readBones(const Value& doc, SkeletonData& out, std::string& error)
{
    auto bones = doc.FindMember("bones");
    if (bones == doc.MemberEnd() || !bones->value.IsArray() || bones->value.Empty()) {
        error = "'bones' must be a non-empty array";
        return false;
    }
    for (const auto& b : bones->value.GetArray()) {
        // RapidJSON asserts when members are looked up on something that is not an object, so the
        // type is tested first, here and in the readers below.
        if (!b.IsObject()) {
            error = "a bone must be an object";
            return false;
        }
        SkeletonBoneData bone;
        if (!readString(b, "name", bone.name, error, "bone", true)) return false;
        const std::string where = "bone '" + bone.name + "'";
        // Later sections refer to bones by name and boneIndex() returns the first match, so a
        // second bone of the same name could never be reached.
        if (out.boneIndex(bone.name) >= 0) {
            error = where + ": duplicate bone name";
            return false;
        }
        std::string parent;
        if (!readString(b, "parent", parent, error, where, false)) return false;
        // An absent, null or empty parent leaves parentIndex at -1, which marks a root. Nothing
        // limits the file to a single root.
        if (!parent.empty()) {
            // The bone itself has not been added yet, so naming itself as parent fails in the same
            // way as naming a later bone.
            bone.parentIndex = out.boneIndex(parent);
            if (bone.parentIndex < 0) {
                error = where + ": parent '" + parent + "' is not an earlier bone";
                return false;
            }
        }
        if (!JsonFields::readFloats(b,
                                    {{"x", &bone.x},
                                     {"y", &bone.y},
                                     {"rotation", &bone.rotation},
                                     {"scaleX", &bone.scaleX},
                                     {"scaleY", &bone.scaleY}},
                                    error, where))
            return false;
        out.bones.push_back(std::move(bone));
    }
    return true;
}

// Needs the bones to be loaded, because each slot is tied to one by index. A file without slots is
// valid and leaves both slots and attachments empty.
bool readSlots(const Value& doc, SkeletonData& out, std::string& error)
{
    auto slots = doc.FindMember("slots");
    if (slots == doc.MemberEnd()) return true;
    if (!slots->value.IsArray()) {
        error = "'slots' must be an array";
        return false;
    }
    for (const auto& s : slots->value.GetArray()) {
        if (!s.IsObject()) {
            error = "a slot must be an object";
            return false;
        }
        SkeletonSlotData slot;
        if (!readString(s, "name", slot.name, error, "slot", true)) return false;
        const std::string where = "slot '" + slot.name + "'";
        if (out.slotIndex(slot.name) >= 0) {
            error = where + ": duplicate slot name";
            return false;
        }
        std::string bone;
        if (!readString(s, "bone", bone, error, where, true)) return false;
        slot.boneIndex = out.boneIndex(bone);
        if (slot.boneIndex < 0) {
            error = where + ": no bone named '" + bone + "'";
            return false;
        }
        // The attachment name is only stored, not checked: skins are read later, and the name may
        // belong to an attachment that readSkin() skips.
        if (!readString(s, "attachment", slot.attachment, error, where, false)) return false;
        std::string color;
        if (!readString(s, "color", color, error, where, false)) return false;
        // An absent or empty colour keeps the default white of SkeletonSlotData.
        if (!color.empty() && !parseColor(color, slot.color)) {
            error = where + ": color '" + color + "' is not rrggbbaa hex";
            return false;
        }
        out.slots.push_back(std::move(slot));
    }
    // Keeps attachments parallel to slots, one map per slot, even for slots without attachments.
    // readSkin() indexes it by slot number without growing it, so this must happen first.
    out.attachments.resize(out.slots.size());
    return true;
}

// Expects an object of slot names, each holding an object of attachments by name. An unknown slot
// is an error, while an attachment type other than region is left out without a message.
bool readSkin(const Value& skin, SkeletonData& out, std::string& error)
{
    if (!skin.IsObject()) {
        error = "skin 'default' must be an object";
        return false;
    }
    for (const auto& slotEntry : skin.GetObject()) {
        const std::string slotName = slotEntry.name.GetString();
        const int slot = out.slotIndex(slotName);
        if (slot < 0) {
            error = "skin 'default': no slot named '" + slotName + "'";
            return false;
        }
        if (!slotEntry.value.IsObject()) {
            error = "skin 'default' slot '" + slotName + "': must be an object of attachments";
            return false;
        }
        for (const auto& a : slotEntry.value.GetObject()) {
            RegionAttachmentData attachment;
            attachment.name = a.name.GetString();
            const std::string where = "attachment '" + attachment.name + "' of slot '" + slotName + "'";
            if (!a.value.IsObject()) {
                error = where + ": must be an object";
                return false;
            }
            std::string type = "region";
            if (!readString(a.value, "type", type, error, where, false)) return false;
            if (type != "region") continue; // only region attachments are drawn
            // The region falls back in steps: the attachment's own key, then "name" if present,
            // then "path", which wins. For a key "head" with name "head-a" and path
            // "faces/head-a", the region is "faces/head-a".
            attachment.region = attachment.name;
            if (!readString(a.value, "name", attachment.region, error, where, false) ||
                !readString(a.value, "path", attachment.region, error, where, false) ||
                !JsonFields::readFloats(a.value,
                                        {{"x", &attachment.x},
                                         {"y", &attachment.y},
                                         {"rotation", &attachment.rotation},
                                         {"scaleX", &attachment.scaleX},
                                         {"scaleY", &attachment.scaleY},
                                         {"width", &attachment.width},
                                         {"height", &attachment.height}},
                                        error, where))
                return false;
            // std::move() is only a cast here: the map key is copied from attachment.name before
            // the move assignment empties the source.
            out.attachments[slot][attachment.name] = std::move(attachment);
        }
    }
    return true;
}

// Handles two layouts: an object whose members are skins by name, and an array of skin objects
// with "name" and "attachments". Only the skin called "default" is read in either, and a file
// without one still loads, with empty attachment maps.
bool readSkins(const Value& doc, SkeletonData& out, std::string& error)
{
    auto skins = doc.FindMember("skins");
    if (skins == doc.MemberEnd()) return true;
    if (skins->value.IsObject()) {
        auto def = skins->value.FindMember("default");
        return def == skins->value.MemberEnd() || readSkin(def->value, out, error);
    }
    if (skins->value.IsArray()) {
        for (const auto& s : skins->value.GetArray()) {
            if (!s.IsObject()) {
                error = "a skin must be an object";
                return false;
            }
            auto name = s.FindMember("name");
            // Other skins are passed over without checking their contents. The loop does not stop
            // at the first match, so several "default" entries are merged, the later one winning
            // for equal names.
            if (name == s.MemberEnd() || !name->value.IsString() ||
                std::string(name->value.GetString()) != "default")
                continue;
            auto attachments = s.FindMember("attachments");
            if (attachments != s.MemberEnd() && !readSkin(attachments->value, out, error)) return false;
        }
        return true;
    }
    error = "'skins' must be an object or an array";
    return false;
}

// Used twice: for the declaration of an event and for each key that fires it. In the second case
// event already holds the declared values, so a key without "string" keeps the declared text.
bool readEventDefaults(const Value& json, SkeletonEventData& event, std::string& error,
                       const std::string& where)
{
    return JsonFields::readInt(json, "int", event.intValue, error, where) &&
           JsonFields::readFloat(json, "float", event.floatValue, error, where) &&
           readString(json, "string", event.stringValue, error, where, false);
}

bool readEvents(const Value& doc, SkeletonData& out, std::string& error)
{
    auto events = doc.FindMember("events");
    if (events == doc.MemberEnd()) return true;
    if (!events->value.IsObject()) {
        error = "'events' must be an object";
        return false;
    }
    for (const auto& e : events->value.GetObject()) {
        SkeletonEventData event;
        event.name = e.name.GetString();
        if (!e.value.IsObject()) {
            error = "event '" + event.name + "': must be an object";
            return false;
        }
        if (!readEventDefaults(e.value, event, error, "event '" + event.name + "'")) return false;
        // The key is copied before the move assignment runs. If a name is declared twice, the
        // later declaration replaces the earlier one.
        out.events[event.name] = std::move(event);
    }
    return true;
}

// Reads one timeline for a bone. A null yKey means the timeline has a single value, as rotate
// does, and y then stays at defaultValue. The duration is raised to the latest key time, not
// replaced, because all timelines of an animation share it.
bool readKeys(const Value& json, const char* xKey, const char* yKey, float defaultValue,
              std::vector<SkeletonKey>& keys, float& duration, std::string& error, const std::string& where)
{
    if (!json.IsArray()) {
        error = where + ": keys must be an array";
        return false;
    }
    for (const auto& k : json.GetArray()) {
        if (!k.IsObject()) {
            error = where + ": a key must be an object";
            return false;
        }
        SkeletonKey key;
        // The neutral value depends on the timeline: 0 for rotate and translate, but 1 for scale,
        // where 0 would make the bone vanish.
        key.x = key.y = defaultValue;
        if (!JsonFields::readFloat(k, "time", key.time, error, where) ||
            !JsonFields::readFloat(k, xKey, key.x, error, where) ||
            (yKey && !JsonFields::readFloat(k, yKey, key.y, error, where)))
            return false;
        // Equal times are allowed, which lets a value jump at one instant: times 0, 0.5, 0.5 pass,
        // while 0, 0.5, 0.4 are rejected.
        if (!keys.empty() && key.time < keys.back().time) {
            error = where + ": key times must ascend";
            return false;
        }
        auto curve = k.FindMember("curve");
        // Only the string "stepped" sets the flag. Any other curve, such as an array of control
        // points, is accepted but its shape is not kept.
        key.stepped = curve != k.MemberEnd() && curve->value.IsString() &&
                      std::string(curve->value.GetString()) == "stepped";
        duration = std::max(duration, key.time);
        keys.push_back(key);
    }
    return true;
}

// Adds the animation to the output only once all its parts have been read. Bones, slots and events
// must already be loaded, since an unknown name in any of them is an error.
bool readAnimation(const std::string& name, const Value& json, SkeletonData& out, std::string& error)
{
    const std::string where = "animation '" + name + "'";
    if (!json.IsObject()) {
        error = where + ": must be an object";
        return false;
    }
    SkeletonAnimationData animation;
    animation.name = name;
    auto bones = json.FindMember("bones");
    if (bones != json.MemberEnd()) {
        if (!bones->value.IsObject()) {
            error = where + ": 'bones' must be an object";
            return false;
        }
        for (const auto& b : bones->value.GetObject()) {
            const std::string boneName = b.name.GetString();
            const std::string here = where + " bone '" + boneName + "'";
            SkeletonBoneTimeline timeline;
            timeline.boneIndex = out.boneIndex(boneName);
            if (timeline.boneIndex < 0) {
                error = here + ": no such bone";
                return false;
            }
            if (!b.value.IsObject()) {
                error = here + ": must be an object of timelines";
                return false;
            }
            for (const auto& t : b.value.GetObject()) {
                const std::string type = t.name.GetString();
                bool ok = true;
                // Timeline types other than these three are ignored, so files using them still
                // load, without that part of the motion.
                if (type == "rotate")
                    ok = readKeys(t.value, "angle", nullptr, 0.f, timeline.rotate, animation.duration, error,
                                  here + " rotate");
                else if (type == "translate")
                    ok = readKeys(t.value, "x", "y", 0.f, timeline.translate, animation.duration, error,
                                  here + " translate");
                else if (type == "scale")
                    ok = readKeys(t.value, "x", "y", 1.f, timeline.scale, animation.duration, error,
                                  here + " scale");
                // readKeys() has already written the message, including the bone and the timeline
                // type.
                if (!ok) return false;
            }
            animation.bones.push_back(std::move(timeline));
        }
    }
    auto slots = json.FindMember("slots");
    if (slots != json.MemberEnd()) {
        if (!slots->value.IsObject()) {
            error = where + ": 'slots' must be an object";
            return false;
        }
        for (const auto& s : slots->value.GetObject()) {
            const std::string slotName = s.name.GetString();
            const std::string here = where + " slot '" + slotName + "'";
            SkeletonSlotTimeline timeline;
            timeline.slotIndex = out.slotIndex(slotName);
            if (timeline.slotIndex < 0) {
                error = here + ": no such slot";
                return false;
            }
            if (!s.value.IsObject()) {
                error = here + ": must be an object of timelines";
                return false;
            }
            auto attachment = s.value.FindMember("attachment");
            // A slot with only other timelines, such as colour, adds no entry to animation.slots.
            if (attachment == s.value.MemberEnd()) continue;
            if (!attachment->value.IsArray()) {
                error = here + " attachment: keys must be an array";
                return false;
            }
            for (const auto& k : attachment->value.GetArray()) {
                SkeletonAttachmentKey key;
                // An absent or null "name" is valid and leaves the attachment empty, which hides
                // the slot from that time on.
                if (!k.IsObject() ||
                    !JsonFields::readFloat(k, "time", key.time, error, here + " attachment") ||
                    !readString(k, "name", key.attachment, error, here + " attachment", false)) {
                    // A message from one of the readers is more precise and is kept; the general
                    // one is used only if the IsObject() test failed. This relies on error having
                    // been cleared at the start of read().
                    if (error.empty()) error = here + " attachment: a key must be an object";
                    return false;
                }
                animation.duration = std::max(animation.duration, key.time);
                timeline.keys.push_back(std::move(key));
            }
            animation.slots.push_back(std::move(timeline));
        }
    }
    auto events = json.FindMember("events");
    if (events != json.MemberEnd()) {
        if (!events->value.IsArray()) {
            error = where + ": 'events' must be an array";
            return false;
        }
        for (const auto& e : events->value.GetArray()) {
            SkeletonEventKey key;
            std::string eventName;
            if (!e.IsObject() || !readString(e, "name", eventName, error, where + " event", true)) {
                if (error.empty()) error = where + ": an event key must be an object";
                return false;
            }
            // An event must be declared in the top-level "events" object, because the declaration
            // supplies its default values.
            auto declared = out.events.find(eventName);
            if (declared == out.events.end()) {
                error = where + ": event '" + eventName + "' is not declared";
                return false;
            }
            // Copies the declared values first; readEventDefaults() then overwrites those the key
            // sets itself. The copy keeps one firing from changing the declaration or other keys.
            key.event = declared->second;
            if (!JsonFields::readFloat(e, "time", key.time, error, where + " event '" + eventName + "'") ||
                !readEventDefaults(e, key.event, error, where + " event '" + eventName + "'"))
                return false;
            animation.duration = std::max(animation.duration, key.time);
            animation.events.push_back(std::move(key));
        }
        // Events may come in any order in the file, unlike bone keys. The sort is stable, so
        // events at the same time keep their file order: times 0.5, 0.2, 0.5 become 0.2 followed
        // by the two at 0.5 as written.
        std::stable_sort(
            animation.events.begin(), animation.events.end(),
            [](const SkeletonEventKey& a, const SkeletonEventKey& b) { return a.time < b.time; });
    }
    out.animations.push_back(std::move(animation));
    return true;
}

} // namespace

// Linear search with an exact, case-sensitive match; -1 means not found. The reader also calls it
// while bones is still being filled, and then it sees only the bones added so far.
int SkeletonData::boneIndex(const std::string& name) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works like boneIndex(). The result is also a valid index into attachments once readSlots() has
// finished.
int SkeletonData::slotIndex(const std::string& name) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns the first animation of that name, or null. The pointer refers into the animations
// vector, so it becomes invalid when that vector is changed or the SkeletonData is destroyed.
const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const
{
    for (const auto& animation : animations)
        if (animation.name == name) return &animation;
    return nullptr;
}

bool SkeletonJsonReader::read(const std::string& text, SkeletonData& out, std::string& error)
{
    return readGuarded(error, [&]() -> bool {
        // Starting from an empty record matters because the readers append to out: bones left from
        // an earlier read would be taken for duplicates or parents.
        out = SkeletonData();
        error.clear();
        rapidjson::Document doc;
        if (!JsonFields::parseObject(text, doc, error)) return false;
        // The chain stops at the first failure, so its message is not overwritten by a later step.
        // The order follows the name lookups and does not depend on the order of sections in the
        // file.
        bool ok = readBones(doc, out, error) && readSlots(doc, out, error) && readSkins(doc, out, error) &&
                  readEvents(doc, out, error);
        if (ok) {
            auto animations = doc.FindMember("animations");
            if (animations != doc.MemberEnd()) {
                if (!animations->value.IsObject()) {
                    error = "'animations' must be an object";
                    ok = false;
                } else {
                    for (const auto& a : animations->value.GetObject()) {
                        if (!readAnimation(a.name.GetString(), a.value, out, error)) {
                            ok = false;
                            break;
                        }
                    }
                }
            }
        }
        // Drops whatever was read before the error, so a failed parse does not leave a half-filled
        // skeleton behind.
        if (!ok) out = SkeletonData();
        return ok;
    });
}

} // namespace engine
