/*
 * Holds a whole pack against the manifest of what the game asks for and gathers the shortfalls as
 * lines in problems_ instead of stopping at the first. run calls the checks in a fixed order,
 * since later ones lean on what earlier ones leave behind: checkSheets sets preloadedSheets_ for
 * checkLayouts, and checkAnimations loads ani_, which movement searches for checkContent as well.
 * Files are read through readers_, while layouts and particle systems go through engine_, whose
 * sheets stay loaded from one check to the next. Armatures are compared by address, which relies
 * on the readers' cache giving one object per file.
 */
#include "PackChecker.h"

#include "ui/Widget.h"

#include "base/JsonText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace {
// Gives null both for a missing member and for a value that is no object, so callers can chain
// lookups and test only the result. The pointer is into the document and dies with it.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Falls back for a missing member and also for one of another type: the string "5" or the number
// 5.0 gives the fallback, not 5.
int intMember(const rapidjson::Value& object, const char* name, int fallback = 0)
{
    const rapidjson::Value* v = member(object, name);
    return v && v->IsInt() ? v->GetInt() : fallback;
}

std::string stringMember(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* v = member(object, name);
    return v && v->IsString() ? std::string(v->GetString()) : std::string();
}

// "{a,b,c}" as the game splits it.
std::vector<int> idList(const std::string& text)
{
    // For "{4,0,7}" the closing brace is at 6, so inner is the 5 characters "4,0,7" and the result
    // is 4, 0, 7. Text without an opening brace gives an empty list, while "{}" gives one 0,
    // because the loop runs once on an empty inner and atoi reads "" as 0.
    std::vector<int> out;
    if (text.size() < 2 || text.front() != '{') return out;
    std::string inner = text.substr(1, text.find('}') - 1);
    size_t pos = 0;
    // The test is <= so that an empty last piece still counts: "1," gives 1 and 0. After the last
    // piece pos is one past the size, which ends the loop.
    while (pos <= inner.size()) {
        size_t comma = inner.find(',', pos);
        if (comma == std::string::npos) comma = inner.size();
        out.push_back(std::atoi(inner.substr(pos, comma - pos).c_str()));
        pos = comma + 1;
    }
    return out;
}

// "{a,b,...}" as floats, for positions and rectangles.
std::vector<double> numberList(const std::string& text)
{
    std::vector<double> out;
    for (int v : idList(text)) out.push_back(v);
    return out;
}
} // namespace

// Members are initialised in the order the class declares them, whatever the order here, so root_
// has to be declared before engine_, which reads it, and before readers_, which moves the
// parameter away.
PackChecker::PackChecker(std::string packRoot, const AssetManifest& manifest)
    : root_(packRoot), manifest_(manifest), readers_(std::move(packRoot)), engine_(root_)
{
}

void PackChecker::problem(const std::string& what)
{
    problems_.push_back(what);
}

// Reports its own failure, so callers need only skip the file. A fresh document stays null when
// the file cannot be read, which is why callers can go on to test IsArray.
bool PackChecker::loadJson(const std::string& relative, rapidjson::Document& doc)
{
    std::string text, error;
    if (!readers_.readText(relative, text, error)) {
        problem(relative + ": " + error);
        return false;
    }
    if (!engine::JsonText::parse(text, doc, error)) {
        problem(relative + ": " + error);
        return false;
    }
    return true;
}

bool PackChecker::run()
{
    checkSheets();
    checkLayouts();
    checkFiles();
    checkConfigs();
    checkAnimations();
    checkContent();
    checkSkeletons();
    checkParticlesShadersSounds();
    return problems_.empty();
}

void PackChecker::checkSheets()
{
    // The game loads "Picture/background.plist" and then every sheet of the preload list.
    std::vector<std::string> sheets = {"Picture/background.plist"};
    rapidjson::Document gather;
    if (loadJson("Config/gather.json", gather) && gather.IsArray())
        for (const auto& e : gather.GetArray()) sheets.push_back(stringMember(e, "File"));
    preloadedSheets_ = sheets;
    std::map<std::string, std::vector<std::string>> framesOf;
    for (const std::string& s : sheets) {
        std::vector<std::string> frames;
        std::string error;
        ++checked_;
        // Whatever names the reader returned are kept even when it fails, so one bad frame in a
        // sheet does not make its good ones count as missing.
        if (!readers_.readSheet(s, frames, error)) problem(s + ": " + error);
        frames_.insert(frames.begin(), frames.end());
        framesOf[s] = frames;
    }
    for (const std::string& f : manifest_.strings("frames")) {
        ++checked_;
        if (!frameKnown(f)) problem("sprite frame " + f + " is in no sheet the game loads");
    }
    const rapidjson::Value* named = member(manifest_.document(), "sheets");
    if (named && named->IsObject())
        for (const auto& s : named->GetObject()) {
            std::string path = s.name.GetString();
            std::vector<std::string> frames =
                framesOf.count(path) ? framesOf[path] : std::vector<std::string>();
            // A sheet the game does not preload is read here for its own list alone. Its names
            // stay out of frames_, so they do not count as frames of the preloaded sheets.
            if (!framesOf.count(path)) {
                std::string error;
                ++checked_;
                if (!readers_.readSheet(path, frames, error)) {
                    problem(path + ": " + error);
                    // Goes on to the next sheet, or each frame of an unreadable one would be
                    // listed as missing too.
                    continue;
                }
            }
            std::set<std::string> have(frames.begin(), frames.end());
            for (const auto& f : s.value.GetArray())
                if (!have.count(f.GetString())) problem(path + ": missing sprite frame " + f.GetString());
        }
}

// Sheets pile up in the engine's frame cache, so the order of the two passes matters: were the
// mini-game sheets loaded first, a main screen naming one of their frames would pass here and lack
// its picture in the game.
void PackChecker::checkLayouts()
{
    // The game's screens come after the sheets it preloads, and may name only their frames...
    engine_.loadSheets(preloadedSheets_);
    for (const auto& layout : manifest_.layouts())
        if (layout.first.rfind("Minigames/", 0) != 0) checkLayout(layout.first, layout.second);
    // ...while a mini-game loads its own sheets when it starts: any sheet of the mini-games will do.
    std::vector<std::string> miniGameSheets;
    std::error_code ec;
    // With the error code, a pack that has no such folder gives an empty walk instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_ + "/Minigames", ec)) {
        std::string text, error;
        std::string relative = entry.path().lexically_relative(root_).generic_string();
        if (entry.path().extension() == ".plist" && readers_.readText(relative, text, error) &&
            text.find("<key>frames</key>") != std::string::npos)
            miniGameSheets.push_back(relative);
    }
    // The order of a directory walk is unspecified. Sorting makes the load order, and so the
    // outcome when two sheets hold the same frame name, the same on each run.
    std::sort(miniGameSheets.begin(), miniGameSheets.end());
    engine_.loadSheets(miniGameSheets);
    for (const auto& layout : manifest_.layouts())
        if (layout.first.rfind("Minigames/", 0) == 0) checkLayout(layout.first, layout.second);
}

// Builds the layout once and holds the tree against three parts of the manifest: the widgets and
// their kinds, the tags and the advertisement markers. When the engine refuses the file, root is
// null and the reader's errors are all that is reported.
void PackChecker::checkLayout(const std::string& file,
                              const std::vector<std::pair<std::string, std::string>>& widgets)
{
    ++checked_;
    std::vector<std::string> errors;
    engine::Widget* root = engine_.buildLayout(file, errors);
    // The reader's own words: a refused file, or a picture a widget goes without. Its lines name the
    // file and the widget; the widgets' own echo of a missing picture ("UI: ...") adds nothing.
    std::vector<std::string> named;
    for (const std::string& e : errors)
        if (e.rfind(file + ": ", 0) == 0) named.push_back(e);
    // For "UI/a.json" the line "UI/a.json: no picture x" is kept as it is. When no line starts
    // with the file's name, all of them are reported with the name put in front, so a failure that
    // was logged is not lost.
    for (const std::string& e : named.empty() ? errors : named) problem(named.empty() ? file + ": " + e : e);
    if (root)
        for (const auto& [widgetPath, kind] : widgets) {
            engine::Widget* widget = EngineSession::findWidget(root, widgetPath);
            if (!widget)
                problem(file + ": missing widget " + widgetPath + " (" + kind + ")");
            else if (EngineSession::kindOf(widget) != kind)
                problem(file + ": widget " + widgetPath + " is a " + EngineSession::kindOf(widget) +
                        ", the game needs a " + kind);
        }
    // Screens that take an index from a widget's tag need the tags the layout promises.
    const rapidjson::Value* tags = member(manifest_.document(), "widgetTags");
    const rapidjson::Value* own = tags ? member(*tags, file.c_str()) : nullptr;
    if (root && own && own->IsObject())
        for (const auto& t : own->GetObject()) {
            engine::Widget* widget = EngineSession::findWidget(root, t.name.GetString());
            if (widget && widget->getTag() != t.value.GetInt())
                problem(file + ": widget " + t.name.GetString() + " has the tag " +
                        std::to_string(widget->getTag()) + ", the game needs " +
                        std::to_string(t.value.GetInt()));
        }
    if (root) checkAdMarkers(file, root);
    // This frees the tree, so root and the widgets found in it must not be used after it. Doing so
    // for each layout keeps trees from piling up over the run.
    engine_.endCheck();
}

// Collects the buttons of the tree once, then tests each marker's rectangle against them in world
// coordinates, the one space in which widgets of different parents can be compared. Layouts the
// manifest names no markers for return early.
void PackChecker::checkAdMarkers(const std::string& file, engine::Widget* root)
{
    // A hidden widget that marks where the host draws an advertisement: the screen asks for its custom
    // size with the left edge half a width left of its position and the bottom edge at it. A button
    // under that rectangle could not be pressed.
    const rapidjson::Value* markers = member(manifest_.document(), "adMarkers");
    const rapidjson::Value* own = markers ? member(*markers, file.c_str()) : nullptr;
    if (!own || !own->IsArray()) return;
    std::vector<const engine::Widget*> buttons;
    // A std::function because the lambda has to call itself. It also goes down through nodes that
    // are not widgets, so a button below one of them is found.
    std::function<void(const engine::Node*)> collect = [&](const engine::Node* node) {
        for (const engine::Node* child : node->getChildren()) {
            auto* widget = dynamic_cast<const engine::Widget*>(child);
            if (widget && EngineSession::kindOf(widget) == "Button") buttons.push_back(widget);
            collect(child);
        }
    };
    collect(root);
    for (const auto& name : own->GetArray()) {
        if (!name.IsString()) continue;
        const engine::Widget* marker = EngineSession::findWidget(root, name.GetString());
        if (!marker) continue; // reported with the missing widgets
        const engine::Node* parent = marker->getParent();
        // getPosition is in the parent's coordinates, so the parent converts it; a marker without
        // a parent is taken to be in world coordinates already.
        const engine::Vec2 at =
            parent ? parent->convertToWorldSpace(marker->getPosition()) : marker->getPosition();
        const engine::Size& size = marker->getCustomSize();
        // A marker at (320, 100) with the size 300 x 50 gives x 170 to 470 and y 100 to 150.
        const engine::Rect ad(at.x - size.width / 2.f, at.y, size.width, size.height);
        for (const engine::Widget* button : buttons) {
            if (button == marker) continue;
            // Two opposite corners of the button in world space. The min and max below sort them,
            // as a negative scale would swap the sides.
            const engine::Vec2 a = button->convertToWorldSpace(engine::Vec2(0.f, 0.f));
            const engine::Vec2 b = button->convertToWorldSpace(
                engine::Vec2(button->getContentSize().width, button->getContentSize().height));
            const float left = std::max(ad.getMinX(), std::min(a.x, b.x));
            const float right = std::min(ad.getMaxX(), std::max(a.x, b.x));
            const float bottom = std::max(ad.getMinY(), std::min(a.y, b.y));
            const float top = std::min(ad.getMaxY(), std::max(a.y, b.y));
            // The overlap must have some area: a button that starts at x 470, just where an
            // advertisement ends, gives left 470 and right 470 and is not reported.
            if (left < right && bottom < top) {
                char where[96];
                std::snprintf(where, sizeof where, "x %g to %g, y %g to %g", double(ad.getMinX()),
                              double(ad.getMaxX()), double(ad.getMinY()), double(ad.getMaxY()));
                problem(file + ": the advertisement " + name.GetString() + " marks (" + where + ") covers " +
                        button->getName());
            }
        }
    }
}

void PackChecker::checkFiles()
{
    for (const std::string& f : manifest_.strings("files")) {
        ++checked_;
        int w = 0, h = 0;
        std::string error;
        if (!readers_.readPicture(f, w, h, error)) problem(f + ": " + error);
    }
}

// The manifest gives each configuration file a shape. With "firstObject" only the first element is
// looked at, for its members; otherwise each element must have the required members, and the
// listed IDs must exist among the records. The manifest has to give "required" as an array, since
// it is used without a test.
void PackChecker::checkConfigs()
{
    const rapidjson::Value* configs = member(manifest_.document(), "configs");
    if (!configs || !configs->IsObject()) return;
    for (const auto& c : configs->GetObject()) {
        std::string path = c.name.GetString();
        ++checked_;
        rapidjson::Document doc;
        if (!loadJson(path, doc)) continue;
        std::string shape = stringMember(c.value, "shape");
        if (!doc.IsArray() || (shape == "firstObject" && (doc.Empty() || !doc[0].IsObject()))) {
            problem(path + ": the top level must be an array" +
                    (shape == "firstObject" ? " whose first element is an object" : ""));
            continue;
        }
        const rapidjson::Value* required = member(c.value, "required");
        std::set<int> ids;
        if (shape == "firstObject") {
            for (const auto& r : required->GetArray())
                if (!member(doc[0], r.GetString())) problem(path + ": missing member " + r.GetString());
            continue;
        }
        size_t index = 0;
        for (const auto& e : doc.GetArray()) {
            for (const auto& r : required->GetArray())
                if (!member(e, r.GetString()))
                    problem(path + ": element " + std::to_string(index) + " lacks the member " +
                            r.GetString());
            // A record without a whole-number ID goes in as -999, so it cannot pass for ID 0 when
            // the needed IDs are looked up.
            ids.insert(intMember(e, "ID", -999));
            ++index;
        }
        if (const rapidjson::Value* need = member(c.value, "ids"))
            for (const auto& id : need->GetArray())
                if (!ids.count(id.GetInt()))
                    problem(path + ": no record with ID " + std::to_string(id.GetInt()));
    }
}

// Follows one animation ID through Config/Ani.json: the first record with the ID names the file,
// the armature in it and the movement of that armature. Null means that a step failed, and why
// says which. armature is set as soon as the armature is found, even if the movement is then
// missing, so go by the return value. The result points into the cached file data and does not
// belong to the caller.
const engine::MovementData* PackChecker::movement(int aniId, const engine::ArmatureData** armature,
                                                  std::string& why)
{
    if (!ani_.IsArray()) {
        why = "Config/Ani.json is not readable";
        return nullptr;
    }
    for (const auto& r : ani_.GetArray()) {
        if (intMember(r, "ID") != aniId) continue;
        std::string file = stringMember(r, "FilePath");
        std::string error;
        const engine::ArmatureFileData* data = readers_.armatureFile(file, error);
        if (!data) {
            why = "animation " + std::to_string(aniId) + ": " + file + ": " + error;
            return nullptr;
        }
        std::string name = stringMember(r, "FileName");
        for (const auto& a : data->armatures)
            if (a->name == name) {
                *armature = a.get();
                int m = a->movementIndex(stringMember(r, "AniName"));
                if (m < 0) {
                    why = "animation " + std::to_string(aniId) + ": armature " + name + " in " + file +
                          " has no movement " + stringMember(r, "AniName");
                    return nullptr;
                }
                return &a->movements[static_cast<size_t>(m)];
            }
        why = "animation " + std::to_string(aniId) + ": " + file + " has no armature " + name;
        return nullptr;
    }
    why = "no animation record with ID " + std::to_string(aniId) + " in Config/Ani.json";
    return nullptr;
}

void PackChecker::checkAnimations()
{
    // Kept in a member because movement searches it for the rest of the run. The result is
    // ignored, since loadJson has reported a failure and IsArray is tested before use.
    loadJson("Config/Ani.json", ani_);
    // Every record resolves, and its armature's pictures are frames of the file's own sheets.
    if (ani_.IsArray())
        for (const auto& r : ani_.GetArray()) {
            ++checked_;
            const engine::ArmatureData* arm = nullptr;
            std::string why;
            if (!movement(intMember(r, "ID"), &arm, why)) problem(why);
        }
    const rapidjson::Value* files = member(manifest_.document(), "armatureFiles");
    if (files && files->IsObject())
        for (const auto& f : files->GetObject()) {
            ++checked_;
            std::string error;
            const engine::ArmatureFileData* data = readers_.armatureFile(f.name.GetString(), error);
            if (!data) {
                problem(std::string(f.name.GetString()) + ": " + error);
                continue;
            }
            for (const auto& a : f.value.GetObject()) {
                const engine::ArmatureData* found = nullptr;
                for (const auto& arm : data->armatures)
                    if (arm->name == a.name.GetString()) found = arm.get();
                if (!found) {
                    problem(std::string(f.name.GetString()) + ": missing armature " + a.name.GetString());
                    continue;
                }
                if (const rapidjson::Value* moves = member(a.value, "movements"))
                    for (const auto& m : moves->GetArray())
                        if (found->movementIndex(m.GetString()) < 0)
                            problem(std::string(f.name.GetString()) + ": armature " + found->name +
                                    " lacks the movement " + m.GetString());
                // Indices of movements the game waits on, which must not loop. An index past the
                // end is passed over here; movementCount below covers the number of movements.
                if (const rapidjson::Value* completing = member(a.value, "completingIndices"))
                    for (const auto& i : completing->GetArray()) {
                        size_t index = static_cast<size_t>(i.GetInt());
                        if (index < found->movements.size() && found->movements[index].loop)
                            problem(std::string(f.name.GetString()) + ": armature " + found->name +
                                    " movement " + std::to_string(index) + " (" +
                                    found->movements[index].name +
                                    ") loops, but the game waits for it to complete");
                    }
                // With a movementCount of 5 the game plays indices 0 to 4, so an armature with 4
                // movements is reported. Without the member the count is 0 and nothing is asked.
                int count = intMember(a.value, "movementCount", 0);
                if (static_cast<int>(found->movements.size()) < count)
                    problem(std::string(f.name.GetString()) + ": armature " + found->name + " has " +
                            std::to_string(found->movements.size()) +
                            " movements, the game plays indices up to " + std::to_string(count - 1));
            }
        }
    const rapidjson::Value* anims = member(manifest_.document(), "animations");
    if (!anims || !anims->IsObject()) return;
    for (const auto& a : anims->GetObject()) {
        ++checked_;
        int id = std::atoi(a.name.GetString());
        const engine::ArmatureData* arm = nullptr;
        std::string why;
        const engine::MovementData* m = movement(id, &arm, why);
        if (!m) {
            problem(why);
            continue;
        }
        std::string label = "animation " + std::to_string(id) + " (" + arm->name + "/" + m->name + ")";
        std::string expected = stringMember(a.value, "movement");
        if (!expected.empty() && m->name != expected)
            problem(label + ": the game observes the movement " + expected);
        // No "loop" member means no demand. The wording follows the movement: one that loops
        // against the manifest would keep the game waiting, and one that ends breaks the demand to
        // loop.
        if (const rapidjson::Value* loop = member(a.value, "loop"))
            if (loop->IsBool() && loop->GetBool() != m->loop)
                problem(label + (m->loop ? " loops, but the game waits for it to complete" : " must loop"));
        if (const rapidjson::Value* also = member(a.value, "alsoMovements"))
            for (const auto& n : also->GetArray())
                if (arm->movementIndex(n.GetString()) < 0)
                    problem(label + ": the armature lacks the movement " + n.GetString());
        if (const rapidjson::Value* events = member(a.value, "events"))
            for (const auto& e : events->GetArray()) {
                bool has = false;
                for (const auto& fe : m->events) has = has || fe.name == e.GetString();
                if (!has) problem(label + ": missing frame event " + e.GetString());
            }
        if (const rapidjson::Value* bones = member(a.value, "bones"))
            for (const auto& b : bones->GetObject()) {
                int index = arm->boneIndex(b.name.GetString());
                if (index < 0)
                    problem(label + ": missing bone " + b.name.GetString());
                else if (static_cast<int>(arm->bones[static_cast<size_t>(index)].displays.size()) <
                         b.value.GetInt())
                    problem(label + ": bone " + b.name.GetString() + " needs " +
                            std::to_string(b.value.GetInt()) + " displays");
            }
    }
}

// Holds the tools of Config/Item.json, then the patients of Config/Role.json and each patient's
// ailment file against one another. The tools go first, because patients refer to them by ID
// through itemById, and an ailment reaches its tool through the patient's slots: its Type is the
// slot, and ItemID gives the tool in that slot.
void PackChecker::checkContent()
{
    rapidjson::Document items, roles;
    if (!loadJson("Config/Item.json", items) || !loadJson("Config/Role.json", roles) || !items.IsArray() ||
        !roles.IsArray())
        return;
    // Points into items, so that document must stay alive and unchanged while the map is used.
    // emplace keeps the first record when an ID occurs twice.
    std::map<int, const rapidjson::Value*> itemById;
    std::map<int, const engine::ArmatureData*> toolArmature;
    for (const auto& it : items.GetArray()) itemById.emplace(intMember(it, "ID"), &it);
    for (const auto& [id, item] : itemById) {
        ++checked_;
        std::string label = "Config/Item.json: tool " + std::to_string(id);
        for (const char* pic : {"Image", "Tips"})
            if (!frameKnown(stringMember(*item, pic)))
                problem(label + ": " + pic + " frame " + stringMember(*item, pic) + " is not in the pack");
        std::vector<int> sounds = idList(stringMember(*item, "SoundID"));
        std::vector<int> anis = idList(stringMember(*item, "AniID"));
        if (sounds.size() < 3) problem(label + ": SoundID needs three entries");
        for (int s : sounds)
            if (s < -1 || s > 43) problem(label + ": sound id " + std::to_string(s) + " is outside 0..43");
        if (anis.size() < 4) problem(label + ": AniID needs four entries");
        std::vector<double> trigger = numberList(stringMember(*item, "Trigger"));
        if (trigger.size() < 4 || trigger[2] <= 0 || trigger[3] <= 0)
            problem(label + ": Trigger needs a positive width and height, or the tool never reaches a spot");
        const engine::ArmatureData* touchArmature = nullptr;
        // Entry 0 sets the touch armature and the other entries must belong to it; an ID of 0
        // stands for no animation. If entry 0 gave no armature, touchArmature stays null and each
        // later animation that resolves is reported against "?". Entries 1 and 2 must also come to
        // an end, except entry 1 of tool 1 and entry 2 of tool 15.
        for (size_t k = 0; k < anis.size(); ++k) {
            if (anis[k] == 0) continue;
            const engine::ArmatureData* arm = nullptr;
            std::string why;
            const engine::MovementData* m = movement(anis[k], &arm, why);
            if (!m) {
                problem(label + ": " + why);
                continue;
            }
            if (k == 0)
                touchArmature = toolArmature[id] = arm;
            else if (arm != touchArmature)
                problem(label + ": animation " + std::to_string(anis[k]) +
                        " is not a movement of the touch armature " +
                        (touchArmature ? touchArmature->name : std::string("?")));
            // The treatment waits for the working and trigger animations to complete (the laser counts
            // loops).
            if ((k == 1 || k == 2) && m->loop && !(id == 15 && k == 2) && !(id == 1 && k == 1))
                problem(label + ": movement " + m->name + " loops, so the treatment would never go on");
        }
    }
    checkToolEvents(toolArmature);
    // Where the screen puts the patient: spots must be where the tools can be dragged.
    double panelX = 0, panelY = 0;
    std::vector<std::string> gameErrors; // the layout checks report them
    // Only the position of Panel_person is wanted. Without the layout or the panel the offset
    // stays 0, 0. The two numbers are copied out because endCheck then frees the tree.
    if (engine::Widget* game = engine_.buildLayout("UI/UI_Game.json", gameErrors))
        if (engine::Widget* panel = EngineSession::findWidget(game, "Panel_person")) {
            panelX = panel->getPositionX();
            panelY = panel->getPositionY();
        }
    engine_.endCheck();
    // Left empty when the manifest gives no area; the size test further down then leaves out the
    // check against it.
    std::vector<double> area;
    if (const rapidjson::Value* a = member(manifest_.document(), "patientArea"))
        if (const rapidjson::Value* r = member(*a, "rect"))
            for (const auto& v : r->GetArray()) area.push_back(v.GetDouble());
    // Tool to the one slot it may stand in: tools 10, 14, 16, 19 and 20 belong in slot 10, and 11,
    // 15, 17, 18 and 21 in slot 11. Tools not listed are not bound by this rule. Mind that 18 and
    // 19 go against the even and odd pattern of the rest.
    static const std::map<int, int> slotOf = {{10, 10}, {11, 11}, {14, 10}, {15, 11}, {16, 10},
                                              {17, 11}, {19, 10}, {18, 11}, {20, 10}, {21, 11}};
    const rapidjson::Value* expressions = member(manifest_.document(), "roleArmature");
    for (const auto& role : roles.GetArray()) {
        ++checked_;
        int p = intMember(role, "ID");
        std::string label = "Config/Role.json: patient " + std::to_string(p);
        for (const char* pic : {"OpenImg", "ColseImg", "clothesImg", "underwearImg", "SceneImg",
                                "completeImg", "clothesYinImg", "underwearYinImg"})
            if (!frameKnown(stringMember(role, pic)))
                problem(label + ": " + pic + " frame " + stringMember(role, pic) + " is not in the pack");
        std::vector<int> anis = idList(stringMember(role, "Ani"));
        if (anis.size() < 5) problem(label + ": Ani needs five expressions");
        const engine::ArmatureData* face = nullptr;
        // Expression 0 sets the patient's armature and the later ones must share it. If it does
        // not resolve, face stays null and the others are checked only for resolving.
        for (size_t e = 0; e < anis.size(); ++e) {
            const engine::ArmatureData* arm = nullptr;
            std::string why;
            if (!movement(anis[e], &arm, why))
                problem(label + ": " + why);
            else if (e == 0)
                face = arm;
            else if (arm != face && face)
                problem(label + ": expression " + std::to_string(e) + " (animation " +
                        std::to_string(anis[e]) + ") is not a movement of the patient's armature " +
                        face->name);
            else if (e == 0 && expressions)
                for (const auto& b : member(*expressions, "bones")->GetArray())
                    if (arm->boneIndex(b.GetString()) < 0)
                        problem(label + ": armature " + arm->name + " lacks the eye bone " + b.GetString());
        }
        std::vector<int> tools = idList(stringMember(role, "ItemID"));
        if (tools.size() < 12) {
            problem(label + ": ItemID needs twelve tools, it has " + std::to_string(tools.size()));
            // The checks below index slots 0 to 11, and the ailments are judged by the tools in
            // them, so neither makes sense for a shorter list.
            continue;
        }
        std::set<int> distinct(tools.begin(), tools.begin() + 12);
        if (distinct.size() != 12)
            problem(label + ": the twelve tools must differ, or the page counts 6 and 12 are never reached");
        for (int slot = 0; slot < 12; ++slot) {
            int t = tools[static_cast<size_t>(slot)];
            if (!itemById.count(t) || t == 22)
                problem(label + ": slot " + std::to_string(slot) + " holds tool " + std::to_string(t) +
                        ", which is not a tool of 0..21");
            auto rule = slotOf.find(t);
            if (rule != slotOf.end() && rule->second != slot)
                problem(label + ": tool " + std::to_string(t) + " must stand in slot " +
                        std::to_string(rule->second) + " (it is in slot " + std::to_string(slot) + ")");
            // Slots 6, 10 and 11 pass, so the condition catches 0 to 5 and 7 to 9.
            if (t == 6 && slot != 6 && slot < 10)
                problem(label +
                        ": tool 6 waits for taps that only reach slot 6 or slots 10 and 11; it is in slot " +
                        std::to_string(slot));
            if ((t == 10 || t == 11) && p != 0)
                problem(label + ": the X-ray tools 10 and 11 work only on patient 0");
        }
        bool has21 = std::count(tools.begin(), tools.begin() + 12, 21) != 0;
        if (has21) {
            // Looked up with count first, as operator[] would add a null entry for an unknown ID.
            // Entry 2 of AniID is the working animation, and 0 there means none.
            const rapidjson::Value* slot4 = itemById.count(tools[4]) ? itemById[tools[4]] : nullptr;
            std::vector<int> anis4 = slot4 ? idList(stringMember(*slot4, "AniID")) : std::vector<int>();
            if (anis4.size() < 3 || anis4[2] == 0)
                problem(
                    label +
                    ": the tool in slot 4 answers the defibrillator with its working animation; it has none");
        }
        // Ailments: kinds are slot indexes, scene -1, pictures in the pack, and every tool has a spot.
        rapidjson::Document monsters;
        // The patient with ID 3 has its ailments in Config/Monster3.json. If that file does not
        // load or is no array, the rest of the checks for this patient are left out.
        std::string file = "Config/Monster" + std::to_string(p) + ".json";
        if (!loadJson(file, monsters) || !monsters.IsArray()) continue;
        std::set<int> kinds;
        for (const auto& m : monsters.GetArray()) {
            int type = intMember(m, "Type");
            kinds.insert(type);
            std::string pic = stringMember(m, "Picture");
            if (intMember(m, "SceneID") != -1)
                problem(file + ": every ailment belongs to scene -1, the one the screens ask for");
            if ((type < 0 || type > 11) && type != 22)
                problem(file + ": ailment kind " + std::to_string(type) + " is no tool slot (0..11, 22)");
            if (pic != "null" && !frameKnown(pic))
                problem(file + ": ailment picture " + pic + " is not in the pack");
            int done = intMember(m, "DoneNum");
            if (done == 0) problem(file + ": an ailment with DoneNum 0 can never be triggered");
            // The spot's rules follow the tool that treats it: the one in the slot of its kind.
            int tool = type == 22 ? 22 : (type >= 0 && type < 12 ? tools[static_cast<size_t>(type)] : -1);
            std::string spot =
                file + ": spot " + std::to_string(intMember(m, "ID")) + " of kind " + std::to_string(type);
            // Kind 6 with tool 9 in slot 6 follows the rules of tool 9, while kind 22 goes
            // straight to tool 22 and a kind outside the slots gives -1. The count keeps
            // operator[] from adding a null entry; a tool without a record has no rules to hold
            // the spot against.
            if (itemById.count(tool)) {
                const rapidjson::Value& item = *itemById[tool];
                int process = intMember(item, "ProcessId");
                if (process == 4 && (done < 1 || done > 4))
                    problem(spot + ": the ointment layers allow DoneNum 1 to 4, it has " +
                            std::to_string(done));
                if (process == 9 && (intMember(m, "Flag") < 0 || intMember(m, "Flag") > 2))
                    problem(spot + ": the cleaning stains allow Flag 0 to 2, it has " +
                            std::to_string(intMember(m, "Flag")));
                std::vector<double> pos = numberList(stringMember(m, "Pos"));
                std::vector<double> range = numberList(stringMember(item, "MoveRange"));
                if (pos.size() >= 2) {
                    // Pos is relative to the panel and so is the area, given as x, y, width and
                    // height.
                    if (area.size() == 4 && (pos[0] < area[0] || pos[0] > area[0] + area[2] ||
                                             pos[1] < area[1] || pos[1] > area[1] + area[3]))
                        problem(spot + ": position " + stringMember(m, "Pos") + " is off the patient");
                    // With the panel at (100, 200) a Pos of {50,60} is at (150, 260) on the
                    // screen, and a MoveRange of {0,0,200,300}, being x, y, width and height,
                    // holds it. A range without exactly four numbers or without a positive size
                    // sets no limit.
                    double x = panelX + pos[0], y = panelY + pos[1];
                    if (range.size() == 4 && range[2] > 0 && range[3] > 0 &&
                        (x < range[0] || x > range[0] + range[2] || y < range[1] || y > range[1] + range[3]))
                        problem(spot + ": at (" + std::to_string(static_cast<int>(x)) + ", " +
                                std::to_string(static_cast<int>(y)) + ") on the screen it is outside tool " +
                                std::to_string(tool) + "'s MoveRange " + stringMember(item, "MoveRange"));
                }
            }
            // 0, or no AniID at all, means the ailment has no animation to resolve.
            if (intMember(m, "AniID") != 0) {
                const engine::ArmatureData* arm = nullptr;
                std::string why;
                if (!movement(intMember(m, "AniID"), &arm, why)) problem(file + ": " + why);
            }
        }
        for (int slot = 0; slot < 12; ++slot)
            if (!kinds.count(slot))
                problem(file + ": the tool in slot " + std::to_string(slot) + " has no ailment to treat");
        if (!kinds.count(22)) problem(file + ": the plate (slot 22) has no ailment to treat");
    }
}

// Works on the touch armature of each tool, by tool ID; a tool without one has no entry. An event
// counts when any movement of the armature sends it, not just the touch movement.
void PackChecker::checkToolEvents(const std::map<int, const engine::ArmatureData*>& toolArmature)
{
    const rapidjson::Value* events = member(manifest_.document(), "toolFrameEvents");
    if (!events) return;
    auto has = [](const engine::ArmatureData* arm, const std::string& name) {
        for (const auto& mv : arm->movements)
            for (const auto& e : mv.events)
                if (e.name == name) return true;
        return false;
    };
    // The tools answer these frame events whichever tool sends them; the pack must send each at least once.
    if (const rapidjson::Value* any = member(*events, "anyTool"))
        for (const auto& e : any->GetArray()) {
            ++checked_;
            bool found = false;
            for (const auto& [id, arm] : toolArmature) found = found || (arm && has(arm, e.GetString()));
            if (!found) problem(std::string("no tool animation sends the frame event ") + e.GetString());
        }
    if (const rapidjson::Value* byTool = member(*events, "byTool"))
        for (const auto& t : byTool->GetObject()) {
            int id = std::atoi(t.name.GetString());
            auto it = toolArmature.find(id);
            for (const auto& e : t.value.GetArray()) {
                ++checked_;
                if (it == toolArmature.end() || !it->second || !has(it->second, e.GetString()))
                    problem("tool " + std::to_string(id) + "'s armature lacks the frame event " +
                            e.GetString());
            }
        }
    // Animations a tool plays on its own armature (the plate's prick).
    const rapidjson::Value* anims = member(manifest_.document(), "animations");
    if (anims && anims->IsObject())
        for (const auto& a : anims->GetObject()) {
            int tool = intMember(a.value, "armatureOfTool", -1);
            if (tool < 0) continue;
            ++checked_;
            const engine::ArmatureData* arm = nullptr;
            std::string why;
            auto it = toolArmature.find(tool);
            // An ID that does not resolve is not reported here, as checkAnimations has gone
            // through the same manifest list. Two armatures are the same when their addresses are.
            if (movement(std::atoi(a.name.GetString()), &arm, why) &&
                (it == toolArmature.end() || it->second != arm))
                problem("animation " + std::string(a.name.GetString()) + " must be a movement of tool " +
                        std::to_string(tool) + "'s armature" +
                        (arm ? ", it is one of " + arm->name : std::string()));
        }
}

// A skeleton's entry must give both "animations" and "events", empty if need be, since the lists
// are used without a test. When the skeleton does not read, its atlas is not tried either.
void PackChecker::checkSkeletons()
{
    const rapidjson::Value* skeletons = member(manifest_.document(), "skeletons");
    if (!skeletons || !skeletons->IsObject()) return;
    for (const auto& s : skeletons->GetObject()) {
        ++checked_;
        std::string path = s.name.GetString();
        std::set<std::string> animations, events;
        std::string error;
        if (!readers_.readSkeleton(path, animations, events, error)) {
            problem(path + ": " + error);
            continue;
        }
        for (const auto& a : member(s.value, "animations")->GetArray())
            if (!animations.count(a.GetString())) problem(path + ": missing animation " + a.GetString());
        for (const auto& e : member(s.value, "events")->GetArray())
            if (!events.count(e.GetString())) problem(path + ": missing event " + e.GetString());
        std::vector<std::string> pages;
        size_t regions = 0;
        std::string atlas = stringMember(s.value, "atlas");
        if (!readers_.readAtlas(atlas, pages, regions, error)) problem(atlas + ": " + error);
    }
}

void PackChecker::checkParticlesShadersSounds()
{
    for (const std::string& p : manifest_.strings("particles")) {
        ++checked_;
        int type = 0, max = 0;
        std::vector<std::string> errors;
        // Errors are reported even for a system that was made, such as one with a texture error.
        // The general line is used only when the engine made nothing and logged no reason.
        if (!engine_.readParticleSystem(p, type, max, errors) && errors.empty())
            problem(p + ": the engine makes no particle system of it");
        for (const std::string& e : errors) problem(e);
        engine_.endCheck();
    }
    for (const std::string& s : manifest_.strings("shaders")) {
        ++checked_;
        std::string text, error;
        // A shader passes when it can be read and its text holds "void main"; it is not compiled.
        if (!readers_.readText(s, text, error))
            problem(s + ": " + error);
        else if (text.find("void main") == std::string::npos)
            problem(s + ": no main function");
    }
    for (const std::string& s : manifest_.strings("sounds")) {
        ++checked_;
        double seconds = 0;
        std::string error;
        // The length is not used; a sound passes when the reader can read it.
        if (!readers_.readSound(s, seconds, error)) problem(s + ": " + error);
    }
}
