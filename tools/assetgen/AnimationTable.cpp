/*
 * Builds the list of animation records on first use, sorted by id, and answers lookups by id from
 * it. Hand-written rows for the scenes are joined by five expression rows for each patient and
 * three kinds for each tool, with ids supplied by ContentDesign. The file, armature and movement
 * names must match, letter for letter, what ArmatureWriter.cpp generates, and its
 * verifyAnimationTable compares the two.
 */
#include "AnimationTable.h"

#include "ContentDesign.h"

#include <algorithm>
#include <cstdio>

namespace {
// These paths are compared as whole strings with the path of each generated file, so a change here
// needs the same change in the writer.
const char* const kHome = "Ani/Home/Home.ExportJson";
const char* const kCommon = "Ani/Common/Common.ExportJson";
const char* const kSelect = "Ani/Select/Select.ExportJson";
const char* const kGame = "Ani/Game/Game.ExportJson";
const char* const kReward = "Ani/Reward/Reward.ExportJson";
const char* const kTools = "Ani/Tools/Tools.ExportJson";

std::vector<AnimationRecord> makeRecords()
{
    // Id 303 is a fourth movement for tool 22 alone; the tool loop below adds the three common
    // ones.
    std::vector<AnimationRecord> r = {
        {90, kHome, "HomeCar", "Ani_car"},
        {91, kHome, "HomeStart", "Ani_start"},
        {209, kHome, "HomeCar", "Ani_car_idle"},
        {93, kCommon, "GlowRing", "Ani_guangquan"},
        {99, kCommon, "Guide", "Ani_guide"},
        {217, kCommon, "NextArrow", "Ani_next"},
        {94, kSelect, "SelectRole", "Ani_select"},
        {200, kSelect, "Sun", "Ani_sun"},
        {201, kSelect, "Cloud", "Ani_cloud"},
        {202, kSelect, "Balloon", "Ani_balloon"},
        {203, kSelect, "Dove", "Ani_dove"},
        {204, kSelect, "Butterfly", "Ani_butterfly"},
        {205, kSelect, "Flower", "Ani_flower"},
        {206, kSelect, "Bunny", "Ani_bunny"},
        {213, kSelect, "UnlockRole", "Ani_jiesuorenwu"},
        {95, kGame, "Shake", "Ani_shake"},
        {96, kGame, "Timer", "Ani_time"},
        {98, kGame, "Cold", "Ani_leng"},
        {207, kGame, "PropBox", "Ani_prop_open"},
        {211, kGame, "Fracture", "Ani_fracture"},
        {210, kReward, "Cheer", "Ani_cheer"},
        {214, kReward, "Chest", "Ani_baoxiang_dakai_youbao"},
        {215, kReward, "Chest", "Ani_baoxiang_dakai_meibao"},
        {216, kReward, "Congrats", "Ani_congrats"},
        {303, kTools, "Tool22", "Ani_zhen"},
    };
    for (const PatientDesign& p : ContentDesign::patients()) {
        std::string name = "Role" + std::to_string(p.id);
        for (int e = 0; e < 5; ++e)
            r.push_back({ContentDesign::roleAnimation(p.id, e), "Ani/" + name + "/" + name + ".ExportJson",
                         name, AnimationTable::roleExpression(e)});
    }
    for (const ToolDesign& t : ContentDesign::tools()) {
        char name[16];
        // Pads to two digits, so id 4 becomes Tool04, the same format the writer uses for its
        // armature names.
        std::snprintf(name, sizeof name, "Tool%02d", t.id);
        for (int k = 0; k < 3; ++k)
            r.push_back(
                {ContentDesign::toolAnimation(t.id, k), kTools, name, AnimationTable::toolMovement(k)});
    }
    std::sort(r.begin(), r.end(),
              [](const AnimationRecord& a, const AnimationRecord& b) { return a.id < b.id; });
    return r;
}
} // namespace

const std::vector<AnimationRecord>& AnimationTable::records()
{
    static const std::vector<AnimationRecord> r = makeRecords();
    return r;
}

const AnimationRecord* AnimationTable::find(int id)
{
    // A linear scan that does not rely on the sort; the pointer it returns stays valid because the
    // static list never changes.
    for (const AnimationRecord& r : records())
        if (r.id == id) return &r;
    return nullptr;
}

const char* AnimationTable::roleExpression(int expression)
{
    static const char* const names[] = {"Ani_normal", "Ani_blink", "Ani_happy", "Ani_cold", "Ani_worry"};
    // An index outside 0..4 gives an empty string, not null.
    return expression >= 0 && expression < 5 ? names[expression] : "";
}

const char* AnimationTable::toolMovement(int kind)
{
    static const char* const names[] = {"Ani_touch", "Ani_trigger", "Ani_hit"};
    return kind >= 0 && kind < 3 ? names[kind] : "";
}
