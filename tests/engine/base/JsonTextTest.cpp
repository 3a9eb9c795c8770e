/*
 * Feeds one table of texts to JsonText::parse and checks result, document and message together:
 * accepted text gives an array, refused text leaves the document null and names its reason.
 */
#include <gtest/gtest.h>

#include "base/JsonText.h"

namespace {

using engine::JsonText;

// Level n opens at offset n - 1, so with a limit of 128 the first bracket too many, the 129th,
// sits at offset 128, as the second row expects.
std::string nested(int levels)
{
    return std::string(size_t(levels), '[') + std::string(size_t(levels), ']');
}

TEST(JsonTextTest, LimitsAreCheckedBeforeParsing)
{
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        const char* reason;
    };
    const Case cases[] = {
        {"at the depth limit", nested(JsonText::kMaxDepth), true, ""},
        {"one level deeper", nested(JsonText::kMaxDepth + 1), false,
         "bad JSON at offset 128: nesting deeper than 128 levels"},
        {"brackets inside strings do not nest", "[\"" + std::string(300, '[') + "\\\"{{{\"]", true, ""},
        {"as deep as a real hostile file", nested(130000), false, "nesting deeper than 128 levels"},
        {"above the size limit", "[" + std::string(JsonText::kMaxBytes, ' ') + "]", false,
         "above the 4194304-byte limit"},
        {"a syntax error", "[1,,2]", false, "bad JSON at offset 3: "},
        {"a number beyond a double", "[1e400]", false, "bad JSON at offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        std::string error;
        EXPECT_EQ(JsonText::parse(c.text, doc, error), c.ok) << error;
        if (c.ok) {
            EXPECT_TRUE(doc.IsArray());
        } else {
            // Reasons match as a part of the message, so a row can leave out the wording that
            // follows the offset.
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_TRUE(doc.IsNull());
        }
    }
}

} // namespace
