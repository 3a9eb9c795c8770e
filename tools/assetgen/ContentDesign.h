#pragma once

#include "Colour.h"

#include <array>
#include <string>
#include <vector>

// The demo game's content in one place: the 23 tools, the six patients, their tool slots and ailment
// spots. The configuration writer, the picture book and the armature writer all read it, so a tool's
// record, its picture and its animations always agree. Positions of ailments are in the patient's own
// space (origin at the neck, y up); the figure is drawn so that they fall on the right body part.
struct ToolDesign {
    int id;
    std::string key;   // picture names: "prop_<key>.png", hint "tips_<key>.png"
    std::string label; // the word printed on the picture
    std::string hint;  // the text of the hint bubble
    Colour colour;
    std::array<int, 3> sounds; // touch, hit, trigger (-1 none)
    int processId;
    int roleAniType;
    bool isLock = false;
    bool isVideo = false;
    bool hitLoops = false;     // the working animation loops (laser)
    bool triggerLoops = false; // the trigger animation loops (waiting for a shake)
    int hitFrames = 60;
    int triggerFrames = 45;
};

struct AilmentDesign {
    int slot;            // "Type": the ailment kind equals the slot of the tool that treats it
    std::string picture; // sprite frame, or "null" for an invisible target
    double x;
    double y;
    bool visible = true;
    int doneNum = 1;
    int flag = 0;
    int rotation = 0;
    int zOrder = 3;
};

struct PatientDesign {
    int id;
    std::string key;   // unlock picture suffix: "unlock_<key>.png"
    std::string name;  // printed on portraits and cards
    std::string story; // the scene card's sentence
    Colour skin;
    Colour hair;
    Colour shirt;
    int hairStyle; // 0 short, 1 long, 2 cap, 3 curly, 4 wrap, 5 braid
    std::array<int, 12> tools;
    std::vector<AilmentDesign> ailments; // slots 0..11 and 22 (the plate)
};

class ContentDesign {
public:
    static const std::vector<ToolDesign>& tools();
    static const ToolDesign& tool(int id);
    static const std::vector<PatientDesign>& patients();

    // Animation ids used by the records.
    static int toolAnimation(int toolId, int kind)
    {
        return 400 + 4 * toolId + kind;
    } // 0 touch, 1 trigger, 2 hit
    static int roleAnimation(int patient, int expression) { return 100 + 10 * patient + expression; }
    static constexpr int kGuideAnimation = 99;
    static constexpr int kPlateSlot = 22;

    static std::string toolImage(const ToolDesign& t) { return "prop_" + t.key + ".png"; }
    static std::string toolTips(const ToolDesign& t) { return "tips_" + t.key + ".png"; }
    static std::string rolePicture(int patient, const std::string& part)
    {
        return "role" + std::to_string(patient) + "_" + part + ".png";
    }
};
