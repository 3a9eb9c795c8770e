/*
 * Loads JSON files on demand and caches the parsed documents by path until they are purged. A
 * purge destroys the document, so references obtained from open must not be used after it.
 */
#include "Entity/JsonReader.h"

#include "base/JsonText.h"
#include "base/Log.h"
#include "core/FileUtils.h"

JsonReader::JsonReader()
{
    // Callers that iterate the root as an array then find no elements when a file fails to load.
    _empty.SetArray();
}

JsonReader::~JsonReader()
{
    purgeAll();
}

const rapidjson::Document& JsonReader::open(const std::string& path)
{
    const auto cached = _documents.find(path);
    if (cached != _documents.end()) return *cached->second;

    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    auto document = std::make_unique<rapidjson::Document>();
    std::string error;
    if (!engine::JsonText::parse(text, *document, error)) {
        ENGINE_LOG_ERROR("JsonReader: \"%s\" could not be parsed (%s); using an empty array", path.c_str(),
                         error.c_str());
        return _empty;
    }
    return *_documents.emplace(path, std::move(document)).first->second;
}

bool JsonReader::purge(const std::string& path)
{
    return _documents.erase(path) != 0;
}

void JsonReader::purgeAll()
{
    _documents.clear();
}
