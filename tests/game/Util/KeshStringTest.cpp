/*
 * Checks the text helpers KeshString and KeshCString, largely from tables of inputs and expected
 * results. The two are run on the same rows for digits, affixes and replacing, so they must agree.
 * KeshCString is also tried with what only C strings bring: null pointers, editing in place and
 * buffers that are too small.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Util/KeshCString.h"
#include "Util/KeshString.h"

using kesh::KeshCString;
using kesh::KeshString;

namespace {

TEST(KeshString, Int2StringWritesEveryLongLongWhole)
{
    const struct {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-1, "-1"},
        {1000000000000000LL, "1000000000000000"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    // Goes both ways, so the extremes must survive the trip to text and back without losing a
    // digit or the sign.
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, KeshString::int2String(c.value));
        EXPECT_EQ(c.value, KeshString::string2Int(c.text)) << c.text;
    }
}

TEST(KeshString, String2IntReadsALeadingNumberOnly)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit. Text
    // without a number gives 0, and a number that is too large gives LLONG_MAX.
    EXPECT_EQ(42, KeshString::string2Int("  42abc"));
    EXPECT_EQ(-7, KeshString::string2Int("-7"));
    EXPECT_EQ(0, KeshString::string2Int("abc"));
    EXPECT_EQ(LLONG_MAX, KeshString::string2Int("99999999999999999999999"));
    EXPECT_DOUBLE_EQ(2.5, KeshString::string2Float(" 2.5x"));
    EXPECT_EQ("0.25", KeshString::float2String(0.25));
}

TEST(KeshString, DigitTest)
{
    // Every character must be a digit and there must be at least one, so a sign, a blank or an
    // empty text fails.
    const struct {
        const char* text;
        bool digits;
    } cases[] = {{"0123", true}, {"", false}, {"12a", false}, {"-1", false}, {" 1", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.digits, KeshString::isDigit(c.text)) << '"' << c.text << '"';
        EXPECT_EQ(c.digits, KeshCString::isDigit(c.text)) << '"' << c.text << '"';
    }
    EXPECT_FALSE(KeshCString::isDigit(nullptr));
}

TEST(KeshString, CaseTrimAndAffixes)
{
    EXPECT_EQ("BUTTON_START1", KeshString::toUpper("Button_start1"));
    EXPECT_EQ("button_start1", KeshString::toLower("Button_START1"));
    EXPECT_EQ("a b", KeshString::trim(" \t a b\r\n"));
    EXPECT_EQ("a b \n", KeshString::trimLeft("  a b \n"));
    EXPECT_EQ("  a b", KeshString::trimRight("  a b \n"));
    EXPECT_EQ("", KeshString::trim(" \t "));

    // An empty affix matches at both ends, while one longer than the text, such as ".png" for
    // "png", matches at neither.
    const struct {
        const char* text;
        const char* affix;
        bool starts;
        bool ends;
    } cases[] = {
        {"prop_adron_01.png", "prop_", true, false},
        {"prop_adron_01.png", ".png", false, true},
        {"png", ".png", false, false},
        {"abc", "", true, true},
        {"abc", "abc", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.starts, KeshString::startsWith(c.text, c.affix)) << c.text << " " << c.affix;
        EXPECT_EQ(c.ends, KeshString::endsWith(c.text, c.affix)) << c.text << " " << c.affix;
        EXPECT_EQ(c.starts, KeshCString::startsWith(c.text, c.affix));
        EXPECT_EQ(c.ends, KeshCString::endsWith(c.text, c.affix));
    }
}

TEST(KeshString, ReplaceResumesOneCharacterAfterEachReplacement)
{
    // In the "abb" row the first replacement gives "aab"; the search goes on at index 1, finds
    // "ab" there and ends with "aaa" after two replacements. An empty `from` changes nothing and
    // counts 0.
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
        int count;
    } cases[] = {
        {"Need %d tickets for %d", "%d", "30", "Need 30 tickets for 30", 2},
        {"no placeholder", "%d", "1", "no placeholder", 0},
        {"aaaa", "a", "", "", 4},
        // The inserted "aa" and the following "b" hold a new match that is replaced as well.
        {"abb", "ab", "aa", "aaa", 2},
        // A replacement that contains what it replaces ends after the inserted text.
        {"xax", "a", "bab", "xbabx", 1},
        {"a", "a", "aa", "aa", 1},
        {"abc", "", "z", "abc", 0},
    };
    for (const auto& c : cases) {
        // KeshString::replace edits its argument and returns the count, so it gets a copy;
        // KeshCString::replace returns the new text instead.
        std::string text = c.text;
        EXPECT_EQ(c.count, KeshString::replace(text, c.from, c.to)) << c.text;
        EXPECT_EQ(c.result, text) << c.text;
        EXPECT_EQ(c.result, KeshCString::replace(c.text, c.from, c.to));
    }
}

TEST(KeshCString, InPlaceOperationsAndBufferedNumbers)
{
    // An array and not a pointer to a literal, because the calls below write into it.
    char text[] = "  Hello World \t";
    KeshCString::trim(text);
    EXPECT_STREQ("Hello World", text);
    KeshCString::toUpper(text);
    EXPECT_STREQ("HELLO WORLD", text);
    KeshCString::toLower(text);
    EXPECT_STREQ("hello world", text);
    KeshCString::trim(nullptr);
    KeshCString::toUpper(nullptr);

    // Room for four characters and the terminator, so the number is cut to "-922". The return
    // value is still the full length of 20, the sign and 19 digits, so a result not below the
    // buffer size tells the caller that the text was cut.
    char small[5];
    EXPECT_EQ(20, KeshCString::int2String(LLONG_MIN, small, sizeof small));
    EXPECT_STREQ("-922", small);
    char big[24];
    EXPECT_EQ(19, KeshCString::int2String(LLONG_MAX, big, sizeof big));
    EXPECT_STREQ("9223372036854775807", big);
    EXPECT_EQ(LLONG_MAX, KeshCString::string2Int(big));
    EXPECT_EQ(0, KeshCString::string2Int(nullptr));
}

} // namespace
