/*
 * Runs property-list XML through PlistParser::parse and reads the resulting PlistValue tree back.
 * Good documents go through parseOk, then the tests check exact values, conversions between kinds
 * and the independence of copies. Bad documents must fail with a telling message and leave no
 * value behind. The base64 decoder is also tested on its own, without any XML around it.
 */
#include <gtest/gtest.h>

#include "base/PlistParser.h"

using engine::PlistParser;
using engine::PlistValue;

namespace {

// A failed parse is recorded with its error but does not stop the caller, so tests that depend on
// the shape of the tree assert it themselves.
PlistValue parseOk(const std::string& xml)
{
    PlistValue value;
    std::string error;
    EXPECT_TRUE(PlistParser::parse(xml, value, error)) << error;
    return value;
}

} // namespace

TEST(PlistParser, ReadsEveryValueKindOfADocument)
{
    const PlistValue root = parseOk(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment between elements -->
<dict>
    <key>name</key><string>a &lt;b&gt; &amp; &#233;&#x263A; &quot;q&quot; &apos;s&apos;</string>
    <key>count</key><integer>-42</integer>
    <key>ratio</key><real>2.5e-1</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>blob</key><data>
        SGVs
        bG8=
    </data>
    <key>when</key><date>2024-03-01T10:00:00Z</date>
    <key>empty</key><string/>
    <key>list</key><array><integer>1</integer><dict/><array/></array>
</dict>
</plist>)");
    ASSERT_TRUE(root.isDict());
    // Named, decimal and hexadecimal references all end up as UTF-8: &#233; is U+00E9, bytes C3
    // A9, and &#x263A; is U+263A, bytes E2 98 BA.
    EXPECT_EQ(root["name"].asString(), "a <b> & \xC3\xA9\xE2\x98\xBA \"q\" 's'");
    EXPECT_EQ(root["count"].asInt(), -42);
    EXPECT_DOUBLE_EQ(root["ratio"].asDouble(), 0.25);
    EXPECT_TRUE(root["yes"].asBool());
    EXPECT_EQ(root["no"].type(), PlistValue::Type::Bool);
    // The fallback is true, so a false result can only come from the stored value, not from a
    // lookup that failed.
    EXPECT_FALSE(root["no"].asBool(true));
    // The base64 text is split over two indented lines; the white space is skipped and SGVsbG8=
    // decodes to Hello.
    EXPECT_EQ(std::string(root["blob"].asData().begin(), root["blob"].asData().end()), "Hello");
    EXPECT_EQ(root["when"].type(), PlistValue::Type::Date);
    EXPECT_EQ(root["when"].asString(), "2024-03-01T10:00:00Z");
    EXPECT_TRUE(root["empty"].isString());
    EXPECT_EQ(root["empty"].asString(), "");
    const auto& list = root["list"].asArray();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_TRUE(list[1].isDict());
    EXPECT_TRUE(list[2].isArray());
    // Looking up an absent key gives a none value, so lookups need no check beforehand.
    EXPECT_TRUE(root["missing"].isNone());
}

TEST(PlistParser, LenientReadersConvertBetweenKinds)
{
    const PlistValue root =
        parseOk("<plist><dict><key>s</key><string>3.75</string><key>i</key><integer>7</integer>"
                "<key>word</key><string>abc</string></dict></plist>");
    EXPECT_FLOAT_EQ(root["s"].asFloat(), 3.75f);
    // The string is read as a number and its fraction dropped, so 3.75 gives 3.
    EXPECT_EQ(root["s"].asInt(), 3);
    EXPECT_DOUBLE_EQ(root["i"].asDouble(), 7.0);
    EXPECT_EQ(root["i"].asString(), "7");
    // Text that is no number gives the caller's fallback, here -1, where a plain 0 could pass for
    // a real value.
    EXPECT_EQ(root["word"].asInt(-1), -1);
    EXPECT_TRUE(root["i"].asBool());
    // Numbers no integer holds give the fallback instead of an undefined conversion.
    const PlistValue big =
        parseOk("<plist><dict><key>r</key><real>1e30</real><key>s</key><string>-1e300</string>"
                "<key>n</key><string>nan</string></dict></plist>");
    EXPECT_EQ(big["r"].asInt(-1), -1);
    EXPECT_EQ(big["s"].asInt(-1), -1);
    EXPECT_EQ(big["n"].asInt(-1), -1);
    // The string nan is refused even for a double, and -1e300 is refused for a float because it
    // lies far outside that type's range.
    EXPECT_DOUBLE_EQ(big["n"].asDouble(2.5), 2.5);
    EXPECT_FLOAT_EQ(big["s"].asFloat(2.5f), 2.5f);
}

TEST(PlistParser, CopiesDoNotShareWrites)
{
    PlistValue a = parseOk("<plist><dict><key>k</key><integer>1</integer></dict></plist>");
    PlistValue b = a;
    // Writing through dict() on the copy must leave the source alone: a keeps 1 while b reads 2.
    b.dict()["k"] = PlistValue::makeInteger(2);
    EXPECT_EQ(a["k"].asInt(), 1);
    EXPECT_EQ(b["k"].asInt(), 2);
}

TEST(PlistParser, RejectsMalformedDocumentsWithTheLine)
{
    struct Case {
        const char* xml;
        const char* errorPart;
    };
    const Case cases[] = {
        {"<plist><dict><key>a</key></dict></plist>", "missing value for key \"a\""},
        {"<plist><dict><string>x</string></dict></plist>", "expected <key>"},
        {"<plist>\n<dict>\n<key>n</key><integer>12x</integer></dict></plist>", "line 3: bad <integer>"},
        {"<plist><real>abc</real></plist>", "bad <real>"},
        {"<plist><real>nan</real></plist>", "bad <real>"},
        {"<plist><real>-inf</real></plist>", "bad <real>"},
        {"<plist><real>1e400</real></plist>", "bad <real>"},
        {"<plist><data>@@@@</data></plist>", "bad base64"},
        {"<plist><dict><key>a</key><string>open", "unterminated <string>"},
        {"<plist><array><integer>1</integer>", "unterminated <array>"},
        {"<plist><string>&bogus;</string></plist>", "unknown entity"},
        {"<!DOCTYPE plist SYSTEM \"PropertyList-1.0.dtd\">\n<plist><string>&bogus;</string></plist>",
         "line 2: unknown entity &bogus;"},
        {"<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>", "entity declarations"},
        {"<plist><string><![CDATA[open</string></plist>", "unterminated CDATA"},
        {"<plist><string>&#xD800;</string></plist>", "bad character reference &#xD800;"},
        {"<plist><string>&#x110000;</string></plist>", "bad character reference &#x110000;"},
        {"<plist><widget/></plist>", "unknown element <widget>"},
        {"<plist><string>a</string></plist> trailing", "unexpected content"},
        {"<plist><string>a</wrong></plist>", "expected </string>"},
        {"", "expected an element"},
    };
    for (const Case& c : cases) {
        // Starts as an integer, so the none check below proves that a failed parse clears what the
        // caller's value held before.
        PlistValue value = PlistValue::makeInteger(5);
        std::string error;
        EXPECT_FALSE(PlistParser::parse(c.xml, value, error)) << c.xml;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.xml << " -> " << error;
        EXPECT_TRUE(value.isNone()) << c.xml;
    }
}

TEST(PlistParser, DeepNestingFailsInsteadOfOverflowingTheStack)
{
    // The arrays are never closed, so the depth error must come on the way down, before the end of
    // the text could be reported as an unterminated array.
    std::string xml = "<plist>";
    for (int i = 0; i < 5000; ++i) xml += "<array>";
    PlistValue value;
    std::string error;
    EXPECT_FALSE(PlistParser::parse(xml, value, error));
    EXPECT_NE(error.find("nesting too deep"), std::string::npos) << error;
}

TEST(PlistParser, DecodesBase64Table)
{
    struct Case {
        const char* text;
        const char* bytes;
    };
    // Covers no input, two, one and no padding signs, and white space around and inside the text.
    const Case cases[] = {
        {"", ""}, {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {" Zm9v\n YmFy ", "foobar"}};
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        ASSERT_TRUE(PlistParser::decodeBase64(c.text, out)) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
    }
    std::vector<uint8_t> out;
    // A character outside the alphabet is refused, and so is more data after the padding.
    EXPECT_FALSE(PlistParser::decodeBase64("Zm9v!", out));
    EXPECT_FALSE(PlistParser::decodeBase64("Zg==Zg", out));
}
