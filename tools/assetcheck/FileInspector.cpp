#include "FileInspector.h"

#include "AssetReaders.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <functional>
#include <set>
#include <vector>

namespace
{
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

size_t countWidgets(const rapidjson::Value& node)
{
    size_t n = 1;
    auto kids = node.FindMember("children");
    if (kids != node.MemberEnd() && kids->value.IsArray())
        for (const auto& k : kids->value.GetArray())
            n += k.IsObject() ? countWidgets(k) : 0;
    return n;
}
} // namespace

bool FileInspector::inspect(const std::string& path, std::string& line)
{
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    AssetReaders readers(folder);
    std::string error;
    auto fail = [&](const std::string& kind) {
        line = path + ": " + kind + ": " + error;
        return false;
    };
    if (endsWith(name, ".ogg"))
    {
        double seconds = 0;
        if (!readers.readSound(name, seconds, error))
            return fail("sound");
        char b[64];
        std::snprintf(b, sizeof b, "%.2f s", seconds);
        line = path + ": sound, " + b;
        return true;
    }
    if (endsWith(name, ".png") || endsWith(name, ".jpg"))
    {
        int w = 0, h = 0;
        if (!readers.readPicture(name, w, h, error))
            return fail("picture");
        line = path + ": picture, " + std::to_string(w) + " x " + std::to_string(h);
        return true;
    }
    if (endsWith(name, ".atlas"))
    {
        std::vector<std::string> pages;
        size_t regions = 0;
        if (!readers.readAtlas(name, pages, regions, error))
            return fail("atlas");
        line = path + ": atlas, " + std::to_string(pages.size()) + " page(s), " + std::to_string(regions) + " regions";
        return true;
    }
    if (endsWith(name, ".vsh") || endsWith(name, ".fsh"))
    {
        std::string text;
        if (!readers.readText(name, text, error))
            return fail("shader");
        if (text.find("void main") == std::string::npos)
        {
            error = "no main function";
            return fail("shader");
        }
        line = path + ": " + (endsWith(name, ".vsh") ? "vertex" : "fragment") + " shader, " +
               std::to_string(text.size()) + " bytes";
        return true;
    }
    std::string text;
    if (!readers.readText(name, text, error))
        return fail("file");
    if (endsWith(name, ".plist"))
    {
        bool particle = text.find("<key>maxParticles</key>") != std::string::npos;
        if (particle)
        {
            int type = 0, max = 0;
            if (!readers.readParticle(name, type, max, error))
                return fail("particle system");
            line = path + ": particle system, " + (type == 1 ? "radial" : "gravity") + " emitter, " +
                   std::to_string(max) + " particles";
            return true;
        }
        std::vector<std::string> frames;
        if (!readers.readSheet(name, frames, error))
            return fail("sprite sheet");
        line = path + ": sprite sheet, " + std::to_string(frames.size()) + " frames";
        return true;
    }
    if (endsWith(name, ".ExportJson") || text.find("\"armatures\"") != std::string::npos)
    {
        engine::ArmatureFileData data;
        if (!readers.readArmatureFile(name, data, error))
            return fail("armature file");
        size_t movements = 0, bones = 0;
        for (const auto& a : data.armatures)
        {
            movements += a->movements.size();
            bones += a->bones.size();
        }
        line = path + ": armature file, " + std::to_string(data.armatures.size()) + " armature(s), " +
               std::to_string(bones) + " bones, " + std::to_string(movements) + " movements";
        return true;
    }
    if (text.find("\"slots\"") != std::string::npos && text.find("\"bones\"") != std::string::npos)
    {
        std::set<std::string> animations, events;
        if (!readers.readSkeleton(name, animations, events, error))
            return fail("skeleton");
        line = path + ": skeleton, " + std::to_string(animations.size()) + " animation(s), " +
               std::to_string(events.size()) + " event(s)";
        return true;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError())
    {
        error = "malformed JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return fail("JSON");
    }
    if (doc.IsObject() && doc.HasMember("root"))
    {
        if (!doc["root"].IsObject() || !doc["root"].HasMember("type"))
        {
            error = "the root widget has no type";
            return fail("layout");
        }
        line = path + ": layout, " + std::to_string(countWidgets(doc["root"])) + " widgets";
        return true;
    }
    if (doc.IsArray())
    {
        line = path + ": configuration, " + std::to_string(doc.Size()) + " records";
        return true;
    }
    error = "neither a layout, an armature file, a skeleton nor a configuration file";
    return fail("JSON");
}
