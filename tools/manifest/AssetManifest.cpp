/*
 * Reads the manifest JSON into one document and answers queries by copying names out of it. A
 * successful load has to come first, since the queries look up members and rapidjson allows that
 * only on an object. Missing or wrongly typed members give empty lists and not errors, so callers
 * cannot tell them from empty ones.
 */
#include "AssetManifest.h"

#include "base/JsonText.h"

#include <fstream>
#include <sstream>

bool AssetManifest::load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the manifest " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::string why;
    // Parses straight into doc_, so a failed load does not promise to keep an earlier manifest.
    if (!engine::JsonText::parse(text, doc_, why)) {
        error = path + ": " + why;
        return false;
    }
    // Valid JSON such as [1, 2] parses but would break the FindMember calls below.
    if (!doc_.IsObject()) {
        error = path + ": the manifest is not an object";
        return false;
    }
    return true;
}

std::vector<std::string> AssetManifest::strings(const char* member) const
{
    std::vector<std::string> out;
    auto it = doc_.FindMember(member);
    // Entries that are not strings are skipped: ["a", 3, "b"] gives a and b.
    if (it == doc_.MemberEnd() || !it->value.IsArray()) return out;
    for (const auto& v : it->value.GetArray())
        if (v.IsString()) out.emplace_back(v.GetString(), v.GetStringLength());
    return out;
}

std::vector<std::string> AssetManifest::keys(const char* member) const
{
    std::vector<std::string> out;
    auto it = doc_.FindMember(member);
    if (it == doc_.MemberEnd() || !it->value.IsObject()) return out;
    for (const auto& m : it->value.GetObject())
        out.emplace_back(m.name.GetString(), m.name.GetStringLength());
    return out;
}

std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>
AssetManifest::layouts() const
{
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> out;
    auto it = doc_.FindMember("layouts");
    if (it == doc_.MemberEnd() || !it->value.IsObject()) return out;
    for (const auto& layout : it->value.GetObject()) {
        std::vector<std::pair<std::string, std::string>> widgets;
        if (layout.value.IsObject())
            for (const auto& w : layout.value.GetObject())
                if (w.value.IsString()) widgets.emplace_back(w.name.GetString(), w.value.GetString());
        // A layout whose value is not an object is still listed, with no widgets, so its path can
        // be checked.
        out.emplace_back(layout.name.GetString(), std::move(widgets));
    }
    return out;
}
