#pragma once

#include <map>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "Util/Singleton.h"

// Parses each JSON file once and keeps the document by the path it was asked for.
class JsonReader : public kesh::Singleton<JsonReader, kesh::SingletonBase> {
    friend class kesh::Singleton<JsonReader, kesh::SingletonBase>;

public:
    // The cached document of `path`, parsed through the engine's file utilities on the first call.
    // A file that is missing or does not parse is logged by name and gives an empty array document,
    // which is not cached, so a later call tries again.
    const rapidjson::Document& open(const std::string& path);
    // False when nothing was cached under `path`.
    bool purge(const std::string& path);
    void purgeAll();

    bool isCached(const std::string& path) const { return _documents.count(path) != 0; }

private:
    JsonReader();
    ~JsonReader() override;

    std::map<std::string, std::unique_ptr<rapidjson::Document>> _documents;
    rapidjson::Document _empty;
};
