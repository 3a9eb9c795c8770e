/*
 * Works out what one asset file is, reads it with the matching reader and sums it up in a line.
 * inspect goes by the name's ending where that settles the kind, then by keys found in the raw
 * text, and parses general JSON last, so the order of the tests decides how a file that fits
 * several kinds is read. Every branch returns either a summary or, through fail, the path, the
 * kind and the error.
 */
#include "FileInspector.h"

#include "AssetReaders.h"
#include "EngineSession.h"

#include "base/JsonText.h"
#include "scene/Node.h"
#include "ui/Widget.h"

#include <rapidjson/document.h>

#include <functional>
#include <set>
#include <vector>

namespace {
// The size test comes first because the subtraction would wrap round for a string shorter than the
// tail.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Counts the widget itself and those below it. A child that is no widget is left out along with
// whatever hangs under it.
size_t countWidgets(const engine::Widget* widget)
{
    size_t n = 1;
    for (const engine::Node* child : widget->getChildren())
        if (const auto* w = dynamic_cast<const engine::Widget*>(child)) n += countWidgets(w);
    return n;
}

// The engine's first error without the file's name (the line names it already), else a stand-in.
std::string firstError(const std::vector<std::string>& errors, const std::string& name,
                       const std::string& fallback)
{
    if (errors.empty()) return fallback;
    const std::string& e = errors.front();
    // With the name "a.json" the line "a.json: no root" becomes "no root". rfind from position 0
    // matches at the very start or not at all.
    return e.rfind(name + ": ", 0) == 0 ? e.substr(name.size() + 2) : e;
}
} // namespace

bool FileInspector::inspect(const std::string& path, std::string& line)
{
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    AssetReaders readers(folder);
    std::string error;
    // Reads error when called, not when made, so error must be set before each use. The false it
    // returns is inspect's own result.
    auto fail = [&](const std::string& kind) {
        line = path + ": " + kind + ": " + error;
        return false;
    };
    if (endsWith(name, ".ogg")) {
        double seconds = 0;
        if (!readers.readSound(name, seconds, error)) return fail("sound");
        char b[64];
        std::snprintf(b, sizeof b, "%.2f s", seconds);
        line = path + ": sound, " + b;
        return true;
    }
    if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
        int w = 0, h = 0;
        if (!readers.readPicture(name, w, h, error)) return fail("picture");
        line = path + ": picture, " + std::to_string(w) + " x " + std::to_string(h);
        return true;
    }
    if (endsWith(name, ".atlas")) {
        std::vector<std::string> pages;
        size_t regions = 0;
        if (!readers.readAtlas(name, pages, regions, error)) return fail("atlas");
        line = path + ": atlas, " + std::to_string(pages.size()) + " page(s), " + std::to_string(regions) +
               " regions";
        return true;
    }
    if (endsWith(name, ".vsh") || endsWith(name, ".fsh")) {
        std::string text;
        if (!readers.readText(name, text, error)) return fail("shader");
        // A plain text search: the shader is not compiled, so no graphics context is needed.
        if (text.find("void main") == std::string::npos) {
            error = "no main function";
            return fail("shader");
        }
        line = path + ": " + (endsWith(name, ".vsh") ? "vertex" : "fragment") + " shader, " +
               std::to_string(text.size()) + " bytes";
        return true;
    }
    std::string text;
    if (!readers.readText(name, text, error)) return fail("file");
    if (endsWith(name, ".plist")) {
        bool particle = text.find("<key>maxParticles</key>") != std::string::npos;
        if (particle) {
            int type = 0, max = 0;
            std::vector<std::string> errors;
            EngineSession session(folder);
            bool made = session.readParticleSystem(name, type, max, errors);
            // A system that was made but logged an error, say over its texture, counts as a
            // failure too.
            if (!made || !errors.empty()) {
                error = firstError(errors, name, "the engine makes no particle system of it");
                return fail("particle system");
            }
            line = path + ": particle system, " + (type == 1 ? "radial" : "gravity") + " emitter, " +
                   std::to_string(max) + " particles";
            return true;
        }
        std::vector<std::string> frames;
        // Not used by name, but readSheet finds textures through the search paths it sets, so it
        // has to live until the sheet is read.
        EngineSession session(folder);
        if (!readers.readSheet(name, frames, error)) return fail("sprite sheet");
        line = path + ": sprite sheet, " + std::to_string(frames.size()) + " frames";
        return true;
    }
    // Tested before the skeleton, so a text with "armatures", "bones" and "slots" is read as an
    // armature file.
    if (endsWith(name, ".ExportJson") || text.find("\"armatures\"") != std::string::npos) {
        engine::ArmatureFileData data;
        if (!readers.readArmatureFile(name, data, error)) return fail("armature file");
        size_t movements = 0, bones = 0;
        for (const auto& a : data.armatures) {
            movements += a->movements.size();
            bones += a->bones.size();
        }
        line = path + ": armature file, " + std::to_string(data.armatures.size()) + " armature(s), " +
               std::to_string(bones) + " bones, " + std::to_string(movements) + " movements";
        return true;
    }
    if (text.find("\"slots\"") != std::string::npos && text.find("\"bones\"") != std::string::npos) {
        std::set<std::string> animations, events;
        if (!readers.readSkeleton(name, animations, events, error)) return fail("skeleton");
        line = path + ": skeleton, " + std::to_string(animations.size()) + " animation(s), " +
               std::to_string(events.size()) + " event(s)";
        return true;
    }
    rapidjson::Document doc;
    if (!engine::JsonText::parse(text, doc, error)) return fail("JSON");
    if (doc.IsObject() && doc.HasMember("root")) {
        // Pictures are not looked up here: the sheets that hold them are the game's to load first.
        std::vector<std::string> errors;
        EngineSession session(folder);
        // The tree lives no longer than the session, so the widgets are counted while it is in
        // scope. Errors logged for a tree that was still built do not fail the file.
        engine::Widget* root = session.buildLayout(name, errors);
        if (!root) {
            error = firstError(errors, name, "the engine builds no widget tree of it");
            return fail("layout");
        }
        line = path + ": layout, " + std::to_string(countWidgets(root)) + " widgets";
        return true;
    }
    if (doc.IsArray()) {
        line = path + ": configuration, " + std::to_string(doc.Size()) + " records";
        return true;
    }
    error = "neither a layout, an armature file, a skeleton nor a configuration file";
    return fail("JSON");
}
