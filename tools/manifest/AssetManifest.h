#pragma once

#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

// The list of every name the game looks up in its asset pack (tools/manifest/manifest.json), read by
// the generator (to check what it wrote) and by the checker (to check any pack).
class AssetManifest {
public:
    bool load(const std::string& path, std::string& error);

    const rapidjson::Document& document() const { return doc_; }
    std::vector<std::string> strings(const char* member) const;
    // For an object member: its keys in file order.
    std::vector<std::string> keys(const char* member) const;
    // layouts: path -> list of (widget path, kind).
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> layouts() const;

private:
    rapidjson::Document doc_;
};
