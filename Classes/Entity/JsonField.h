#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "base/Rect.h"
#include "base/Vec2.h"

// Typed member reads for the configuration records. Members are found by exact name; an absent
// member gives the default (0, false, an empty text or list, a zero point), so a record can always
// be built. A value of the wrong type reads as the default and is logged.
class JsonField {
public:
    // The member of that name, or null when `value` is not an object or has no such member.
    static const rapidjson::Value* find(const rapidjson::Value& value, const char* name);

    // 32-bit integer; wider numbers wrap as a plain int conversion would, fractions truncate.
    static int getInt(const rapidjson::Value& value, const char* name);
    // Non-zero is true.
    static bool getBool(const rapidjson::Value& value, const char* name);
    // `owner` names the record kind in the error logged when a required text is missing; null for
    // optional texts.
    static std::string getString(const rapidjson::Value& value, const char* name, const char* owner);
    // "{x,y}" scanned with "{%g,%g}": missing or unreadable components stay 0.
    static engine::Vec2 getPoint(const rapidjson::Value& value, const char* name);
    // "{x,y,w,h}" scanned with "{%g,%g,%g,%g}".
    static engine::Rect getRect(const rapidjson::Value& value, const char* name);
    // "{a,b,c}" split at "," into ints.
    static std::vector<int> getIntList(const rapidjson::Value& value, const char* name, const char* owner);
};
