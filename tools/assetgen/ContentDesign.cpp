/*
 * Holds the demo content as tables built in code: the tools with their sounds and timings, and the
 * patients with their tool order and ailment spots. Small helper functions each take a spot by
 * value, change one property and return it, so they can be nested around a base spot. An ailment
 * is tied to its treatment by slot, which is a position in that patient's tool list and not a tool
 * id. The accessors build each table on first use and then hand out the same constant object.
 */
#include "ContentDesign.h"

#include <stdexcept>

namespace {
using namespace palette;

// Builds the tool table. Row order is binding: the lookup by id uses the id as an index, so row n
// must have id n and new tools belong at the end. Members not listed in a row keep the defaults of
// the struct, and the exceptions are set by index below the table.
std::vector<ToolDesign> makeTools()
{
    // id, key, label, hint, colour, {touch, hit, trigger}, process, role expression
    std::vector<ToolDesign> t = {
        {0, "thermometer", "Thermo", "Check the fever!", red, {-1, 19, -1}, 2, 4},
        {1, "syrup", "Syrup", "Shake it, then drink!", pink, {1, 1, -1}, 1, 0},
        {2, "pills", "Pills", "A pill for the tummy", lilac, {-1, 1, -1}, 8, 0},
        {3, "tweezers", "Tweezers", "Pull the splinters", steel, {-1, 14, -1}, 6, 4},
        {4, "spray", "Spray", "Spray the scratches", mint, {-1, 4, -1}, 2, 4},
        {5, "drip", "Drip", "Give a drip", sky, {-1, 16, -1}, 2, 4},
        {6, "syringe", "Jab", "Tap to inject", blue, {-1, 16, -1}, 1, 4},
        {7, "ointment", "Cream", "Rub on the rash", orange, {-1, 7, -1}, 4, 0},
        {8, "bandaid", "Plaster", "Cover the cut", sun, {-1, -1, 11}, 5, 0},
        {9, "stethoscope", "Listen", "Listen to the heart", navy, {-1, 10, -1}, 0, 0},
        {10, "xray", "X-ray", "Find the broken bone", grey, {15, 15, -1}, -1, 4},
        {11, "cast", "Cast", "Mend the bone", cream, {-1, 11, -1}, 2, 4},
        {12, "cotton", "Cotton", "Clean the dirt", white, {-1, 12, -1}, 9, 0},
        {13, "icepack", "Ice", "Cool the bump", sky, {-1, 6, 6}, 1, 0},
        {14, "scanner", "Scan", "Look inside the tummy", mint, {15, -1, 18}, 2, 0},
        {15, "laser", "Laser", "Zap the stones", coral, {5, 8, -1}, 2, 4},
        {16, "scope", "Scope", "Look in the stomach", lilac, {15, -1, 15}, 3, 4},
        {17, "suction", "Suck", "Tap to suck it out", steel, {-1, 9, 9}, 0, 4},
        {18, "bandage", "Wrap", "Wrap the arm", cream, {-1, 11, -1}, 2, 0},
        {19, "potion", "Potion", "Soothe the burn", grass, {-1, 1, -1}, 2, 0},
        {20, "ecgpads", "Pads", "Stick the heart pads", sun, {-1, 18, 18}, 2, 0},
        {21, "defib", "Zap!", "Wake the heart up", red, {-1, 13, -1}, 2, 4},
        {22, "plate", "Blood test", "Prick the finger", white, {-1, -1, 16}, 3, 4},
    };
    t[13].isLock = true; // opened by winning a mini-game
    t[1].isVideo = true; // opened by a rewarded video (or a mini-game where no video can play)
    // The syrup's trigger animation repeats, and the laser below repeats its hit animation
    // instead.
    t[1].triggerLoops = true;
    t[15].hitLoops = true;
    // Twice the default of 60 frames. The plate below gets 60 trigger frames in place of 45.
    t[0].hitFrames = 120;
    t[22].triggerFrames = 60;
    return t;
}

// The base of each spot: it sets slot, picture and position, and leaves the spot visible,
// unturned, with a done count of 1, flag 0 and layer 3.
AilmentDesign at(int slot, std::string picture, double x, double y)
{
    AilmentDesign a;
    a.slot = slot;
    a.picture = std::move(picture);
    a.x = x;
    a.y = y;
    return a;
}

// Replaces the done count of 1 that a spot has by default.
AilmentDesign done(AilmentDesign a, int doneNum)
{
    a.doneNum = doneNum;
    return a;
}

AilmentDesign hidden(AilmentDesign a)
{
    a.visible = false;
    return a;
}

AilmentDesign flagged(AilmentDesign a, int flag)
{
    a.flag = flag;
    return a;
}

AilmentDesign turned(AilmentDesign a, int degrees)
{
    a.rotation = degrees;
    return a;
}

// Replaces the default layer of 3. It matters where spots share a place, as with a burn on 4 and a
// sore on 3.
AilmentDesign layer(AilmentDesign a, int z)
{
    a.zOrder = z;
    return a;
}

// Spots shared by every patient's standard tools.
AilmentDesign fever(int s)
{
    // The slot is a parameter because the same tool sits at a different position for each patient:
    // the thermometer is first for Tom but fourth for Kofi, hence fever(0) and fever(3).
    return at(s, "m_fever.png", 0, 195);
}
AilmentDesign mouthPill(int s)
{
    // Starts hidden and has a done count of -1 in place of the default 1.
    return done(hidden(at(s, "m_mouth.png", 0, 72)), -1);
}
AilmentDesign throat(int s)
{
    return at(s, "m_throat.png", 0, 25);
}
AilmentDesign plateFinger()
{
    // Takes no slot, as the plate is not in the patients' tool lists and has a fixed slot of its
    // own.
    return at(ContentDesign::kPlateSlot, "m_finger.png", 182, 84);
}

// Builds the patients. The first number of each ailment is an index into that patient's tools:
// Tom's slot 3 holds tool 8, the plaster, so his cut is in slot 3. Reordering the tools of a
// patient means renumbering the ailments with them.
std::vector<PatientDesign> makePatients()
{
    // All elements exist from the start, so each patient is assigned by index. Adding one means
    // raising this count as well, and keeping id and index equal.
    std::vector<PatientDesign> p(6);
    // This assignment replaces the whole element with an empty ailment list, so the spots must be
    // filled in after it, never before.
    p[0] = {0,
            "boy",
            "Tom",
            "Tom fell off his bike!",
            Colour::rgb(255, 214, 180),
            brown,
            blue,
            0,
            {0, 4, 3, 8, 7, 13, 6, 12, 9, 2, 10, 11},
            {}};
    // Slots 1, 2 and 7 have two spots each, and both must use the slot of the same tool. The
    // hidden X-ray target and the fracture share the point (-146, 22), so move them together. On
    // the dirt spots the flag follows the picture number: 01 has flag 0, 02 has 1 and 03 has 2,
    // for all patients.
    p[0].ailments = {fever(0),
                     turned(at(1, "m_scratch.png", 60, -100), 20),
                     turned(at(1, "m_scratch.png", -60, -150), -15),
                     turned(at(2, "m_splinter.png", 45, -282), 30),
                     turned(at(2, "m_splinter.png", 160, 55), -20),
                     at(3, "m_cut.png", -50, -265),
                     done(at(4, "m_rash.png", 20, -150), 4),
                     at(5, "m_bump.png", -55, 200),
                     done(at(6, "m_vaccine.png", 140, 15), 3),
                     flagged(at(7, "wugou_cashang_01.png", -20, -60), 0),
                     flagged(at(7, "wugou_cashang_02.png", 55, -10), 1),
                     done(at(8, "m_heartbeat.png", 35, -45), 2),
                     mouthPill(9),
                     hidden(at(10, "m_xray_target.png", -146, 22)),
                     layer(at(11, "m_fracture.png", -146, 22), 4),
                     plateFinger()};

    p[1] = {1,
            "girl",
            "Lily",
            "Lily has a tummy ache!",
            Colour::rgb(250, 222, 196),
            sun,
            pink,
            1,
            {12, 0, 1, 7, 8, 4, 6, 9, 2, 5, 14, 15},
            {}};
    // The scanner and the laser fill the last two slots. Their targets, the tummy and three stones
    // around it, all start hidden, so nothing of slots 10 and 11 shows at first.
    p[1].ailments = {flagged(at(0, "wugou_cashang_03.png", -40, -180), 2),
                     fever(1),
                     throat(2),
                     done(at(3, "m_rash.png", -150, 40), 3),
                     at(4, "m_cut.png", 50, -270),
                     turned(at(5, "m_scratch.png", -60, -60), 10),
                     done(at(6, "m_vaccine.png", -135, 10), 3),
                     done(at(7, "m_heartbeat.png", 35, -45), 2),
                     mouthPill(8),
                     at(9, "m_vein.png", 165, 50),
                     hidden(at(10, "m_tummy.png", 0, -130)),
                     hidden(at(11, "m_stone.png", -35, -115)),
                     hidden(at(11, "m_stone.png", 30, -140)),
                     hidden(at(11, "m_stone.png", -5, -172)),
                     plateFinger()};

    p[2] = {2,
            "airline",
            "Captain Sam",
            "Sam swallowed a coin!",
            Colour::rgb(241, 194, 160),
            Colour::rgb(90, 70, 60),
            navy,
            2,
            {0, 3, 13, 12, 4, 8, 6, 1, 7, 9, 16, 17},
            {}};
    // The stomach is on layer 2 with the coin and the button on layer 3, and all three belong to
    // the scope's slot and start hidden. The suction tool's target uses the picture name "null"
    // and lies at (0, 72), the point used for the mouth in other patients.
    p[2].ailments = {fever(0),
                     turned(at(1, "m_splinter.png", -160, 55), 25),
                     turned(at(1, "m_splinter.png", -45, -290), -30),
                     at(2, "m_bump.png", 55, 205),
                     flagged(at(3, "wugou_cashang_02.png", 30, -190), 1),
                     turned(at(4, "m_scratch.png", 65, -60), -25),
                     at(5, "m_cut.png", -50, -270),
                     done(at(6, "m_vaccine.png", 140, 15), 3),
                     throat(7),
                     done(at(8, "m_rash.png", -40, -125), 2),
                     at(9, "m_heartbeat.png", 35, -45),
                     layer(hidden(at(10, "m_stomach.png", 0, -115)), 2),
                     flagged(layer(hidden(at(10, "m_coin.png", -25, -105)), 3), 1),
                     flagged(layer(hidden(at(10, "m_button.png", 25, -132)), 3), 1),
                     at(11, "null", 0, 72),
                     plateFinger()};

    p[3] = {3,
            "blackman",
            "Kofi",
            "Kofi burnt his arm!",
            Colour::rgb(141, 92, 62),
            Colour::rgb(40, 30, 30),
            grass,
            3,
            {4, 12, 8, 0, 3, 7, 6, 13, 2, 5, 19, 18},
            {}};
    // The burn and the sore lie on the same point, with the burn on the higher layer. Potion is in
    // slot 10 and the wrap in slot 11, matching those two spots.
    p[3].ailments = {turned(at(0, "m_scratch.png", -60, -150), 15),
                     turned(at(0, "m_scratch.png", 60, -30), -20),
                     flagged(at(1, "wugou_cashang_01.png", 40, -100), 0),
                     at(2, "m_cut.png", 50, -270),
                     fever(3),
                     turned(at(4, "m_splinter.png", -165, 60), 20),
                     done(at(5, "m_rash.png", 0, -170), 4),
                     done(at(6, "m_vaccine.png", -125, 5), 3),
                     at(7, "m_bump.png", -50, 205),
                     mouthPill(8),
                     at(9, "m_vein.png", -172, 62),
                     layer(done(at(10, "m_burn.png", 150, 25), 2), 4),
                     layer(at(11, "m_sore.png", 150, 25), 3),
                     plateFinger()};

    p[4] = {4,
            "middleeast",
            "Omar",
            "Omar's heart is tired!",
            Colour::rgb(214, 165, 120),
            Colour::rgb(30, 30, 40),
            orange,
            4,
            {0, 12, 3, 8, 9, 4, 6, 5, 1, 7, 20, 21},
            {}};
    // The heartbeat is at (0, -5) and not at the (35, -45) of the other patients, which keeps it
    // apart from the heart at (40, -55) that the last tool treats.
    p[4].ailments = {fever(0),
                     flagged(at(1, "wugou_cashang_02.png", -30, -170), 1),
                     turned(at(2, "m_splinter.png", 160, 55), -15),
                     at(3, "m_cut.png", -50, -270),
                     at(4, "m_heartbeat.png", 0, -5),
                     turned(at(5, "m_scratch.png", 60, -150), 30),
                     done(at(6, "m_vaccine.png", -140, 15), 3),
                     at(7, "m_vein.png", 165, 50),
                     throat(8),
                     done(at(9, "m_rash.png", -50, -115), 2),
                     at(10, "m_ecg_spot.png", -45, -62),
                     at(11, "m_heart.png", 40, -55),
                     plateFinger()};

    p[5] = {5,
            "india",
            "Priya",
            "Priya caught the flu!",
            Colour::rgb(198, 140, 98),
            Colour::rgb(35, 25, 25),
            lilac,
            5,
            {0, 1, 12, 13, 4, 8, 6, 3, 7, 2, 5, 9},
            {}};
    // Fifteen spots for twelve tools: slots 2 and 7 have two each, and the plate adds one.
    p[5].ailments = {fever(0),
                     throat(1),
                     flagged(at(2, "wugou_cashang_03.png", 40, -170), 2),
                     flagged(at(2, "wugou_cashang_01.png", -50, -90), 0),
                     at(3, "m_bump.png", 50, 205),
                     turned(at(4, "m_scratch.png", -60, -140), -10),
                     at(5, "m_cut.png", 50, -270),
                     done(at(6, "m_vaccine.png", 140, 15), 3),
                     turned(at(7, "m_splinter.png", -165, 60), 25),
                     turned(at(7, "m_splinter.png", -45, -295), -20),
                     done(at(8, "m_rash.png", 20, -100), 3),
                     mouthPill(9),
                     at(10, "m_vein.png", -172, 62),
                     done(at(11, "m_heartbeat.png", 35, -45), 2),
                     plateFinger()};
    return p;
}
} // namespace

const std::vector<ToolDesign>& ContentDesign::tools()
{
    // Built on the first call and kept until the program ends, so references to the table or its
    // rows stay valid. Initialisation of a local static is thread-safe in C++11 and later.
    static const std::vector<ToolDesign> t = makeTools();
    return t;
}

const ToolDesign& ContentDesign::tool(int id)
{
    const std::vector<ToolDesign>& t = tools();
    // Negative ids are rejected before the cast to an unsigned index. The upper bound follows the
    // table, so a new row needs no change here.
    if (id < 0 || id >= static_cast<int>(t.size())) throw std::out_of_range("tool id");
    return t[static_cast<size_t>(id)];
}

const std::vector<PatientDesign>& ContentDesign::patients()
{
    // Built once, like the tool table, and in id order.
    static const std::vector<PatientDesign> p = makePatients();
    return p;
}
