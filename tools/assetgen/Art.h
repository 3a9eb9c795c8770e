#pragma once

#include "Canvas.h"
#include "ContentDesign.h"

#include <string>

// The drawings behind the pack's pictures: symbols for buttons, the tools, the ailment spots, the
// patients' parts and scenery. Each draws into the whole canvas it is given.
class Art {
public:
    // A symbol centred at (cx, cy) of the given size: "home", "note", "note_off", "camera", "right",
    // "left", "down", "up", "x", "share", "star", "mail", "gallery", "dots", "pause", "play", "retry",
    // "menu", "game", "check", "heart", "lock", "video", "brush", "eraser", "stamp", "gift", "parents".
    static void symbol(Canvas& c, const std::string& name, double cx, double cy, double size,
                       const Colour& col);
    static void roundButton(Canvas& c, const Colour& face, const std::string& symbolName);
    static void background(Canvas& c, const Colour& top, const Colour& bottom, int scenery);
    static void tool(Canvas& c, const ToolDesign& t);
    static void hint(Canvas& c, const ToolDesign& t);
    static void spot(Canvas& c, const std::string& picture);
    static void portrait(Canvas& c, const PatientDesign& p, bool open);
    static void head(Canvas& c, const PatientDesign& p, double cx, double cy, double r, int mood);
    static void cloud(Canvas& c, double cx, double cy, double size);
    static void chest(Canvas& c, bool open, bool full);
    static void bandAid(Canvas& c, const Colour& col, int pattern);
    static void adornment(Canvas& c, int index);
    static void stamp(Canvas& c, int index);
};
