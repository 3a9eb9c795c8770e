#include "base/PlistParser.h"

#include "base/ReadGuard.h"
#include "base/Utf8.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

// ---- values ----

PlistValue PlistValue::makeDict()
{
    PlistValue v;
    v._type = Type::Dict;
    v._dict = std::make_shared<Dict>();
    return v;
}

PlistValue PlistValue::makeArray()
{
    PlistValue v;
    v._type = Type::Array;
    v._array = std::make_shared<Array>();
    return v;
}

PlistValue PlistValue::makeString(std::string text)
{
    PlistValue v;
    v._type = Type::String;
    v._text = std::move(text);
    return v;
}

PlistValue PlistValue::makeDate(std::string text)
{
    PlistValue v;
    v._type = Type::Date;
    v._text = std::move(text);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t value)
{
    PlistValue v;
    v._type = Type::Integer;
    v._integer = value;
    return v;
}

PlistValue PlistValue::makeReal(double value)
{
    PlistValue v;
    v._type = Type::Real;
    v._real = value;
    return v;
}

PlistValue PlistValue::makeBool(bool value)
{
    PlistValue v;
    v._type = Type::Bool;
    v._bool = value;
    return v;
}

PlistValue PlistValue::makeData(std::vector<uint8_t> bytes)
{
    PlistValue v;
    v._type = Type::Data;
    v._data = std::move(bytes);
    return v;
}

namespace {

// Truncates toward zero; NaN, infinities and values past the 64-bit range give the fallback (the
// plain conversion is undefined for them).
int64_t truncated(double d, int64_t fallback)
{
    if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return fallback;
    return static_cast<int64_t>(d);
}

} // namespace

int64_t PlistValue::asInt(int64_t fallback) const
{
    switch (_type) {
    case Type::Integer:
        return _integer;
    case Type::Real:
        return truncated(_real, fallback);
    case Type::Bool:
        return _bool ? 1 : 0;
    case Type::String: {
        const char* s = _text.c_str();
        char* end = nullptr;
        const double d = std::strtod(s, &end);
        return end != s ? truncated(d, fallback) : fallback;
    }
    default:
        return fallback;
    }
}

double PlistValue::asDouble(double fallback) const
{
    switch (_type) {
    case Type::Integer:
        return static_cast<double>(_integer);
    case Type::Real:
        return _real;
    case Type::Bool:
        return _bool ? 1.0 : 0.0;
    case Type::String: {
        const char* s = _text.c_str();
        char* end = nullptr;
        const double d = std::strtod(s, &end);
        return end != s && std::isfinite(d) ? d : fallback;
    }
    default:
        return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const
{
    switch (_type) {
    case Type::Bool:
        return _bool;
    case Type::Integer:
        return _integer != 0;
    case Type::Real:
        return _real != 0.0;
    case Type::String:
        if (_text == "true" || _text == "YES" || _text == "yes") return true;
        if (_text == "false" || _text == "NO" || _text == "no") return false;
        return asDouble(fallback ? 1.0 : 0.0) != 0.0;
    default:
        return fallback;
    }
}

std::string PlistValue::asString() const
{
    char buffer[64];
    switch (_type) {
    case Type::String:
    case Type::Date:
        return _text;
    case Type::Integer:
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(_integer));
        return buffer;
    case Type::Real:
        std::snprintf(buffer, sizeof buffer, "%.17g", _real);
        return buffer;
    case Type::Bool:
        return _bool ? "true" : "false";
    default:
        return std::string();
    }
}

const std::vector<uint8_t>& PlistValue::asData() const
{
    static const std::vector<uint8_t> empty;
    return _type == Type::Data ? _data : empty;
}

const PlistValue::Dict& PlistValue::asDict() const
{
    static const Dict empty;
    return _type == Type::Dict && _dict ? *_dict : empty;
}

const PlistValue::Array& PlistValue::asArray() const
{
    static const Array empty;
    return _type == Type::Array && _array ? *_array : empty;
}

PlistValue::Dict& PlistValue::dict()
{
    if (_type != Type::Dict) *this = makeDict();
    // Copies share containers until one of them is written to.
    if (_dict.use_count() > 1) _dict = std::make_shared<Dict>(*_dict);
    return *_dict;
}

PlistValue::Array& PlistValue::array()
{
    if (_type != Type::Array) *this = makeArray();
    if (_array.use_count() > 1) _array = std::make_shared<Array>(*_array);
    return *_array;
}

const PlistValue* PlistValue::find(const std::string& key) const
{
    if (_type != Type::Dict || !_dict) return nullptr;
    auto it = _dict->find(key);
    return it == _dict->end() ? nullptr : &it->second;
}

const PlistValue& PlistValue::operator[](const std::string& key) const
{
    static const PlistValue none;
    const PlistValue* v = find(key);
    return v ? *v : none;
}

// ---- parser ----

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : _s(text) {}

    bool parseDocument(PlistValue& out)
    {
        // The text is UTF-8; a malformed byte is an error at its line, as in any XML reader.
        const size_t malformed = utf8::firstMalformed(_s);
        if (malformed != std::string::npos) {
            _pos = malformed;
            return fail("malformed UTF-8");
        }
        skipMisc();
        if (!startsWith("<plist")) {
            // A bare value without the <plist> wrapper is accepted too.
            if (!parseValue(out)) return false;
            skipMisc();
            return atEnd() || fail("unexpected content after the value");
        }
        std::string name;
        bool selfClosing = false;
        if (!readTag(name, selfClosing)) return false;
        if (selfClosing) {
            out = PlistValue::makeDict();
            return true;
        }
        skipMisc();
        if (startsWith("</plist")) {
            out = PlistValue::makeDict();
        } else if (!parseValue(out)) {
            return false;
        }
        skipMisc();
        if (!expectClose("plist")) return false;
        skipMisc();
        return atEnd() || fail("unexpected content after </plist>");
    }

    const std::string& error() const { return _error; }

private:
    bool atEnd() const { return _pos >= _s.size(); }
    bool startsWith(const char* prefix) const { return _s.compare(_pos, std::strlen(prefix), prefix) == 0; }

    int lineAt(size_t pos) const
    {
        int line = 1;
        for (size_t i = 0; i < pos && i < _s.size(); ++i) {
            if (_s[i] == '\n') ++line;
        }
        return line;
    }

    bool fail(const std::string& what)
    {
        if (_error.empty()) _error = "line " + std::to_string(lineAt(_pos)) + ": " + what;
        return false;
    }

    void skipSpace()
    {
        while (!atEnd() && (_s[_pos] == ' ' || _s[_pos] == '\t' || _s[_pos] == '\r' || _s[_pos] == '\n'))
            ++_pos;
    }

    // Whitespace, comments, the XML declaration, processing instructions and the DOCTYPE.
    void skipMisc()
    {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                const size_t end = _s.find("-->", _pos + 4);
                _pos = end == std::string::npos ? _s.size() : end + 3;
            } else if (startsWith("<?")) {
                const size_t end = _s.find("?>", _pos + 2);
                _pos = end == std::string::npos ? _s.size() : end + 2;
            } else if (startsWith("<!DOCTYPE")) {
                // DOCTYPE may hold an internal subset in brackets.
                int depth = 0;
                while (!atEnd()) {
                    const char c = _s[_pos++];
                    if (c == '[') ++depth;
                    if (c == ']') --depth;
                    if (c == '>' && depth <= 0) break;
                }
            } else {
                return;
            }
        }
    }

    // Reads "<name attr=...>" or "<name/>" at the cursor.
    bool readTag(std::string& name, bool& selfClosing)
    {
        if (atEnd() || _s[_pos] != '<') return fail("expected an element");
        const size_t start = ++_pos;
        while (!atEnd() && (std::isalnum(static_cast<unsigned char>(_s[_pos])) || _s[_pos] == '_' ||
                            _s[_pos] == '-' || _s[_pos] == ':'))
            ++_pos;
        name = _s.substr(start, _pos - start);
        if (name.empty()) return fail("expected an element name");
        // Attributes are skipped; quoted values may hold '>'.
        char quote = 0;
        while (!atEnd()) {
            const char c = _s[_pos];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                selfClosing = _pos > start && _s[_pos - 1] == '/';
                ++_pos;
                return true;
            }
            ++_pos;
        }
        return fail("unterminated <" + name + ">");
    }

    bool expectClose(const std::string& name)
    {
        const std::string close = "</" + name;
        if (!startsWith(close.c_str())) return fail("expected </" + name + ">");
        _pos += close.size();
        skipSpace();
        if (atEnd() || _s[_pos] != '>') return fail("expected </" + name + ">");
        ++_pos;
        return true;
    }

    // Text content up to the closing tag of `name`, entities decoded.
    bool readText(const std::string& name, std::string& text)
    {
        text.clear();
        for (;;) {
            if (atEnd()) return fail("unterminated <" + name + ">");
            const char c = _s[_pos];
            if (c == '<') {
                if (startsWith("<![CDATA[")) {
                    const size_t end = _s.find("]]>", _pos + 9);
                    if (end == std::string::npos) return fail("unterminated CDATA");
                    text.append(_s, _pos + 9, end - _pos - 9);
                    _pos = end + 3;
                    continue;
                }
                if (startsWith("<!--")) {
                    const size_t end = _s.find("-->", _pos + 4);
                    if (end == std::string::npos) return fail("unterminated comment");
                    _pos = end + 3;
                    continue;
                }
                return expectClose(name);
            }
            if (c == '&') {
                if (!readEntity(text)) return false;
                continue;
            }
            text.push_back(c);
            ++_pos;
        }
    }

    bool readEntity(std::string& text)
    {
        const size_t semi = _s.find(';', _pos);
        if (semi == std::string::npos || semi - _pos > 10) return fail("bad character reference");
        const std::string entity = _s.substr(_pos + 1, semi - _pos - 1);
        _pos = semi + 1;
        if (entity == "lt")
            text.push_back('<');
        else if (entity == "gt")
            text.push_back('>');
        else if (entity == "amp")
            text.push_back('&');
        else if (entity == "quot")
            text.push_back('"');
        else if (entity == "apos")
            text.push_back('\'');
        else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            char* end = nullptr;
            const char* digits = entity.c_str() + (hex ? 2 : 1);
            const unsigned long code = std::strtoul(digits, &end, hex ? 16 : 10);
            // Surrogates and values past U+10FFFF are no characters.
            if (end == digits || *end != '\0' || code > 0x10FFFF ||
                !utf8::append(text, static_cast<char32_t>(code)))
                return fail("bad character reference &" + entity + ";");
        } else {
            return fail("unknown entity &" + entity + ";");
        }
        return true;
    }

    static std::string trimmed(const std::string& s)
    {
        size_t b = 0, e = s.size();
        while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
        return s.substr(b, e - b);
    }

    bool parseValue(PlistValue& out)
    {
        if (++_depth > 256) return fail("nesting too deep");
        const bool ok = parseValueInner(out);
        --_depth;
        return ok;
    }

    bool parseValueInner(PlistValue& out)
    {
        const size_t tagStart = _pos;
        std::string name;
        bool selfClosing = false;
        if (!readTag(name, selfClosing)) return false;
        if (name == "dict") return selfClosing ? (out = PlistValue::makeDict(), true) : parseDict(out);
        if (name == "array") return selfClosing ? (out = PlistValue::makeArray(), true) : parseArray(out);
        if (name == "true" || name == "false") {
            if (!selfClosing) {
                skipSpace();
                if (!expectClose(name)) return false;
            }
            out = PlistValue::makeBool(name == "true");
            return true;
        }
        std::string text;
        if (!selfClosing && !readText(name, text)) return false;
        if (name == "string") {
            out = PlistValue::makeString(std::move(text));
        } else if (name == "date") {
            out = PlistValue::makeDate(trimmed(text));
        } else if (name == "integer") {
            const std::string t = trimmed(text);
            char* end = nullptr;
            errno = 0;
            const long long v = std::strtoll(t.c_str(), &end, 10);
            if (t.empty() || *end != '\0' || errno == ERANGE) {
                _pos = tagStart;
                return fail("bad <integer> \"" + t + "\"");
            }
            out = PlistValue::makeInteger(v);
        } else if (name == "real") {
            const std::string t = trimmed(text);
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            // "nan", "inf" and numbers past a double's range are no real number to any reader.
            if (t.empty() || *end != '\0' || !std::isfinite(v)) {
                _pos = tagStart;
                return fail("bad <real> \"" + t + "\"");
            }
            out = PlistValue::makeReal(v);
        } else if (name == "data") {
            std::vector<uint8_t> bytes;
            if (!PlistParser::decodeBase64(text, bytes)) {
                _pos = tagStart;
                return fail("bad base64 in <data>");
            }
            out = PlistValue::makeData(std::move(bytes));
        } else {
            _pos = tagStart;
            return fail("unknown element <" + name + ">");
        }
        return true;
    }

    bool parseDict(PlistValue& out)
    {
        PlistValue result = PlistValue::makeDict();
        PlistValue::Dict& dict = result.dict();
        for (;;) {
            skipMisc();
            if (atEnd()) return fail("unterminated <dict>");
            if (startsWith("</")) {
                if (!expectClose("dict")) return false;
                break;
            }
            std::string name;
            bool selfClosing = false;
            const size_t keyStart = _pos;
            if (!readTag(name, selfClosing)) return false;
            if (name != "key") {
                _pos = keyStart;
                return fail("expected <key> in <dict>, found <" + name + ">");
            }
            std::string key;
            if (!selfClosing && !readText("key", key)) return false;
            skipMisc();
            if (atEnd() || startsWith("</")) return fail("missing value for key \"" + key + "\"");
            PlistValue value;
            if (!parseValue(value)) return false;
            dict[key] = std::move(value);
        }
        out = std::move(result);
        return true;
    }

    bool parseArray(PlistValue& out)
    {
        PlistValue result = PlistValue::makeArray();
        PlistValue::Array& array = result.array();
        for (;;) {
            skipMisc();
            if (atEnd()) return fail("unterminated <array>");
            if (startsWith("</")) {
                if (!expectClose("array")) return false;
                break;
            }
            PlistValue value;
            if (!parseValue(value)) return false;
            array.push_back(std::move(value));
        }
        out = std::move(result);
        return true;
    }

    const std::string& _s;
    size_t _pos = 0;
    int _depth = 0;
    std::string _error;
};

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

} // namespace

bool PlistParser::decodeBase64(const std::string& text, std::vector<uint8_t>& out)
{
    out.clear();
    out.reserve(text.size() * 3 / 4);
    uint32_t accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int digit = base64Digit(c);
        if (digit < 0 || padding) return false;
        accumulator = (accumulator << 6) | static_cast<uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    return true;
}

bool PlistParser::parse(const std::string& xml, PlistValue& out, std::string& error)
{
    return readGuarded(error, [&]() -> bool {
        out = PlistValue();
        Reader reader(xml);
        PlistValue result;
        if (!reader.parseDocument(result)) {
            error = reader.error();
            return false;
        }
        error.clear();
        out = std::move(result);
        return true;
    });
}

} // namespace engine
