/*
 * Turns the shared design tables into the JSON configuration files of the pack. Each helper builds
 * one document in memory, adds a finished object per record to its array and then hands the
 * document to the pack writer. Points, rectangles and number lists are stored as brace strings
 * such as "{28,28}", not as JSON arrays, and the public formatting functions produce them. Picture
 * names and animation ids come from the same design functions the rest of the generator can call,
 * which keeps references between the files consistent.
 */
#include "ConfigWriter.h"

#include "AnimationTable.h"
#include "ContentDesign.h"
#include "JsonOut.h"
#include "PackWriter.h"

#include <cstdio>

namespace {
// The %g format keeps six significant digits and drops trailing zeros, so 46.0 becomes "46" and
// 0.5 stays "0.5". From a million upwards it switches to exponent form ("1e+06"), so coordinates
// must stay below that.
std::string num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Tools are drawn with their working end in the bottom-left corner of the 100 x 100 picture, so the
// trigger area is that corner and a tool snaps with its tip on the spot.
constexpr double kTriggerSize = 46;
constexpr double kSnapOffset = 28;

// Writes one record per tool, in table order.
void writeItems(PackWriter& pack)
{
    JsonOut j(rapidjson::kArrayType);
    for (const ToolDesign& t : ContentDesign::tools()) {
        JsonOut::Value o = j.object();
        j.set(o, "ID", t.id);
        j.set(o, "scene", -1);
        j.set(o, "TriggerTpye", 0);
        j.set(o, "MonsterTpye", t.id);
        j.set(o, "Image", ContentDesign::toolImage(t));
        j.set(o, "Tips", ContentDesign::toolTips(t));
        j.set(o, "TipsPos", ConfigWriter::point(440, 872));
        j.set(o, "Trigger", ConfigWriter::rect(0, 0, kTriggerSize, kTriggerSize));
        j.set(o, "MoveRange", ConfigWriter::rect(20, 40, 600, 860));
        // The sounds go out as touch, hit, trigger, while the animations below go out as touch,
        // trigger, hit. The same index therefore means different things in the two lists.
        j.set(o, "SoundID", ConfigWriter::list({t.sounds[0], t.sounds[1], t.sounds[2]}));
        // For tool 3 this gives "{412,413,414,0}", because each tool owns a block of four ids
        // starting at 400 + 4 * id.
        j.set(
            o, "AniID",
            ConfigWriter::list({ContentDesign::toolAnimation(t.id, 0), ContentDesign::toolAnimation(t.id, 1),
                                ContentDesign::toolAnimation(t.id, 2), 0}));
        j.set(o, "ConfigPos", ConfigWriter::point(kSnapOffset, kSnapOffset));
        j.set(o, "ProcessId", t.processId);
        j.set(o, "RoleAniType", t.roleAniType);
        j.set(o, "IsLock", t.isLock ? 1 : 0);
        j.set(o, "IsVideo", t.isVideo ? 1 : 0);
        // The object is moved into the array, so all its fields must be set before this line.
        j.push(j.root(), std::move(o));
    }
    j.write(pack, "Config/Item.json");
}

// Writes a separate file for each patient, named by the patient's id. The document is created
// inside the loop so that no ailment carries over to the next patient.
void writeMonsters(PackWriter& pack)
{
    for (const PatientDesign& p : ContentDesign::patients()) {
        JsonOut j(rapidjson::kArrayType);
        // One counter per slot, with index 22 for the plate. A slot outside 0..22 would write
        // beyond the array, so enlarge it together with any new slot number.
        int counts[23] = {};
        for (const AilmentDesign& a : p.ailments) {
            JsonOut::Value o = j.object();
            j.set(o, "SceneID", -1);
            j.set(o, "Type", a.slot);
            // Numbers the ailments within their own slot, in list order: two scratches in slot 1
            // get 0 and 1, and the next slot starts at 0 again.
            j.set(o, "ID", counts[a.slot]++);
            j.set(o, "Picture", a.picture);
            j.set(o, "Pos", ConfigWriter::point(a.x, a.y));
            j.set(o, "Visible", a.visible ? 1 : 0);
            j.set(o, "DoneNum", a.doneNum);
            j.set(o, "Flag", a.flag);
            j.set(o, "Rotation", a.rotation);
            j.set(o, "AniID", ContentDesign::kGuideAnimation);
            j.set(o, "Zorder", a.zOrder);
            j.push(j.root(), std::move(o));
        }
        j.write(pack, "Config/Monster" + std::to_string(p.id) + ".json");
    }
}

// Writes one record per patient, joining its pictures, expression animations and tool order.
void writeRoles(PackWriter& pack)
{
    JsonOut j(rapidjson::kArrayType);
    for (const PatientDesign& p : ContentDesign::patients()) {
        JsonOut::Value o = j.object();
        std::vector<int> anis;
        // The ids run from 100 + 10 * patient, so patient 2 gets 120 to 124.
        for (int e = 0; e < 5; ++e) anis.push_back(ContentDesign::roleAnimation(p.id, e));
        // Copies the fixed array into a vector because the list formatter takes vectors. The order
        // must survive, since a tool's position here is the slot that the ailments refer to.
        std::vector<int> tools(p.tools.begin(), p.tools.end());
        j.set(o, "ID", p.id);
        // The patient with id 0 is written as unlocked and the others as locked.
        j.set(o, "Lock", p.id == 0 ? 0 : 1);
        j.set(o, "OpenImg", ContentDesign::rolePicture(p.id, "open"));
        j.set(o, "ColseImg", ContentDesign::rolePicture(p.id, "close"));
        j.set(o, "Ani", ConfigWriter::list(anis));
        j.set(o, "clothesImg", ContentDesign::rolePicture(p.id, "clothes"));
        j.set(o, "clothesScale", 100);
        j.set(o, "clothesPos", ConfigWriter::list({0, -100}));
        j.set(o, "underwearImg", ContentDesign::rolePicture(p.id, "underwear"));
        j.set(o, "underwearScale", 100);
        j.set(o, "underwearPos", ConfigWriter::list({0, -178}));
        j.set(o, "ItemID", ConfigWriter::list(tools));
        j.set(o, "SceneImg", ContentDesign::rolePicture(p.id, "scene"));
        j.set(o, "completeImg", ContentDesign::rolePicture(p.id, "complete"));
        j.set(o, "clothesYinImg", ContentDesign::rolePicture(p.id, "clothes_yin"));
        j.set(o, "underwearYinImg", ContentDesign::rolePicture(p.id, "underwear_yin"));
        j.push(j.root(), std::move(o));
    }
    j.write(pack, "Config/Role.json");
}

// Copies the animation table out one record at a time. The ids named in the tool, patient and
// ailment records are meant to be found here.
void writeAnimations(PackWriter& pack)
{
    JsonOut j(rapidjson::kArrayType);
    for (const AnimationRecord& r : AnimationTable::records()) {
        JsonOut::Value o = j.object();
        j.set(o, "ID", r.id);
        j.set(o, "FilePath", r.filePath);
        j.set(o, "FileName", r.armature);
        j.set(o, "AniName", r.movement);
        j.push(j.root(), std::move(o));
    }
    j.write(pack, "Config/Ani.json");
}

// Keeps the sheets in the order the caller gave. An empty list still writes the file, with an
// empty array.
void writeGather(PackWriter& pack, const std::vector<std::string>& sheets)
{
    JsonOut j(rapidjson::kArrayType);
    for (const std::string& s : sheets) {
        JsonOut::Value o = j.object();
        j.set(o, "File", s);
        j.push(j.root(), std::move(o));
    }
    j.write(pack, "Config/gather.json");
}

// Unlike the other tables, this array holds a single object with all the messages as numbered
// fields.
void writeMessages(PackWriter& pack)
{
    JsonOut j(rapidjson::kArrayType);
    JsonOut::Value o = j.object();
    j.set(o, "Item1", "Your photo is saved in the gallery!");
    j.set(o, "Item2", "Thanks for playing!");
    j.set(o, "Item3", "Go back to the home screen?");
    j.set(o, "Item4", "No video right now. Please try again later!");
    j.set(o, "Item5", "Sorry, the photo could not be saved.");
    j.push(j.root(), std::move(o));
    j.write(pack, "Config/messageBox.json");

    // A second, separate document: made without a type argument, its root is used directly as an
    // object.
    JsonOut text;
    text.set(text.root(), "title", "Little Doctor");
    text.write(pack, "text.json");
}
} // namespace

std::string ConfigWriter::point(double x, double y)
{
    return "{" + num(x) + "," + num(y) + "}";
}

std::string ConfigWriter::rect(double x, double y, double w, double h)
{
    return "{" + num(x) + "," + num(y) + "," + num(w) + "," + num(h) + "}";
}

// The comma goes before each value except the first, so {1,2} gives "{1,2}", one value gives "{1}"
// and an empty vector gives "{}".
std::string ConfigWriter::list(const std::vector<int>& values)
{
    std::string s = "{";
    for (size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + std::to_string(values[i]);
    return s + "}";
}

// The steps share no data but the pack, and only the preload list needs input from the caller.
void ConfigWriter::write(PackWriter& pack, const std::vector<std::string>& gatherSheets)
{
    writeItems(pack);
    writeMonsters(pack);
    writeRoles(pack);
    writeAnimations(pack);
    writeGather(pack, gatherSheets);
    writeMessages(pack);
}
