/*
 * Runs the shared table of good and bad UTF-8 through the decoder, the font's decoder, the UTF-16
 * conversion and the property-list parser, so that they cannot drift apart. The decoders replace
 * bad bytes with U+FFFD, while the property-list parser refuses the whole document. A second test
 * covers the other direction, from character to bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/PlistParser.h"
#include "base/Utf8.h"
#include "engine/base/Utf8Cases.h"
#include "scene/Font.h"

using testcases::kUtf8Cases;
using testcases::Utf8Case;

namespace {

class Utf8Table : public ::testing::TestWithParam<Utf8Case> {};

// Text layout, the host bridge's UTF-16 and the property-list reader see the same characters and the
// same faults.
TEST_P(Utf8Table, EveryReaderAgrees)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(engine::utf8::decode(c.bytes), c.characters);
    EXPECT_EQ(engine::Font::decodeUtf8(c.bytes), c.characters);
    EXPECT_EQ(engine::utf8::toUtf16(c.bytes), c.utf16);
    EXPECT_EQ(engine::utf8::firstMalformed(c.bytes), c.firstMalformed);

    engine::PlistValue value;
    std::string error;
    const bool parsed = engine::PlistParser::parse(
        "<plist>\n<array>\n<string>" + c.bytes + "</string></array></plist>", value, error);
    if (c.firstMalformed == testcases::kWellFormed) {
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(value.asArray().at(0).asString(), c.bytes);
    } else {
        EXPECT_FALSE(parsed);
        EXPECT_EQ(error, "line 3: malformed UTF-8");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Table, ::testing::ValuesIn(kUtf8Cases),
                         [](const ::testing::TestParamInfo<Utf8Case>& param) {
                             // The row's name becomes part of the test name, so it must be unique
                             // and hold only letters and digits.
                             return std::string(param.param.name);
                         });

TEST(Utf8, EncodesCharactersAndRefusesWhatIsNoCharacter)
{
    struct Case {
        char32_t c;
        const char* bytes; // null: refused
    };
    // Takes both sides of each change in length: 0x7FF is the last character of two bytes, 0x800
    // the first of three, 0x10000 the first of four. Surrogates and numbers past 0x10FFFF are
    // refused.
    const Case cases[] = {
        {U'A', "A"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, nullptr},
        {0xDFFF, nullptr},
        {0x110000, nullptr},
    };
    for (const Case& c : cases) {
        // The leading x shows that append adds to the text, and that a refusal leaves it as it
        // was.
        std::string out = "x";
        const bool encoded = engine::utf8::append(out, c.c);
        EXPECT_EQ(encoded, c.bytes != nullptr) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(out, std::string("x") + (c.bytes ? c.bytes : "")) << std::hex << static_cast<unsigned>(c.c);
    }
}

} // namespace
