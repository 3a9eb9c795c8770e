#pragma once

#include <rapidjson/document.h>

#include <initializer_list>
#include <string>

class PackWriter;

// Small helpers for building RapidJSON documents and writing them pretty-printed (members keep the
// order in which they were added, so the files read like hand-written ones and never change between runs).
class JsonOut {
public:
    using Value = rapidjson::Value;
    using Allocator = rapidjson::Document::AllocatorType;

    explicit JsonOut(rapidjson::Type rootType = rapidjson::kObjectType);

    Value& root() { return doc_; }
    Allocator& alloc() { return doc_.GetAllocator(); }

    Value str(const std::string& s)
    {
        return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), alloc());
    }
    Value object() { return Value(rapidjson::kObjectType); }
    Value array() { return Value(rapidjson::kArrayType); }
    Value pair(double a, double b);
    Value numbers(std::initializer_list<double> values);

    void set(Value& object, const char* key, Value value);
    void set(Value& object, const char* key, const std::string& value) { set(object, key, str(value)); }
    void set(Value& object, const char* key, const char* value) { set(object, key, str(value)); }
    void set(Value& object, const char* key, int value) { set(object, key, Value(value)); }
    void set(Value& object, const char* key, double value);
    void set(Value& object, const char* key, bool value) { set(object, key, Value(value)); }
    void push(Value& array, Value value) { array.PushBack(value, alloc()); }

    std::string text() const;
    bool write(PackWriter& pack, const std::string& relative) const;

private:
    rapidjson::Document doc_;
};
