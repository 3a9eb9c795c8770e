/*
 * Pins down how Utils::SplitString and Utils::SplitStringToInt read a list in braces. The text has
 * to begin with '{', the list ends at the first '}' or at the end of the text, and empty pieces
 * between separators are kept.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Util/Utils.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(Utils, SplitStringTable)
{
    const struct {
        const char* text;
        const char* sep;
        Pieces pieces;
    } cases[] = {
        {"{1,2,3}", ",", {"1", "2", "3"}},
        {"{4,,5}", ",", {"4", "", "5"}},
        {"{a}", ",", {"a"}},
        {"{a,}", ",", {"a", ""}},
        {"{,a}", ",", {"", "a"}},
        {"{1::2::3}", "::", {"1", "2", "3"}},
        {"{1,2}tail,3}", ",", {"1", "2"}},
        {"{1,2", ",", {"1", "2"}},
        {"{a,b}", "", {"a,b"}},
        {"{}", ",", {}},
        {"", ",", {}},
        {"1,2,3", ",", {}},
        {" {1,2}", ",", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.pieces, Utils::SplitString(c.text, c.sep)) << '"' << c.text << '"';
    }
}

TEST(Utils, SplitStringParsesAListLongerThanAnyFixedBuffer)
{
    std::string text = "{";
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) {
        if (i) text += ",";
        text += std::to_string(i * 1000);
        expected.push_back(i * 1000);
    }
    text += "}";
    // The number 0 takes one digit, 9 numbers take four, 90 take five and 100 take six, 1087 in
    // all; 199 commas and two braces make 1288 characters.
    ASSERT_GT(text.size(), 1000u);
    EXPECT_EQ(200u, Utils::SplitString(text, ",").size());
    EXPECT_EQ(expected, Utils::SplitStringToInt(text, ","));
}

TEST(Utils, SplitStringToIntReadsEachPieceLikePercentD)
{
    // A piece without a leading number counts as 0, so positions never shift: "{4,,5}" gives 4, 0,
    // 5. Out-of-range numbers stop at the int limits.
    const struct {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {"{10, 20}", {10, 20}},
        {"{12,0,0,3}", {12, 0, 0, 3}},
        {"{5,-1}", {5, -1}},
        {"{7px,  8 }", {7, 8}},
        {"{4,,5}", {4, 0, 5}},
        {"{x,7}", {0, 7}},
        {"{99999999999,-99999999999}", {INT_MAX, INT_MIN}},
        {"{}", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.values, Utils::SplitStringToInt(c.text, ",")) << '"' << c.text << '"';
    }
}

} // namespace
