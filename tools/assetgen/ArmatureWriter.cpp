/*
 * Describes the pack's skeletal animations in memory and writes each exported file as JSON. Small
 * helpers make bones, keys and movements, one builder function per file assembles them into
 * armatures, and the constructor collects the results in files_. Writing and checking against the
 * animation table both just read that list, so neither depends on the other having run. Role and
 * tool files follow the patients and tools of ContentDesign, so a new entry there gets its
 * armature here.
 */
#include "ArmatureWriter.h"

#include "AnimationTable.h"
#include "ContentDesign.h"
#include "JsonOut.h"
#include "PackWriter.h"

#include <cstdio>

namespace {
using Bone = ArmatureWriter::Bone;
using Key = ArmatureWriter::Key;
using Movement = ArmatureWriter::Movement;
using Armature = ArmatureWriter::Armature;
using File = ArmatureWriter::File;

// A bone given no pictures gets display -1, which is how the eye sockets of a patient become bare
// anchors for the pupils. Otherwise the pictures are numbered in the order given, and keys refer
// to them by that index.
Bone bone(std::string name, std::vector<std::string> frames, double x = 0, double y = 0, int z = 0,
          std::string parent = "")
{
    Bone b;
    b.name = std::move(name);
    b.parent = std::move(parent);
    b.x = x;
    b.y = y;
    b.z = z;
    for (std::string& f : frames) b.displays.push_back({std::move(f), 0, 0});
    if (b.displays.empty()) b.display = -1;
    return b;
}

// The pictures stay in the list while display is -1, so a movement can still bring the bone up
// with show and an index.
Bone hiddenBone(Bone b)
{
    b.display = -1;
    return b;
}

// Base of the key helpers: it sets the frame alone and leaves the rest at Key's defaults. Each
// helper below adds its own values, so a channel it does not name goes back to its default at that
// frame instead of carrying on from the key before.
Key at(int frame)
{
    Key k;
    k.frame = frame;
    return k;
}

Key move(int frame, double x, double y)
{
    Key k = at(frame);
    k.x = x;
    k.y = y;
    return k;
}

Key turn(int frame, double degrees)
{
    Key k = at(frame);
    k.rotation = degrees;
    return k;
}

// A negative sy means "same as sx": grow(15, 1.3) scales both axes by 1.3, while grow(10, 1.08,
// 0.92) widens and flattens. A mirrored y scale therefore cannot be asked for through this helper.
Key grow(int frame, double sx, double sy = -1)
{
    Key k = at(frame);
    k.scaleX = sx;
    k.scaleY = sy < 0 ? sx : sy;
    return k;
}

Key fade(int frame, int opacity)
{
    Key k = at(frame);
    k.opacity = opacity;
    return k;
}

// Takes a finished key and adds a picture index, so it wraps the other helpers, as in show(fade(0,
// 0), fx). Index -1 hides the bone.
Key show(Key k, int display)
{
    k.display = display;
    return k;
}

Movement movement(std::string name, int duration, bool loop)
{
    Movement m;
    m.name = std::move(name);
    m.duration = duration;
    m.loop = loop;
    return m;
}

// A bone that pulses (scale up and back) over a movement.
std::vector<Key> pulse(int duration, double peak)
{
    // The first and last keys are equal, so a looping movement restarts without a jump. pulse(60,
    // 1.2) puts its keys at frames 0, 30 and 60.
    return {grow(0, 1), grow(duration / 2, peak), grow(duration, 1)};
}

std::vector<Key> spin(int duration, double degrees)
{
    // With 360 degrees the last key looks the same as the first, which lets the sun loop without a
    // visible step.
    return {turn(0, 0), turn(duration, degrees)};
}

std::vector<Key> bob(int duration, double dy)
{
    // Rises by dy at half time and returns to the starting point, so it can loop; a negative dy
    // would dip instead.
    return {move(0, 0, 0), move(duration / 2, 0, dy), move(duration, 0, 0)};
}

Armature loadAnimation()
{
    Armature a{"LoadAnimation",
               {bone("heart", {"load_heart.png"}, 0, 30, 0), bone("text", {"load_text.png"}, 0, -40, 1)},
               {}};
    // The three dots stand in a row after the text, at x 90, 120 and 150.
    for (int i = 0; i < 3; ++i)
        a.bones.push_back(bone("dot" + std::to_string(i), {"load_dot.png"}, 90 + i * 30.0, -40, 2));
    Movement m = movement("Ani_loading", 60, true);
    m.bones["heart"] = pulse(60, 1.2);
    // The dots appear one after another: they fade in over frames 10-20, 25-35 and 40-50. The
    // second key holds opacity 0 until the fade starts; without it a dot would brighten slowly
    // from frame 0. The last fade must end before frame 60, so a longer row needs a longer
    // movement.
    for (int i = 0; i < 3; ++i)
        m.bones["dot" + std::to_string(i)] = {fade(0, 0), fade(10 + i * 15, 0), fade(20 + i * 15, 255),
                                              fade(60, 255)};
    Movement m1 = movement("Ani_loading1", 40, true);
    m1.bones["heart"] = {turn(0, -10), turn(20, 10), turn(40, -10)};
    m1.bones["text"] = bob(40, 6);
    a.movements = {m, m1};
    return a;
}

File homeFile()
{
    File f{"Ani/Home/Home.ExportJson", {"Ani/Home/Home.plist"}, {}};
    Armature car{"HomeCar",
                 {bone("Layer_body", {"car_body.png"}, -150, 75, 1),
                  bone("Layer_wheel_back", {"car_wheel.png"}, -240, 15, 2),
                  bone("Layer_wheel_front", {"car_wheel.png"}, -60, 15, 2),
                  hiddenBone(bone("Layer_light", {"car_light.png"}, -20, 70, 3))},
                 {}};
    // The car drives in from the right edge and brakes ("shache") before it stops.
    Movement drive = movement("Ani_car", 120, false);
    // Starts 400 to the right of the rest position, overshoots it by 30 at frame 90, dips by 4 and
    // settles at offset 0.
    drive.bones["Layer_body"] = {move(0, 400, 0), move(90, -30, 0), move(105, 0, -4), move(120, 0, 0)};
    // Same path as the body apart from the dip, with two full turns during the drive and 40
    // degrees more while the car settles. The frames must stay in step with the body's or the
    // wheels come away from it.
    drive.bones["Layer_wheel_back"] = {Key{0, 400, 0, 0, 1, 1, 255, -2, true},
                                       Key{90, -30, 0, -720, 1, 1, 255, -2, true},
                                       Key{120, 0, 0, -760, 1, 1, 255, -2, true}};
    // Both wheels can share one list because key positions are offsets from each bone's own rest
    // position, here x -240 and -60.
    drive.bones["Layer_wheel_front"] = drive.bones["Layer_wheel_back"];
    // Frame 80 comes ten frames before the car reaches the end of its overshoot.
    drive.events = {{80, "shache", "Layer_body"}};
    Movement idle = movement("Ani_car_idle", 60, true);
    idle.bones["Layer_body"] = bob(60, 3);
    // The light rests hidden, so the first key has to choose picture 0. The drive movement has no
    // keys for this bone.
    idle.bones["Layer_light"] = {show(fade(0, 255), 0), fade(30, 80), fade(60, 255)};
    car.movements = {drive, idle};
    Armature start{"HomeStart", {bone("Layer_burst", {"start_burst.png"}, 0, 0, 0)}, {}};
    Movement go = movement("Ani_start", 45, false);
    // The key at frame 30 names a rotation and no scale, so the scale there is Key's default and
    // not the 1.2 of frame 20. The last key spells out all values to grow and vanish together.
    go.bones["Layer_burst"] = {grow(0, 0.3), grow(20, 1.2), turn(30, 20),
                               Key{45, 0, 0, 0, 1.5, 1.5, 0, -2, true}};
    start.movements = {go};
    f.armatures = {car, start};
    return f;
}

File commonFile()
{
    File f{"Ani/Common/Common.ExportJson", {"Ani/Common/Common.plist"}, {}};
    Armature ring{"GlowRing", {bone("Layer_ring", {"glow_ring.png"})}, {}};
    Movement m = movement("Ani_guangquan", 60, true);
    // Written as full keys because rotation, scale and opacity change at the same frames, which a
    // single helper cannot express.
    m.bones["Layer_ring"] = {Key{0, 0, 0, 0, 0.9, 0.9, 255, -2, true},
                             Key{30, 0, 0, 90, 1.1, 1.1, 150, -2, true},
                             Key{60, 0, 0, 180, 0.9, 0.9, 255, -2, true}};
    ring.movements = {m};
    Armature guide{"Guide", {bone("Layer_sparkle", {"guide_sparkle.png"})}, {}};
    Movement g = movement("Ani_guide", 40, true);
    g.bones["Layer_sparkle"] = pulse(40, 1.4);
    guide.movements = {g};
    Armature arrow{"NextArrow", {bone("Layer_arrow", {"next_arrow.png"})}, {}};
    Movement n = movement("Ani_next", 40, true);
    n.bones["Layer_arrow"] = {move(0, 0, 0), move(20, 10, 0), move(40, 0, 0)};
    arrow.movements = {n};
    f.armatures = {ring, guide, arrow};
    return f;
}

File selectFile()
{
    File f{"Ani/Select/Select.ExportJson", {"Ani/Select/Select.plist"}, {}};
    // Picture i of this list is role i. Bones that share the list give the same index the same
    // role, and the movements below set no display, so they do not decide which role is seen.
    std::vector<std::string> roles;
    for (int i = 0; i < 6; ++i) roles.push_back("select_role_" + std::to_string(i) + ".png");
    Armature sel{"SelectRole",
                 {bone("Layer_ring", {"select_ring.png"}, 0, 0, 0), bone("Layer_arrows", roles, 0, 0, 1)},
                 {}};
    Movement m = movement("Ani_select", 50, false);
    // Both bones end at opacity 0, so this one-shot movement leaves nothing on screen when it
    // completes.
    m.bones["Layer_arrows"] = {grow(0, 1), grow(15, 1.3), grow(35, 1.2),
                               Key{50, 0, 40, 0, 1.5, 1.5, 0, -2, true}};
    m.bones["Layer_ring"] = {Key{0, 0, 0, 0, 0.5, 0.5, 255, -2, true},
                             Key{50, 0, 0, 180, 1.6, 1.6, 0, -2, true}};
    sel.movements = {m};
    Armature unlock{"UnlockRole",
                    {bone("Layer4", roles, 0, 0, 0), bone("Layer_arrows", roles, 0, 0, 1),
                     bone("Layer_lock", {"unlock_lock.png"}, 0, 0, 2)},
                    {}};
    Movement u = movement("Ani_jiesuorenwu", 70, false);
    // The lock shakes, then rises by 80 while fading out by frame 40. The role starts to fade in
    // at frame 30, so the two overlap for ten frames.
    u.bones["Layer_lock"] = {grow(0, 1), turn(10, -15), turn(20, 15),
                             Key{40, 0, 80, 0, 1.4, 1.4, 0, -2, true}};
    u.bones["Layer_arrows"] = {fade(0, 0), fade(30, 0), grow(50, 1.2), grow(70, 1)};
    // A faint copy of the role behind the main one, at opacity 120, that swells and fades away
    // over the whole movement.
    u.bones["Layer4"] = {Key{0, 0, 0, 0, 1, 1, 120, -2, true}, Key{70, 0, 0, 0, 1.6, 1.6, 0, -2, true}};
    unlock.movements = {u};
    struct Scenery {
        const char* armature;
        const char* movement;
        const char* frame;
        int duration;
    };
    // One row for each simple looping armature with a single bone; balloon, butterfly and bunny
    // take the plain bob in the last branch below. A new row also needs a record in AnimationTable
    // if it is to be found by id.
    const Scenery scenery[] = {{"Sun", "Ani_sun", "sun.png", 240},
                               {"Cloud", "Ani_cloud", "cloud.png", 240},
                               {"Balloon", "Ani_balloon", "balloon.png", 120},
                               {"Butterfly", "Ani_butterfly", "butterfly.png", 60},
                               {"Flower", "Ani_flower", "flower.png", 90},
                               {"Bunny", "Ani_bunny", "bunny.png", 60}};
    for (const Scenery& s : scenery) {
        Armature a{s.armature, {bone("Layer_1", {s.frame})}, {}};
        Movement sm = movement(s.movement, s.duration, true);
        // Copied into a string so that the comparisons below look at the text; comparing the const
        // char pointers would compare addresses.
        std::string name = s.armature;
        if (name == "Sun")
            sm.bones["Layer_1"] = spin(s.duration, 360);
        else if (name == "Cloud")
            sm.bones["Layer_1"] = {move(0, 0, 0), move(s.duration / 2, 40, 0), move(s.duration, 0, 0)};
        else if (name == "Flower")
            sm.bones["Layer_1"] = {turn(0, -8), turn(s.duration / 2, 8), turn(s.duration, -8)};
        else
            sm.bones["Layer_1"] = bob(s.duration, 14);
        a.movements = {sm};
        f.armatures.push_back(a);
    }
    Armature dove{"Dove", {bone("Layer_dove", {"dove_up.png", "dove_down.png"})}, {}};
    Movement d = movement("Ani_dove", 20, true);
    // The wings flap by swapping pictures every ten frames: 0 up, 1 down, then 0 again to meet the
    // start of the loop.
    d.bones["Layer_dove"] = {show(at(0), 0), show(at(10), 1), show(at(20), 0)};
    // The two keys that have a successor hold still until it, since a change of picture has
    // nothing to blend. The last key has none after it and keeps the default.
    d.bones["Layer_dove"][0].tween = false;
    d.bones["Layer_dove"][1].tween = false;
    dove.movements = {d};
    f.armatures.push_back(dove);
    f.armatures.push_back(sel);
    f.armatures.push_back(unlock);
    return f;
}

File gameFile()
{
    File f{"Ani/Game/Game.ExportJson", {"Ani/Game/Game.plist"}, {}};
    Armature shake{"Shake", {bone("Layer_phone", {"shake_phone.png"})}, {}};
    Movement s = movement("Ani_shake", 30, true);
    // Four swings in 30 frames, 7 or 8 frames each because 30 does not divide evenly; it ends at
    // the starting angle so the loop is smooth.
    s.bones["Layer_phone"] = {turn(0, -15), turn(8, 15), turn(15, -15), turn(23, 15), turn(30, -15)};
    shake.movements = {s};
    Armature timer{
        "Timer",
        {bone("Layer_clock", {"timer_clock.png"}), bone("Layer_hand", {"timer_hand.png"}, 0, -10, 1)},
        {}};
    // Three seconds of ticking, then the alarm ("time") rings and the clock shakes.
    Movement t = movement("Ani_time", 210, false);
    // One full turn during the ticking, then 360 again at frame 210 so the hand stands still while
    // the alarm rings.
    t.bones["Layer_hand"] = {turn(0, 0), turn(180, 360), turn(210, 360)};
    // The pair of zero keys holds the clock upright until frame 180, the same frame as the "time"
    // event. If one is moved, the other must follow so that sound and shaking begin together.
    t.bones["Layer_clock"] = {turn(0, 0),     turn(180, 0),  turn(186, -12), turn(192, 12),
                              turn(198, -12), turn(204, 12), turn(210, 0)};
    t.events = {{180, "time", "Layer_clock"}};
    timer.movements = {t};
    Armature cold{"Cold", {}, {}};
    // Five flakes at x -180, -90, 0, 90 and 180; even ones start at y 280 and odd ones at 220, so
    // they do not form a straight line.
    for (int i = 0; i < 5; ++i)
        cold.bones.push_back(bone("Layer_snow" + std::to_string(i), {"snowflake.png"}, -180 + i * 90.0,
                                  280 - (i % 2) * 60.0, i));
    cold.bones.push_back(bone("Layer_breath", {"cold_breath.png"}, 80, 100, 6));
    Movement c = movement("Ani_leng", 90, true);
    // Each flake falls 160 and makes half a turn while it fades to 60. Even flakes drift 10 to the
    // left and odd ones 10 to the right.
    for (int i = 0; i < 5; ++i)
        c.bones["Layer_snow" + std::to_string(i)] = {
            Key{0, 0, 0, 0, 1, 1, 255, -2, true},
            Key{90, 10.0 * (i % 2 ? 1 : -1), -160, 180, 1, 1, 60, -2, true}};
    c.bones["Layer_breath"] = {fade(0, 0), Key{45, 20, 10, 0, 1.2, 1.2, 255, -2, true}, fade(90, 0)};
    cold.movements = {c};
    Armature box{
        "PropBox",
        {bone("Layer_box", {"propbox_base.png"}, 0, 0, 0), bone("Layer_lid", {"propbox_lid.png"}, 0, 50, 1)},
        {}};
    Movement open = movement("Ani_prop_open", 30, false);
    // The lid reaches its open pose at frame 20 and repeats it at 30, so it rests open while the
    // box finishes its squash.
    open.bones["Layer_lid"] = {turn(0, 0), Key{20, -30, 40, -50, 1, 1, 255, -2, true},
                               Key{30, -30, 40, -50, 1, 1, 255, -2, true}};
    open.bones["Layer_box"] = {grow(0, 1), grow(10, 1.08, 0.92), grow(30, 1)};
    Movement close = movement("Ani_prop_close", 25, false);
    // Begins in exactly the pose where Ani_prop_open ends: offset (-30, 40) and rotation -50.
    // Change both together, or the lid jumps when closing follows opening. This movement has no
    // record in AnimationTable.
    close.bones["Layer_lid"] = {Key{0, -30, 40, -50, 1, 1, 255, -2, true}, turn(20, 0), turn(25, 0)};
    close.bones["Layer_box"] = {grow(0, 1), grow(20, 1.05, 0.95), grow(25, 1)};
    box.movements = {open, close};
    Armature fracture{"Fracture", {bone("Layer_crack", {"fracture_crack.png"})}, {}};
    Movement fr = movement("Ani_fracture", 40, true);
    fr.bones["Layer_crack"] = {Key{0, 0, 0, 0, 1, 1, 255, -2, true},
                               Key{20, 0, 0, 0, 1.2, 1.2, 140, -2, true},
                               Key{40, 0, 0, 0, 1, 1, 255, -2, true}};
    fracture.movements = {fr};
    f.armatures = {shake, timer, cold, box, fracture};
    return f;
}

File rewardFile()
{
    File f{"Ani/Reward/Reward.ExportJson", {"Ani/Reward/Reward.plist"}, {}};
    Armature cheer{"Cheer", {}, {}};
    // Two rows of three: i % 3 picks the column at x -220, 0 or 220, and i / 3 the row at y 300 or
    // -260. Stars and hearts alternate; i = 4 is a star at (0, -260).
    for (int i = 0; i < 6; ++i)
        cheer.bones.push_back(bone("Layer_" + std::to_string(i),
                                   {i % 2 ? "cheer_heart.png" : "cheer_star.png"}, (i % 3 - 1) * 220.0,
                                   300 - (i / 3) * 560.0, i));
    Movement c = movement("Ani_cheer", 60, true);
    for (int i = 0; i < 6; ++i)
        c.bones["Layer_" + std::to_string(i)] = {Key{0, 0, 0, -15, 1, 1, 255, -2, true},
                                                 Key{30, 0, 20, 15, 1.3, 1.3, 255, -2, true},
                                                 Key{60, 0, 0, -15, 1, 1, 255, -2, true}};
    cheer.movements = {c};
    Armature chest{
        "Chest", {bone("Layer_chest", {"chest_shut.png", "chest_full.png", "chest_empty.png"})}, {}};
    Movement full = movement("Ani_baoxiang_dakai_youbao", 60, false);
    // Picture 0 is the shut chest, 1 the full one and 2 the empty one. Both movements rock the
    // shut chest in the same way, so the outcome is not given away until frame 30, where this one
    // shows picture 1 and the other picture 2.
    full.bones["Layer_chest"] = {show(turn(0, 0), 0), turn(10, -10), turn(20, 10), show(grow(30, 1.2), 1),
                                 grow(60, 1.3)};
    Movement empty = movement("Ani_baoxiang_dakai_meibao", 60, false);
    empty.bones["Layer_chest"] = {show(turn(0, 0), 0), turn(10, -10), turn(20, 10), show(grow(30, 1.1), 2),
                                  grow(60, 1)};
    chest.movements = {full, empty};
    Armature congrats{"Congrats", {bone("Layer_rays", {"congrats_rays.png"})}, {}};
    Movement g = movement("Ani_congrats", 120, true);
    g.bones["Layer_rays"] = spin(120, 180);
    congrats.movements = {g};
    f.armatures = {cheer, chest, congrats};
    return f;
}

// The patient: body parts as bones; the eye bones hold the pupils at rest offset (0, 0) under their
// sockets, so code can move them by a few points.
File roleFile(const PatientDesign& p)
{
    // For id 3 this gives the armature and folder name Role3 and picture names starting with
    // role3_. AnimationTable composes the same name and path on its own, so the two must change
    // together.
    std::string n = "Role" + std::to_string(p.id);
    std::string pre = "role" + std::to_string(p.id) + "_";
    File f{"Ani/" + n + "/" + n + ".ExportJson", {"Ani/" + n + "/" + n + ".plist"}, {}};
    // Both arms use one picture; position and rest angle are mirrored, -40 on the left and 40 on
    // the right.
    Bone armL = bone("Layer_arm_left", {pre + "arm.png"}, -146, 22, 2);
    armL.rotation = -40;
    Bone armR = bone("Layer_arm_right", {pre + "arm.png"}, 146, 22, 2);
    armR.rotation = 40;
    // The z values stack the face: head 3, sockets 4, pupils 5, lids and mouth 6. The lids sit at
    // the same position as the sockets so that they cover the pupils when shown. A pupil names its
    // socket as parent, so moving a socket takes the pupil along, but its lid has to be moved
    // separately.
    Armature a{n,
               {bone("Layer_leg_left", {pre + "leg.png"}, -50, -270, 0),
                bone("Layer_leg_right", {pre + "leg.png"}, 50, -270, 0),
                bone("Layer_body", {pre + "body.png"}, 0, -100, 1), armL, armR,
                bone("Layer_head", {pre + "head.png"}, 0, 120, 3), bone("Layer_eye_left", {}, -38, 130, 4),
                bone("Layer_eye_right", {}, 38, 130, 4),
                bone("Layer_eyeball_left", {pre + "pupil.png"}, 0, 0, 5, "Layer_eye_left"),
                bone("Layer_eyecball_right", {pre + "pupil.png"}, 0, 0, 5, "Layer_eye_right"),
                hiddenBone(bone("Layer_lid_left", {pre + "lid.png"}, -38, 130, 6)),
                hiddenBone(bone("Layer_lid_right", {pre + "lid.png"}, 38, 130, 6)),
                bone("Layer_mouth",
                     {pre + "mouth_calm.png", pre + "mouth_happy.png", pre + "mouth_cold.png",
                      pre + "mouth_worry.png"},
                     0, 70, 6)},
               {}};
    // One key at frame 0 fixes the mouth for the whole movement. The index follows the picture
    // order above: 0 calm, 1 happy, 2 cold, 3 worry.
    auto mouth = [](int display) {
        Key k = show(at(0), display);
        return std::vector<Key>{k};
    };
    // The name comes from AnimationTable, so the movement and its record cannot drift apart. The
    // index passed here is the expression number used for the record's id.
    Movement normal = movement(AnimationTable::roleExpression(0), 120, true);
    normal.bones["Layer_body"] = {grow(0, 1), grow(60, 1.0, 1.02), grow(120, 1)};
    normal.bones["Layer_head"] = bob(120, 3);
    normal.bones["Layer_mouth"] = mouth(0);
    Movement blink = movement(AnimationTable::roleExpression(1), 14, false);
    for (const char* lid : {"Layer_lid_left", "Layer_lid_right"}) {
        // The lids are hidden at rest, so a blink shows them at frame 0 and hides them again at
        // frame 12, two frames before the movement ends. Without the second key the eyes would be
        // left shut.
        blink.bones[lid] = {show(at(0), 0), show(at(12), -1)};
        // The lid holds still until the next key instead of blending towards it.
        blink.bones[lid][0].tween = false;
    }
    blink.bones["Layer_mouth"] = mouth(0);
    Movement happy = movement(AnimationTable::roleExpression(2), 60, false);
    happy.bones["Layer_head"] = {move(0, 0, 0), move(15, 0, 12), move(30, 0, 0), move(45, 0, 8),
                                 move(60, 0, 0)};
    happy.bones["Layer_arm_left"] = {turn(0, 0), turn(30, -20), turn(60, 0)};
    happy.bones["Layer_arm_right"] = {turn(0, 0), turn(30, 20), turn(60, 0)};
    happy.bones["Layer_mouth"] = mouth(1);
    Movement cold = movement(AnimationTable::roleExpression(3), 90, false);
    std::vector<Key> shiver;
    // Sixteen keys, six frames apart, alternate between x -3 and 3: frame 0 gives -3, frame 6
    // gives 3 and frame 90 gives 3. Body and head share the list, so they shake as one.
    for (int fr = 0; fr <= 90; fr += 6) shiver.push_back(move(fr, (fr / 6) % 2 ? 3 : -3, 0));
    cold.bones["Layer_body"] = shiver;
    cold.bones["Layer_head"] = shiver;
    cold.bones["Layer_mouth"] = mouth(2);
    Movement worry = movement(AnimationTable::roleExpression(4), 60, true);
    worry.bones["Layer_head"] = {turn(0, -4), turn(30, 4), turn(60, -4)};
    worry.bones["Layer_mouth"] = mouth(3);
    a.movements = {normal, blink, happy, cold, worry};
    f.armatures = {a};
    return f;
}

// Each tool's armature shows the tool (the same drawing as its picture) and an effect bone. Touch is a
// gentle wobble while it is dragged; trigger and hit are one-shot, so their completion drives the
// treatment (the laser's hit loops: each loop zaps once).
File toolsFile()
{
    File f{"Ani/Tools/Tools.ExportJson", {"Ani/Tools/Tools.plist"}, {}};
    for (const ToolDesign& t : ContentDesign::tools()) {
        char name[16];
        // The same two-digit format as in AnimationTable; a different one would leave the tool
        // records without their armature.
        std::snprintf(name, sizeof name, "Tool%02d", t.id);
        Armature a{name,
                   {bone("Layer_tool", {"anitool_" + t.key + ".png"}, 0, 0, 0),
                    hiddenBone(bone("Layer_fx",
                                    {"fx_sparkle.png", "fx_drop.png", "fx_beam.png", "fx_zap.png",
                                     "fx_blood.png", "fx_wave.png"},
                                    -38, -38, 1))},
                   {}};
        // An index into the picture list of Layer_fx: 0 sparkle, 1 drop, 2 beam, 3 zap, 4 blood, 5
        // wave. A tool whose key matches none of the tests keeps the sparkle, so a renamed key
        // changes its effect without any error. Reordering the pictures means renumbering these
        // too.
        int fx = 0;
        if (t.key == "syrup" || t.key == "spray" || t.key == "drip" || t.key == "potion" ||
            t.key == "ointment")
            fx = 1;
        if (t.key == "laser") fx = 2;
        if (t.key == "defib" || t.key == "ecgpads") fx = 3;
        if (t.key == "plate" || t.key == "syringe") fx = 4;
        if (t.key == "scanner" || t.key == "scope" || t.key == "suction" || t.key == "stethoscope") fx = 5;

        // This name and the two below are written out here and again in
        // AnimationTable::toolMovement; both places must agree for the records to resolve.
        Movement touch = movement("Ani_touch", 40, true);
        touch.bones["Layer_tool"] = {turn(0, -6), turn(20, 6), turn(40, -6)};

        Movement trigger = movement("Ani_trigger", t.triggerFrames, t.triggerLoops);
        // A looping trigger swings the tool and ends at its starting angle. The quarters use
        // integer division: 90 frames give keys at 0, 22, 45, 67 and 90. Fewer than four frames
        // would put several keys on the same frame.
        if (t.triggerLoops)
            trigger.bones["Layer_tool"] = {turn(0, -20), turn(t.triggerFrames / 4, 20),
                                           turn(t.triggerFrames / 2, -20), turn(3 * t.triggerFrames / 4, 20),
                                           turn(t.triggerFrames, -20)};
        else
            trigger.bones["Layer_tool"] = {grow(0, 1), grow(t.triggerFrames / 2, 1.15),
                                           grow(t.triggerFrames, 1)};
        // The effect fades in until half time, fades out and is then hidden. The first key chooses
        // the picture again, so a looping trigger shows it anew in each round.
        trigger.bones["Layer_fx"] = {show(fade(0, 0), fx), fade(t.triggerFrames / 2, 255),
                                     show(fade(t.triggerFrames, 0), -1)};

        Movement hit = movement("Ani_hit", t.hitFrames, t.hitLoops);
        // Two short jabs of 6 points towards the lower left, each returning to rest, so it serves
        // both a single hit and a looping one.
        hit.bones["Layer_tool"] = {move(0, 0, 0), move(t.hitFrames / 4, -6, -6), move(t.hitFrames / 2, 0, 0),
                                   move(3 * t.hitFrames / 4, -6, -6), move(t.hitFrames, 0, 0)};
        // The effect swells to 1.3 at half time and shrinks back while fading to nothing. A
        // one-shot hit then hides the bone with -1; a looping one passes -2, which keyJson leaves
        // out, so its last key carries no change of picture.
        hit.bones["Layer_fx"] = {
            show(Key{0, 0, 0, 0, 0.6, 0.6, 255, -2, true}, fx),
            Key{t.hitFrames / 2, -6, -6, 0, 1.3, 1.3, 255, -2, true},
            show(Key{t.hitFrames, 0, 0, 0, 0.6, 0.6, 0, -2, true}, t.hitLoops ? -2 : -1)};
        // The stop event counts back from the end: with 120 frames the beeping runs from frame 5
        // to 110. hitFrames must stay above 15, or the stop would not come after the start.
        if (t.id == 0) // the thermometer beeps while it measures
            hit.events = {{5, "didi", "Layer_tool"}, {t.hitFrames - 10, "didi_stop", "Layer_tool"}};
        // Assigns the whole list instead of adding to it, which loses nothing because these ids
        // differ from the one above. Two frames before the end keeps the event inside the
        // movement.
        if (t.id == 4 || t.id == 13 || t.id == 20) // their looping sounds stop when the work is done
            hit.events = {{t.hitFrames - 2, "w_stop", "Layer_tool"}};
        // These two tools stop their sound at the end of the trigger as well; tool 4 does so in
        // its hit alone.
        if (t.id == 13 || t.id == 20) trigger.events = {{t.triggerFrames - 2, "w_stop", "Layer_tool"}};
        // Frame 40 is fixed, so this tool's triggerFrames must be larger than 40 for the event to
        // lie within the movement.
        if (t.id == 22) // the needle pricks: the prick movement takes over and the blood drop falls
            trigger.events = {{40, "zhen_tip", "Layer_tool"}};
        a.movements = {touch, trigger, hit};
        if (t.id == 22) {
            // Record 303 names this movement. It is added last, so touch, trigger and hit keep
            // indices 0 to 2 for this tool too. The drop is picture 4 of Layer_fx; it falls by 30
            // up to frame 30 and is hidden at frame 40.
            Movement prick = movement("Ani_zhen", 40, false);
            prick.bones["Layer_fx"] = {show(move(0, 0, 0), 4), move(30, 0, -30), show(move(40, 0, -30), -1)};
            prick.events = {{10, "zhuxue", "Layer_fx"}};
            a.movements.push_back(prick);
        }
        f.armatures.push_back(a);
    }
    return f;
}

// The mini-game armatures are played by index, so the order of their movements is fixed.
File hitMouseFile()
{
    File f{"Minigames/HitMouse/HitMouseAni.json", {"Minigames/HitMouse/hitmouse.plist"}, {}};
    // Hammer and mice share one armature, so each movement shows one of the two bones and hides
    // the other with -1.
    Armature a{"HitMouseAni",
               {hiddenBone(bone("Layer_hammer", {"hm_hammer.png"}, 0, 40, 1)),
                // Shown at rest, so a mouse's content size (its hit box) is the mouse picture's.
                bone("Layer_mouse",
                     {"hm_mouse_0.png", "hm_mouse_0_ko.png", "hm_mouse_1.png", "hm_mouse_1_ko.png",
                      "hm_mouse_2.png", "hm_mouse_2_ko.png"},
                     0, 0, 0)},
               {}};
    // Index 0 is the blow and index 1 the waiting hammer. Both must hide the mouse explicitly,
    // because it is shown at rest.
    Movement blow = movement("Ani_hammer_hit", 15, false);
    blow.bones["Layer_hammer"] = {show(turn(0, 0), 0), turn(6, -70), turn(15, 0)};
    blow.bones["Layer_mouse"] = {show(at(0), -1)};
    Movement wait = movement("Ani_hammer_idle", 60, true);
    wait.bones["Layer_hammer"] = {show(turn(0, -5), 0), turn(30, 5), turn(60, -5)};
    wait.bones["Layer_mouse"] = {show(at(0), -1)};
    a.movements = {blow, wait};
    // Indices 2..7: run and knock-out for kinds 1, 2 and 0.
    const int kinds[3] = {1, 2, 0};
    // Each kind adds two movements in the order of the array: kind 1 gets indices 2 and 3, kind 2
    // gets 4 and 5, kind 0 gets 6 and 7. Reordering the array changes which mouse an index plays.
    for (int kind : kinds) {
        Movement run = movement("Ani_mouse" + std::to_string(kind) + "_run", 20, true);
        // The pictures come in pairs, running and knocked out, so kind 2 uses 4 here and 5 below.
        run.bones["Layer_mouse"] = {show(turn(0, -8), kind * 2), turn(10, 8), turn(20, -8)};
        run.bones["Layer_hammer"] = {show(at(0), -1)};
        Movement ko = movement("Ani_mouse" + std::to_string(kind) + "_ko", 30, false);
        // The knocked-out mouse starts enlarged, shrinks to normal size by frame 20 and fades out
        // by frame 30.
        ko.bones["Layer_mouse"] = {show(grow(0, 1.2), kind * 2 + 1), grow(20, 1), fade(30, 0)};
        ko.bones["Layer_hammer"] = {show(at(0), -1)};
        a.movements.push_back(run);
        a.movements.push_back(ko);
    }
    f.armatures = {a};
    return f;
}

File findCatFile()
{
    File f{"Minigames/FindCat/FindCatAni.json", {"Minigames/FindCat/FindCatAni.plist"}, {}};
    // The cat has the lowest z and so stands behind the box, which hides it when it sinks; the
    // cross has the highest and lies in front. Cat and cross rest hidden until a movement shows
    // them.
    Armature a{"FindCatAni",
               {hiddenBone(bone("Layer_cat", {"fc_cat.png"}, 0, 20, 0)),
                bone("Layer_box", {"fc_box.png", "fc_box_open.png"}, 0, 0, 1),
                hiddenBone(bone("Layer_cross", {"fc_cross.png"}, 0, 0, 2))},
               {}};
    auto seq = [](const char* name, int frames, bool loop) { return movement(name, frames, loop); };
    Movement withCat = seq("Ani_box_cat", 60, false); // 0: the cat shows, then hides in its box
    // It ends low enough that not even its ears show over the lid while the boxes move.
    withCat.bones["Layer_cat"] = {show(move(0, 0, 60), 0), move(40, 0, 60), move(60, 0, -30)};
    withCat.bones["Layer_box"] = {show(at(0), 0)};
    Movement empty = seq("Ani_box_empty", 60, false); // 1
    empty.bones["Layer_box"] = {show(at(0), 0)};
    empty.bones["Layer_cat"] = {show(at(0), -1)};
    Movement idle = seq("Ani_box_idle", 30, true); // 2
    idle.bones["Layer_box"] = {show(grow(0, 1), 0), grow(15, 1.03, 0.97), grow(30, 1)};
    Movement wobble = seq("Ani_box_wobble", 20, false); // 3
    // Sets no picture and has no keys for the cat or the cross; it just rocks the box and brings
    // it back upright.
    wobble.bones["Layer_box"] = {turn(0, -5), turn(10, 5), turn(20, 0)};
    Movement openCat = seq("Ani_open_cat", 40, false); // 4
    // Picture 1 is the open box. A single key at frame 0 opens it at once, and the cat then jumps
    // up to 70 and settles at 60.
    openCat.bones["Layer_box"] = {show(at(0), 1)};
    openCat.bones["Layer_cat"] = {show(move(0, 0, 0), 0), move(20, 0, 70), move(40, 0, 60)};
    Movement openEmpty = seq("Ani_open_empty", 40, false); // 5
    openEmpty.bones["Layer_box"] = {show(at(0), 1)};
    openEmpty.bones["Layer_cat"] = {show(at(0), -1)};
    Movement wrong = seq("Ani_open_wrong", 40, false); // 6
    wrong.bones["Layer_box"] = {show(at(0), 1)};
    // The cross springs from 0.3 to 1.2 and settles at full size, over the open box. It is the one
    // movement here that shows this bone.
    wrong.bones["Layer_cross"] = {show(grow(0, 0.3), 0), grow(20, 1.2), grow(40, 1)};
    // The position in this list is the index noted beside each movement above, so new movements
    // belong at the end.
    a.movements = {withCat, empty, idle, wobble, openCat, openEmpty, wrong};
    f.armatures = {a};
    return f;
}

// Writes the frame and leaves out each value that equals its resting value: 0 for position and
// rotation, 1 for scale, 255 for opacity, -2 for display, true for tween. A reader has to assume
// the same values for absent members. The middle key of the glow ring, for example, yields frame
// 30, rotation 90, both scales 1.1 and opacity 150, with no x, y, display or tween.
JsonOut::Value keyJson(JsonOut& j, const Key& k)
{
    JsonOut::Value o = j.object();
    j.set(o, "frame", k.frame);
    if (k.x != 0) j.set(o, "x", k.x);
    if (k.y != 0) j.set(o, "y", k.y);
    if (k.rotation != 0) j.set(o, "rotation", k.rotation);
    if (k.scaleX != 1) j.set(o, "scaleX", k.scaleX);
    if (k.scaleY != 1) j.set(o, "scaleY", k.scaleY);
    if (k.opacity != 255) j.set(o, "opacity", k.opacity);
    if (k.display != -2) j.set(o, "display", k.display);
    if (!k.tween) j.set(o, "tween", false);
    return o;
}
} // namespace

ArmatureWriter::ArmatureWriter()
{
    // The loading animation has no record in AnimationTable, nor do the two mini-game files at the
    // end, so verifyAnimationTable does not look for them.
    files_.push_back({"Ani/LoadAnimation/LoadAnimation.ExportJson",
                      {"Ani/LoadAnimation/LoadAnimation.plist"},
                      {loadAnimation()}});
    files_.push_back(homeFile());
    files_.push_back(commonFile());
    files_.push_back(selectFile());
    files_.push_back(gameFile());
    files_.push_back(rewardFile());
    // One file per patient, while all tools share a single file.
    for (const PatientDesign& p : ContentDesign::patients()) files_.push_back(roleFile(p));
    files_.push_back(toolsFile());
    files_.push_back(hitMouseFile());
    files_.push_back(findCatFile());
}

void ArmatureWriter::write(PackWriter& pack) const
{
    for (const File& f : files_) {
        // A fresh document for each file, so nothing carries over from one to the next.
        JsonOut j;
        j.set(j.root(), "version", 1);
        j.set(j.root(), "frameRate", 60);
        // Values are built from the inside out: a child is filled completely and then moved into
        // its parent, so it must not be touched after the move.
        JsonOut::Value sheets = j.array();
        for (const std::string& s : f.sheets) j.push(sheets, j.str(s));
        j.set(j.root(), "sheets", std::move(sheets));
        JsonOut::Value arms = j.array();
        for (const Armature& a : f.armatures) {
            JsonOut::Value ao = j.object();
            j.set(ao, "name", a.name);
            JsonOut::Value bones = j.array();
            for (const Bone& b : a.bones) {
                JsonOut::Value bo = j.object();
                j.set(bo, "name", b.name);
                // Parent, rotation and display are written just when they differ from none, 0 and
                // 0; position and z are always written. An absent display therefore stands for
                // picture 0.
                if (!b.parent.empty()) j.set(bo, "parent", b.parent);
                j.set(bo, "x", b.x);
                j.set(bo, "y", b.y);
                if (b.rotation != 0) j.set(bo, "rotation", b.rotation);
                j.set(bo, "z", b.z);
                if (b.display != 0) j.set(bo, "display", b.display);
                JsonOut::Value ds = j.array();
                // The array order is the picture index that keys refer to, so it has to match the
                // order given to bone.
                for (const Display& d : b.displays) {
                    JsonOut::Value dobj = j.object();
                    j.set(dobj, "name", d.frame);
                    j.push(ds, std::move(dobj));
                }
                j.set(bo, "displays", std::move(ds));
                j.push(bones, std::move(bo));
            }
            j.set(ao, "bones", std::move(bones));
            JsonOut::Value moves = j.array();
            for (const Movement& m : a.movements) {
                JsonOut::Value mo = j.object();
                j.set(mo, "name", m.name);
                j.set(mo, "duration", m.duration);
                j.set(mo, "loop", m.loop);
                JsonOut::Value mb = j.object();
                // Keys are stored under the bone's name. The name is not compared with the
                // armature's bones here, so a misspelt one would be written out without complaint.
                for (const auto& [boneName, keys] : m.bones) {
                    JsonOut::Value ks = j.array();
                    for (const Key& k : keys) j.push(ks, keyJson(j, k));
                    j.set(mb, boneName.c_str(), std::move(ks));
                }
                j.set(mo, "bones", std::move(mb));
                // The member is left out for a movement without events, so a reader must accept
                // its absence.
                if (!m.events.empty()) {
                    JsonOut::Value ev = j.array();
                    for (const Event& e : m.events) {
                        JsonOut::Value eo = j.object();
                        j.set(eo, "frame", e.frame);
                        j.set(eo, "name", e.name);
                        j.set(eo, "bone", e.bone);
                        j.push(ev, std::move(eo));
                    }
                    j.set(mo, "events", std::move(ev));
                }
                j.push(moves, std::move(mo));
            }
            j.set(ao, "movements", std::move(moves));
            j.push(arms, std::move(ao));
        }
        j.set(j.root(), "armatures", std::move(arms));
        j.write(pack, f.path);
    }
}

void ArmatureWriter::verifyAnimationTable(PackWriter& pack) const
{
    // The check runs from record to movement: path, armature and movement name must all match
    // exactly. A generated movement that no record names, such as Ani_prop_close, is not reported.
    for (const AnimationRecord& r : AnimationTable::records()) {
        bool found = false;
        for (const File& f : files_)
            if (f.path == r.filePath)
                for (const Armature& a : f.armatures)
                    if (a.name == r.armature)
                        for (const Movement& m : a.movements) found = found || m.name == r.movement;
        // The message gives the id and all three names, since a mismatch in any one of them leads
        // here.
        if (!found)
            pack.fail("animation " + std::to_string(r.id) + " names " + r.filePath + " / " + r.armature +
                      " / " + r.movement + ", which is not generated");
    }
}
