/*
 * Builds one RapidJSON document in memory and turns it into the text of a pack file. Strings and
 * arrays take their memory from the document's allocator, so they must not outlive the object, and
 * nothing is serialised until text or write is called.
 */
#include "JsonOut.h"

#include "PackWriter.h"

#include <cmath>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

JsonOut::JsonOut(rapidjson::Type rootType)
{
    doc_.SetObject();
    if (rootType == rapidjson::kArrayType) doc_.SetArray();
}

JsonOut::Value JsonOut::pair(double a, double b)
{
    return numbers({a, b});
}

// Whole values below 1e9 in magnitude fit an int and are stored as one, so {320, 0.5} becomes
// [320, 0.5]. Fractions keep their full precision here, while set rounds them to three decimals.
JsonOut::Value JsonOut::numbers(std::initializer_list<double> values)
{
    Value v(rapidjson::kArrayType);
    for (double d : values) {
        if (std::floor(d) == d && std::fabs(d) < 1e9)
            v.PushBack(Value(static_cast<int>(d)), alloc());
        else
            v.PushBack(Value(d), alloc());
    }
    return v;
}

void JsonOut::set(Value& object, const char* key, Value value)
{
    object.AddMember(str(key), value, alloc());
}

void JsonOut::set(Value& object, const char* key, double value)
{
    // Whole numbers are written as integers: the game reads most members with an integer read.
    if (std::floor(value) == value && std::fabs(value) < 1e9)
        set(object, key, Value(static_cast<int>(value)));
    else
        set(object, key, Value(std::round(value * 1000.0) / 1000.0));
}

std::string JsonOut::text() const
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    doc_.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool JsonOut::write(PackWriter& pack, const std::string& relative) const
{
    return pack.writeText(relative, text());
}
