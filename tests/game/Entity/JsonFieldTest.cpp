/*
 * Feeds JsonField texts whose numbers do not fit a finite float and expects zeros plus an error
 * naming the member, for points and rectangles alike.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "Entity/JsonField.h"
#include "support/LogCapture.h"

namespace {

TEST(JsonFieldTest, PointsAndRectsWithNumbersThatAreNotFiniteReadAsZeroWithAnError)
{
    const char* texts[] = {"{nan,1}", "{1,inf}", "{1e39,2}", "{-1e39,2}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        rapidjson::Document doc;
        doc.SetObject();
        doc.AddMember("P", rapidjson::StringRef(text), doc.GetAllocator());
        // The rectangle reuses the point's text with two numbers put before the closing brace:
        // "{nan,1}" becomes "{nan,1,3,4}".
        const std::string rect = std::string(text).insert(std::string(text).size() - 1, ",3,4");
        doc.AddMember("R", rapidjson::Value(rect.c_str(), doc.GetAllocator()), doc.GetAllocator());
        testsupport::LogCapture log;
        const engine::Vec2 p = JsonField::getPoint(doc, "P");
        const engine::Rect r = JsonField::getRect(doc, "R");
        EXPECT_EQ(p.x, 0.f);
        // One bad number clears the whole value: "{1,inf}" has a usable x, yet x reads as 0 too.
        EXPECT_EQ(p.y, 0.f);
        EXPECT_EQ(r.size.width, 0.f);
        EXPECT_TRUE(log.containsError({"JsonField", "\"P\"", "not finite"}));
        EXPECT_TRUE(log.containsError({"JsonField", "\"R\"", "not finite"}));
    }
}

} // namespace
