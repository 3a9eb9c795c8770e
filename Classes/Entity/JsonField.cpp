/*
 * Converts loosely typed JSON members into the plain values the records store. The typed reads go
 * through find, directly or by way of getInt or getString, and fall back to a default instead of
 * failing. Points, rectangles and integer lists are stored as text, so they are first read as
 * strings and then scanned or split.
 */
#include "Entity/JsonField.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Util/Utils.h"
#include "base/Log.h"

const rapidjson::Value* JsonField::find(const rapidjson::Value& value, const char* name)
{
    // FindMember requires an object, so any other kind of value is turned away first.
    if (!value.IsObject()) return nullptr;
    const auto member = value.FindMember(name);
    return member == value.MemberEnd() ? nullptr : &member->value;
}

int JsonField::getInt(const rapidjson::Value& value, const char* name)
{
    const rapidjson::Value* member = find(value, name);
    if (!member) return 0;
    if (member->IsInt()) return member->GetInt();
    // Keeps the low 32 bits: 4294967297 reads as 1.
    if (member->IsInt64()) return static_cast<int>(static_cast<uint32_t>(member->GetInt64()));
    if (member->IsUint64()) return static_cast<int>(static_cast<uint32_t>(member->GetUint64()));
    if (member->IsDouble()) {
        const double d = member->GetDouble();
        // Converting NaN or an out-of-range double to int is undefined behaviour, so NaN becomes 0
        // and large values are clamped before the cast; 1e12 gives INT_MAX and 2.9 gives 2.
        if (std::isnan(d)) return 0;
        if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(d);
    }
    if (member->IsBool()) return member->GetBool() ? 1 : 0;
    ENGINE_LOG_ERROR("JsonField: member \"%s\" is not a number; reading 0", name);
    return 0;
}

bool JsonField::getBool(const rapidjson::Value& value, const char* name)
{
    // Goes through getInt, so a fraction is truncated before the test: 0.5 reads as false.
    return getInt(value, name) != 0;
}

std::string JsonField::getString(const rapidjson::Value& value, const char* name, const char* owner)
{
    const rapidjson::Value* member = find(value, name);
    // Passing the length keeps text that contains a null character whole.
    if (member && member->IsString()) return std::string(member->GetString(), member->GetStringLength());
    if (member) {
        ENGINE_LOG_ERROR("JsonField: member \"%s\" is not a string; reading \"\"", name);
    } else if (owner) {
        ENGINE_LOG_ERROR("%s: required member \"%s\" is missing; reading \"\"", owner, name);
    }
    return std::string();
}

engine::Vec2 JsonField::getPoint(const rapidjson::Value& value, const char* name)
{
    float x = 0.f, y = 0.f;
    const std::string text = getString(value, name, nullptr);
    // sscanf stops at the first mismatch and leaves later components at 0: "{12,}" gives (12, 0).
    if (!text.empty()) std::sscanf(text.c_str(), "{%g,%g}", &x, &y);
    // %g also accepts "inf" and "nan", which would otherwise reach the layout values.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        ENGINE_LOG_ERROR("JsonField: member \"%s\" holds a number that is not finite; reading {0,0}", name);
        return engine::Vec2();
    }
    return engine::Vec2(x, y);
}

engine::Rect JsonField::getRect(const rapidjson::Value& value, const char* name)
{
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    const std::string text = getString(value, name, nullptr);
    if (!text.empty()) std::sscanf(text.c_str(), "{%g,%g,%g,%g}", &x, &y, &w, &h);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
        ENGINE_LOG_ERROR("JsonField: member \"%s\" holds a number that is not finite; reading {0,0,0,0}",
                         name);
        return engine::Rect();
    }
    return engine::Rect(x, y, w, h);
}

std::vector<int> JsonField::getIntList(const rapidjson::Value& value, const char* name, const char* owner)
{
    return Utils::SplitStringToInt(getString(value, name, owner), ",");
}
