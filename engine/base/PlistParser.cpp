/*
 * Turns property-list XML into a tree of PlistValue and reads values back with forgiving
 * conversions. Expat drives the parse: its callbacks go through guarded into start, characters and
 * end, which keep a stack of open elements, and a closing element becomes a value stored in its
 * parent. The first error or exception stops the parser, and events that still arrive are ignored.
 * The caller's value is filled only once the whole document has parsed.
 */
#include "base/PlistParser.h"

#include "base/ReadGuard.h"
#include "base/Utf8.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

namespace engine {

// ---- values ----

PlistValue PlistValue::makeDict()
{
    PlistValue v;
    v._type = Type::Dict;
    // Held through a shared pointer, so copying the value does not copy the entries; dict()
    // separates the copies on the first write.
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

// Uses the same _text field as a string, but asInt, asDouble and asBool give the fallback for a
// date.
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
    // Negated so that NaN, which fails both comparisons, also takes the fallback. The upper bound
    // is 2^63, one more than the largest int64_t, so it is excluded.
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
        // Reads the leading number as a real, so "3.9" gives 3 and "12px" gives 12. Without a
        // leading number, end stays at s and the fallback is returned.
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
        // strtod also accepts "inf" and "nan"; isfinite sends those, and overflows such as
        // "1e999", to the fallback.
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
        // Spelling and case must match exactly. Other text is read as a number, so "2" is true,
        // "0.0" is false and "TRUE" gives the fallback.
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
        // Seventeen significant digits let a double be read back exactly, so 0.1 prints as
        // 0.10000000000000001.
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
    // The result is a reference, so a value of another type needs an empty object that outlives
    // the call.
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
    // Asking for a writable dict converts the value: what it held as another type is discarded.
    if (_type != Type::Dict) *this = makeDict();
    // Copies share containers until one of them is written to.
    if (_dict.use_count() > 1) _dict = std::make_shared<Dict>(*_dict);
    return *_dict;
}

PlistValue::Array& PlistValue::array()
{
    if (_type != Type::Array) *this = makeArray();
    // The copy is one level deep: nested containers stay shared until they are written to through
    // their own dict() or array().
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
    // Misses return one shared default value, so chained lookups such as v["a"]["b"] need no
    // checks between steps.
    static const PlistValue none;
    const PlistValue* v = find(key);
    return v ? *v : none;
}

// ---- parser ----

namespace {

// Builds the value tree from expat's events. <plist>, <dict> and <array> are containers; the other
// elements are leaves whose text is gathered until they close. The first fault stops the parser and
// is reported with its line.
class Reader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit Reader(const std::string& text) : _s(text) {}

    bool parseDocument(PlistValue& out)
    {
        // The text is UTF-8; a malformed byte is an error at its line, as in any XML reader.
        const size_t malformed = utf8::firstMalformed(_s);
        if (malformed != std::string::npos) return failAtLine(lineAt(malformed), "malformed UTF-8");

        std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                            &XML_ParserFree);
        if (!parser) throw std::bad_alloc();
        _parser = parser.get();
        XML_SetUserData(_parser, this);
        XML_SetElementHandler(_parser, &Reader::onStart, &Reader::onEnd);
        XML_SetCharacterDataHandler(_parser, &Reader::onText);
        // An entity declaration fails the document, so custom entities are not expanded;
        // predefined ones such as &amp; need no declaration.
        XML_SetEntityDeclHandler(_parser, &Reader::onEntityDeclaration);
        // With an external DTD named, expat leaves an unknown entity to us instead of failing.
        XML_SetSkippedEntityHandler(_parser, &Reader::onSkippedEntity);

        constexpr size_t kChunk = size_t(1) << 30; // XML_Parse takes an int length
        size_t at = 0;
        XML_Status status = XML_STATUS_OK;
        // Runs at least once, so empty text still reaches expat as a final chunk and is reported
        // as a missing element.
        do {
            const size_t n = std::min(kChunk, _s.size() - at);
            // The last argument marks the final chunk; without it expat would wait for more input
            // and not report an unclosed element.
            status = XML_Parse(_parser, _s.data() + at, static_cast<int>(n), at + n == _s.size());
            at += n;
        } while (status == XML_STATUS_OK && at < _s.size());
        // The order matters: a kept exception comes first, then an error recorded here. Expat is
        // asked for its reason only when neither exists, since a parser stopped from a callback
        // reports just an abort.
        if (_caught) std::rethrow_exception(_caught);
        if (status != XML_STATUS_OK && _error.empty()) describe(XML_GetErrorCode(_parser));
        if (!_error.empty()) return false;
        out = std::move(_result);
        return true;
    }

    const std::string& error() const { return _error; }

private:
    enum class Kind { Plist, Dict, Array, Key, String, Date, Integer, Real, Data, True, False };

    struct Frame {
        Kind kind;
        std::string name;
        // Line of the opening tag, so a bad value whose text spans several lines is reported where
        // its element starts.
        long line;
        PlistValue value; // containers: what is filled in; <plist>: its one value
        bool hasValue = false;
        std::string text; // leaves
        std::string key;  // dicts: the key waiting for its value
        bool hasKey = false;
    };

    static bool isContainer(Kind k) { return k == Kind::Plist || k == Kind::Dict || k == Kind::Array; }

    static bool kindOf(const std::string& name, Kind& kind)
    {
        // "plist" is absent from this table: start() accepts it as the root, and anywhere else it
        // is an unknown element.
        static const std::pair<const char*, Kind> kKinds[] = {
            {"dict", Kind::Dict}, {"array", Kind::Array},     {"key", Kind::Key},   {"string", Kind::String},
            {"date", Kind::Date}, {"integer", Kind::Integer}, {"real", Kind::Real}, {"data", Kind::Data},
            {"true", Kind::True}, {"false", Kind::False}};
        for (const auto& k : kKinds) {
            if (name == k.first) {
                kind = k.second;
                return true;
            }
        }
        return false;
    }

    long currentLine() const { return static_cast<long>(XML_GetCurrentLineNumber(_parser)); }

    long lineAt(size_t pos) const
    {
        long line = 1;
        for (size_t i = 0; i < pos && i < _s.size(); ++i) {
            if (_s[i] == '\n') ++line;
        }
        return line;
    }

    bool failAtLine(long line, const std::string& what)
    {
        // The first message is kept, as later failures may only follow from it.
        if (_error.empty()) _error = "line " + std::to_string(line) + ": " + what;
        if (_parser) XML_StopParser(_parser, XML_FALSE);
        return false;
    }

    bool fail(const std::string& what) { return failAtLine(currentLine(), what); }

    // The "&...;" at the parser's position, for messages about a reference.
    std::string referenceHere() const
    {
        const XML_Index at = XML_GetCurrentByteIndex(_parser);
        if (at < 0 || static_cast<size_t>(at) >= _s.size()) return "";
        const size_t start = static_cast<size_t>(at);
        const size_t semi = _s.find(';', start);
        // Without a semicolon within 12 bytes the reference is left out, so a stray & does not
        // quote a long stretch of the file. In "&nbsp;" the semicolon is 5 bytes on, and all 6
        // characters are returned.
        if (_s[start] != '&' || semi == std::string::npos || semi - start > 12) return "";
        return _s.substr(start, semi - start + 1);
    }

    // Expat's own errors, in the words this reader has always used.
    void describe(XML_Error code)
    {
        const std::string open = _stack.empty() ? std::string() : _stack.back().name;
        switch (code) {
        // Expat also reports "no elements" when input ends inside an open element, so the stack
        // separates the cases: empty input gives "expected an element", a lone <dict> gives
        // "unterminated <dict>".
        case XML_ERROR_NO_ELEMENTS:
        case XML_ERROR_UNCLOSED_TOKEN:
        case XML_ERROR_PARTIAL_CHAR:
            fail(open.empty() ? "expected an element" : "unterminated <" + open + ">");
            return;
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
            fail("unterminated CDATA");
            return;
        case XML_ERROR_TAG_MISMATCH:
            fail("expected </" + open + ">");
            return;
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
            fail(_wrapped ? "unexpected content after </plist>" : "unexpected content after the value");
            return;
        case XML_ERROR_UNDEFINED_ENTITY:
            fail("unknown entity " + referenceHere());
            return;
        case XML_ERROR_BAD_CHAR_REF:
            fail("bad character reference " + referenceHere());
            return;
        default:
            fail(XML_ErrorString(code));
            return;
        }
    }

    // Expat calls back from C: nothing may be thrown through it, so a failure is kept and rethrown
    // once the parser has returned.
    template <class Body> static void guarded(void* self, Body&& body)
    {
        auto* reader = static_cast<Reader*>(self);
        // Expat may still deliver an event after being stopped, such as the end of an empty
        // element. Without this test, end() would pop a frame for an element that start() had
        // refused.
        if (!reader->_error.empty() || reader->_caught) return;
        try {
            body(*reader);
        } catch (...) {
            reader->_caught = std::current_exception();
            XML_StopParser(reader->_parser, XML_FALSE);
        }
    }

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** /*attributes*/)
    {
        guarded(self, [name](Reader& r) { r.start(name); });
    }
    static void XMLCALL onEnd(void* self, const XML_Char* /*name*/)
    {
        guarded(self, [](Reader& r) { r.end(); });
    }
    static void XMLCALL onText(void* self, const XML_Char* text, int length)
    {
        guarded(self, [text, length](Reader& r) { r.characters(text, static_cast<size_t>(length)); });
    }
    static void XMLCALL onEntityDeclaration(void* self, const XML_Char* name, int, const XML_Char*, int,
                                            const XML_Char*, const XML_Char*, const XML_Char*,
                                            const XML_Char*)
    {
        guarded(self, [name](Reader& r) {
            r.fail(std::string("entity declarations are not read (") + name + ")");
        });
    }
    static void XMLCALL onSkippedEntity(void* self, const XML_Char* name, int /*isParameter*/)
    {
        guarded(self, [name](Reader& r) { r.fail(std::string("unknown entity &") + name + ";"); });
    }

    void start(const std::string& name)
    {
        // Containers nest 256 deep at most, as the trees' readers walk them recursively.
        if (_stack.size() > 256) {
            fail("nesting too deep");
            return;
        }
        Frame frame;
        frame.name = name;
        frame.line = currentLine();
        if (_stack.empty() && name == "plist") {
            _wrapped = true;
            frame.kind = Kind::Plist;
            _stack.push_back(std::move(frame));
            return;
        }
        if (!_stack.empty()) {
            Frame& parent = _stack.back();
            if (!isContainer(parent.kind)) {
                fail("expected </" + parent.name + ">");
                return;
            }
            // A <plist> takes one value; hasValue was set when the first one closed.
            if (parent.kind == Kind::Plist && parent.hasValue) {
                fail("expected </plist>");
                return;
            }
            // A dict alternates keys and values: hasKey becomes true when a <key> closes and false
            // once its value is stored.
            if (parent.kind == Kind::Dict && !parent.hasKey && name != "key") {
                fail("expected <key> in <dict>, found <" + name + ">");
                return;
            }
        }
        // A <key> is accepted just where a dict waits for one. At the root, in an array or right
        // after another key, it is reported as an unknown element.
        const bool keyExpected = !_stack.empty() && _stack.back().kind == Kind::Dict && !_stack.back().hasKey;
        if (!kindOf(name, frame.kind) || (frame.kind == Kind::Key && !keyExpected)) {
            fail("unknown element <" + name + ">");
            return;
        }
        // Containers exist from their opening tag, so children can be stored as they close and an
        // empty <array/> is still an array.
        if (frame.kind == Kind::Dict) frame.value = PlistValue::makeDict();
        if (frame.kind == Kind::Array) frame.value = PlistValue::makeArray();
        _stack.push_back(std::move(frame));
    }

    void characters(const char* text, size_t length)
    {
        if (_stack.empty()) return;
        Frame& top = _stack.back();
        if (!isContainer(top.kind)) {
            // Expat may split one run of text over several calls, for instance at an entity or a
            // line break, so the pieces are appended.
            top.text.append(text, length);
            return;
        }
        // Whitespace such as indentation may stand between child elements; other text may not.
        for (size_t i = 0; i < length; ++i) {
            if (!std::isspace(static_cast<unsigned char>(text[i]))) {
                fail("expected an element in <" + top.name + ">, found text");
                return;
            }
        }
    }

    void end()
    {
        // Popped before it is finished, so that back() is the parent from here on. Expat has
        // already matched the tags, so there is a frame to pop.
        Frame frame = std::move(_stack.back());
        _stack.pop_back();
        PlistValue value;
        if (!finish(frame, value)) return;
        if (frame.kind == Kind::Key) {
            // start() lets a <key> open only inside a dict, so this parent exists and is one. The
            // key text keeps its whitespace.
            Frame& dict = _stack.back();
            dict.key = std::move(frame.text);
            dict.hasKey = true;
            return;
        }
        if (_stack.empty()) {
            _result = std::move(value);
            return;
        }
        Frame& parent = _stack.back();
        if (parent.kind == Kind::Dict) {
            // A repeated key replaces the earlier value.
            parent.value.dict()[parent.key] = std::move(value);
            parent.hasKey = false;
        } else if (parent.kind == Kind::Array) {
            parent.value.array().push_back(std::move(value));
        } else {
            parent.value = std::move(value);
            parent.hasValue = true;
        }
    }

    // The value of an element that just closed; false (with the error) when its text is no such value.
    bool finish(Frame& frame, PlistValue& out)
    {
        const auto failAtStart = [&](const std::string& what) { return failAtLine(frame.line, what); };
        switch (frame.kind) {
        case Kind::Plist:
            // An empty <plist> reads as an empty dict.
            out = frame.hasValue ? std::move(frame.value) : PlistValue::makeDict();
            return true;
        case Kind::Dict:
            // <dict><key>a</key></dict> ends here, with the key still waiting for its value.
            if (frame.hasKey) return fail("missing value for key \"" + frame.key + "\"");
            out = std::move(frame.value);
            return true;
        case Kind::Array:
            out = std::move(frame.value);
            return true;
        case Kind::Key:
            // The text stays in the frame, and end() moves it into the dict as the pending key.
            return true;
        case Kind::String:
            out = PlistValue::makeString(std::move(frame.text));
            return true;
        case Kind::Date:
            out = PlistValue::makeDate(trimmed(frame.text));
            return true;
        case Kind::True:
        case Kind::False:
            if (!trimmed(frame.text).empty()) return fail("expected </" + frame.name + ">");
            out = PlistValue::makeBool(frame.kind == Kind::True);
            return true;
        case Kind::Integer: {
            const std::string t = trimmed(frame.text);
            char* end = nullptr;
            // strtoll reports overflow through errno and does not reset it on success, so a stale
            // ERANGE would reject a good number.
            errno = 0;
            const long long v = std::strtoll(t.c_str(), &end, 10);
            // The whole text must be the number: "12px" and "1.5" are refused here, although asInt
            // accepts both from a string.
            if (t.empty() || *end != '\0' || errno == ERANGE)
                return failAtStart("bad <integer> \"" + t + "\"");
            out = PlistValue::makeInteger(v);
            return true;
        }
        case Kind::Real: {
            const std::string t = trimmed(frame.text);
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            // "nan", "inf" and numbers past a double's range are no real number to any reader.
            if (t.empty() || *end != '\0' || !std::isfinite(v))
                return failAtStart("bad <real> \"" + t + "\"");
            out = PlistValue::makeReal(v);
            return true;
        }
        case Kind::Data: {
            std::vector<uint8_t> bytes;
            // The text goes in untrimmed, since the decoder skips whitespace itself.
            if (!PlistParser::decodeBase64(frame.text, bytes)) return failAtStart("bad base64 in <data>");
            out = PlistValue::makeData(std::move(bytes));
            return true;
        }
        }
        return false;
    }

    static std::string trimmed(const std::string& s)
    {
        size_t b = 0, e = s.size();
        while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
        return s.substr(b, e - b);
    }

    const std::string& _s;
    // Borrowed from the unique_ptr in parseDocument, so it is usable only while that runs.
    XML_Parser _parser = nullptr;
    std::vector<Frame> _stack;
    PlistValue _result;
    bool _wrapped = false;
    std::string _error;
    std::exception_ptr _caught;
};

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    // Both alphabets are accepted, the standard one with + and / and the URL-safe one with - and
    // _.
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

} // namespace

bool PlistParser::decodeBase64(const std::string& text, std::vector<uint8_t>& out)
{
    // On false, out keeps the bytes decoded before the offending character.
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
        // At most 12 bits are pending at a time, so the older bits pushed out of the 32 have
        // already been written.
        accumulator = (accumulator << 6) | static_cast<uint32_t>(digit);
        bits += 6;
        // "TWFu" has digits 19, 22, 5, 46. The second brings 12 bits, giving byte 77 with 4 left;
        // the third gives 97 with 2 left; the fourth gives 110 with none left.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    // Leftover bits that fill no byte are dropped: "TQ==" gives the single byte 77 and leaves 4
    // bits.
    return true;
}

bool PlistParser::parse(const std::string& xml, PlistValue& out, std::string& error)
{
    return readGuarded(error, [&]() -> bool {
        // Reset before reading, so a document that fails to parse leaves a default value instead
        // of the previous contents or half a tree.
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
