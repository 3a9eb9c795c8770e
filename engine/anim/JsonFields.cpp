/*
 * Reads optional, typed members of a JSON object for the animation readers. Each single-value
 * reader writes its target only after the type check has passed, so a failed read leaves the
 * caller's default in place. The value passed in must already be known to be an object, because
 * FindMember asserts otherwise.
 */
#include "anim/JsonFields.h"

#include <cmath>

#include "base/JsonText.h"

namespace engine {

bool JsonFields::parseObject(const std::string& text, rapidjson::Document& doc, std::string& error)
{
    return JsonText::parseObject(text, doc, error);
}

bool JsonFields::readFloat(const rapidjson::Value& object, const char* key, float& out, std::string& error,
                           const std::string& where)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    // A double beyond float range becomes infinite here; nothing downstream copes with that.
    if (!it->value.IsNumber() || !std::isfinite(it->value.GetFloat())) {
        error = where + ": '" + key + "' must be a finite number";
        return false;
    }
    out = it->value.GetFloat();
    return true;
}

bool JsonFields::readFloats(const rapidjson::Value& object,
                            std::initializer_list<std::pair<const char*, float*>> fields, std::string& error,
                            const std::string& where)
{
    // Fields before the failing one have already been written: with a valid x and a text as y, x
    // is changed and y is not.
    for (const auto& field : fields)
        if (!readFloat(object, field.first, *field.second, error, where)) return false;
    return true;
}

bool JsonFields::readInt(const rapidjson::Value& object, const char* key, int& out, std::string& error,
                         const std::string& where)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    // IsInt() accepts only integers that fit 32 bits, so both 3.0 and 3000000000 are refused and
    // nothing is rounded or cut off.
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
    // A JSON true is not an integer to RapidJSON, so both types need a branch. 0 gives false and 2
    // gives true, while 1.0 and null are errors.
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
