#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <rapidjson/document.h>

namespace engine {

// Member reading shared by the animation file readers. An absent member leaves its target as it was;
// a member of the wrong type puts "<where>: '<key>' must be ..." in `error` and returns false.
class JsonFields {
public:
    // Parses `text` and checks that its top level is an object; otherwise says why in `error`.
    static bool parseObject(const std::string& text, rapidjson::Document& doc, std::string& error);

    static bool readFloat(const rapidjson::Value& object, const char* key, float& out, std::string& error,
                          const std::string& where);
    // Reads the fields in order and stops at the first one of the wrong type.
    static bool readFloats(const rapidjson::Value& object,
                           std::initializer_list<std::pair<const char*, float*>> fields, std::string& error,
                           const std::string& where);
    static bool readInt(const rapidjson::Value& object, const char* key, int& out, std::string& error,
                        const std::string& where);
    // A flag may be written as a boolean or as an integer (non-zero is true).
    static bool readFlag(const rapidjson::Value& object, const char* key, bool& out, std::string& error,
                         const std::string& where);
};

} // namespace engine
