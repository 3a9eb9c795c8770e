#include "anim/JsonFields.h"

#include <rapidjson/error/en.h>

namespace engine {

bool JsonFields::parseObject(const std::string& text, rapidjson::Document& doc, std::string& error)
{
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        error = "JSON error at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject()) {
        error = "the top level must be an object";
        return false;
    }
    return true;
}

bool JsonFields::readFloat(const rapidjson::Value& object, const char* key, float& out, std::string& error,
                           const std::string& where)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (!it->value.IsNumber()) {
        error = where + ": '" + key + "' must be a number";
        return false;
    }
    out = it->value.GetFloat();
    return true;
}

bool JsonFields::readFloats(const rapidjson::Value& object,
                            std::initializer_list<std::pair<const char*, float*>> fields, std::string& error,
                            const std::string& where)
{
    for (const auto& field : fields)
        if (!readFloat(object, field.first, *field.second, error, where)) return false;
    return true;
}

bool JsonFields::readInt(const rapidjson::Value& object, const char* key, int& out, std::string& error,
                         const std::string& where)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (!it->value.IsInt()) {
        error = where + ": '" + key + "' must be an integer";
        return false;
    }
    out = it->value.GetInt();
    return true;
}

bool JsonFields::readFlag(const rapidjson::Value& object, const char* key, bool& out, std::string& error,
                          const std::string& where)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (it->value.IsBool())
        out = it->value.GetBool();
    else if (it->value.IsInt())
        out = it->value.GetInt() != 0;
    else {
        error = where + ": '" + key + "' must be a boolean or an integer";
        return false;
    }
    return true;
}

} // namespace engine
