#pragma once

#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One node of a parsed XML property list. Dictionaries keep their keys sorted (lookups are by name);
// dates keep their ISO 8601 text.
class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Data, Date };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict();
    static PlistValue makeArray();
    static PlistValue makeString(std::string text);
    static PlistValue makeDate(std::string text);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBool(bool value);
    static PlistValue makeData(std::vector<uint8_t> bytes);

    Type type() const { return _type; }
    bool isNone() const { return _type == Type::None; }
    bool isDict() const { return _type == Type::Dict; }
    bool isArray() const { return _type == Type::Array; }
    bool isString() const { return _type == Type::String; }
    bool isNumber() const { return _type == Type::Integer || _type == Type::Real; }

    // Lenient readers: numbers convert between integer and real, strings holding a number read as
    // that number, booleans read as 0/1; anything else gives the fallback.
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    // Beyond float range gives the fallback rather than an infinity.
    float asFloat(float fallback = 0.f) const
    {
        const double d = asDouble(static_cast<double>(fallback));
        return d >= -double(FLT_MAX) && d <= double(FLT_MAX) ? static_cast<float>(d) : fallback;
    }
    bool asBool(bool fallback = false) const;
    // The text of a string or date; numbers and booleans are printed.
    std::string asString() const;
    const std::vector<uint8_t>& asData() const;

    // Empty containers when the value is not one.
    const Dict& asDict() const;
    const Array& asArray() const;
    Dict& dict();
    Array& array();

    // Dictionary member or null; operator[] gives a None value for a missing key.
    const PlistValue* find(const std::string& key) const;
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }

private:
    Type _type = Type::None;
    bool _bool = false;
    int64_t _integer = 0;
    double _real = 0.0;
    std::string _text;
    std::vector<uint8_t> _data;
    std::shared_ptr<Dict> _dict;
    std::shared_ptr<Array> _array;
};

// Parses the XML property-list format: <plist> around one value of <dict> (<key> then value),
// <array>, <string>, <integer>, <real>, <true/>, <false/>, <data> (base64) and <date>. The XML itself
// is read by expat: it must be well-formed and UTF-8; the DTD is not fetched and a document that
// declares entities of its own is refused.
class PlistParser {
public:
    // On failure `error` says what was wrong and on which line, and `out` is left as None.
    static bool parse(const std::string& xml, PlistValue& out, std::string& error);
    // Base64 as property lists write it (whitespace anywhere is skipped); false on a bad character.
    static bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);
};

} // namespace engine
