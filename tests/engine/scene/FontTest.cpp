/*
 * Checks the way from text to pixels: a Font lays a string out into lines and a box, then renders
 * that layout into a coverage bitmap. Helpers reduce the bitmap to the extent or the amount of its
 * ink, so placement is tested without stored pictures. Most expectations come from the font's own
 * metrics, such as its line height, rather than from fixed pixel values. Bad files, bad sizes and
 * broken UTF-8 are checked through the log and the fallback results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scene/Font.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Can be null when the font does not load, so callers assert on it before use.
Font* defaultFont(float size = 24.f)
{
    return Font::getFont(Font::getDefaultFontPath(), size);
}

struct Span {
    int first;
    int last;
};

// Columns [first, last] that carry ink in rows [top, bottom); first > last when there is none.
Span inkColumns(const TextBitmap& bitmap, int top, int bottom)
{
    int first = bitmap.width, last = -1;
    // Rows outside the bitmap are clamped away, so a caller may pass a line band that reaches past
    // the end.
    for (int y = std::max(top, 0); y < std::min(bottom, bitmap.height); ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Faint antialiased edges, with a coverage of 64 or less, do not count as ink;
            // otherwise they would widen the span.
            if (bitmap.at(x, y) > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// Rows count from the top and both ends are inclusive. A blank bitmap gives {height, -1}, so first
// > last marks the lack of ink here as well.
Span inkRows(const TextBitmap& bitmap)
{
    int first = bitmap.height, last = -1;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.at(x, y) > 64) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    return {first, last};
}

// No threshold here, unlike the spans: partly covered edge pixels belong to the amount of ink.
long totalInk(const TextBitmap& bitmap)
{
    long sum = 0;
    for (uint8_t v : bitmap.coverage) sum += v;
    return sum;
}

} // namespace

TEST(FontTest, LinesStackAtTheLineHeightAndTheBoxFitsTheWidestLine)
{
    Font* font = defaultFont();
    ASSERT_NE(font, nullptr);
    const TextLayout layout = font->layout("ab\nlonger line\nc", {});
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout.size.height, 3 * font->getLineHeight());
    EXPECT_FLOAT_EQ(layout.size.width, std::ceil(font->measure(U"longer line")));
    EXPECT_GT(font->measure(U"longer line"), font->measure(U"ab"));
}

TEST(FontTest, EachAlignmentPlacesTheShortLineAtItsSideOfTheBox)
{
    Font* font = defaultFont();
    ASSERT_NE(font, nullptr);
    struct Case {
        TextHAlignment alignment;
        float expectedOffset; // fraction of the free space left of the short line
    };
    for (const Case& c : {Case{TextHAlignment::Left, 0.f}, Case{TextHAlignment::Center, 0.5f},
                          Case{TextHAlignment::Right, 1.f}}) {
        TextLayoutOptions options;
        options.hAlignment = c.alignment;
        const TextLayout layout = font->layout("II\nIIIIIIIIII", options);
        const TextBitmap bitmap = font->render(layout);
        const int lineHeight = static_cast<int>(font->getLineHeight());
        const auto shortInk = inkColumns(bitmap, 0, lineHeight);
        const auto longInk = inkColumns(bitmap, lineHeight, 2 * lineHeight);
        ASSERT_LE(shortInk.first, shortInk.last);
        // Measured between ink extents. If the long line's ink spans columns 2 to 61 and the short
        // one's 2 to 13, 59 - 11 = 48 columns are free, so centring should shift the short line by
        // 24 and right alignment by 48. Using the same letter in both lines cancels the blank
        // margin beside the glyph.
        const float freeSpace =
            static_cast<float>((longInk.last - longInk.first) - (shortInk.last - shortInk.first));
        const float offset = static_cast<float>(shortInk.first - longInk.first);
        EXPECT_NEAR(offset, freeSpace * c.expectedOffset, 2.f) << static_cast<int>(c.alignment);
    }
}

TEST(FontTest, WrapsAtSpacesAndCutsWordsLongerThanTheBox)
{
    Font* font = defaultFont();
    ASSERT_NE(font, nullptr);
    TextLayoutOptions options;
    // One extra pixel keeps rounding from pushing "two" onto the next line. The zero height must
    // not limit the number of lines.
    options.dimensions = Size(font->measure(U"one two") + 1.f, 0.f);
    const TextLayout words = font->layout("one two three", options);
    ASSERT_EQ(words.lines.size(), 2u);
    // The space at the break belongs to neither line.
    EXPECT_EQ(words.lines[0].text, U"one two");
    EXPECT_EQ(words.lines[1].text, U"three");
    EXPECT_FLOAT_EQ(words.size.width, options.dimensions.width);

    options.dimensions = Size(font->measure(U"abc") + 1.f, 0.f);
    const TextLayout cut = font->layout("abcdefghij", options);
    ASSERT_GT(cut.lines.size(), 1u);
    std::u32string joined;
    for (const TextLine& line : cut.lines) {
        EXPECT_LE(line.width, options.dimensions.width);
        EXPECT_FALSE(line.text.empty());
        joined += line.text;
    }
    // Joining the pieces shows that cutting inside a word neither drops nor repeats a letter.
    EXPECT_EQ(joined, U"abcdefghij");
}

TEST(FontTest, RenderedInkGrowsWithTheGlyphsAndStaysInsideTheBox)
{
    Font* font = defaultFont(32.f);
    ASSERT_NE(font, nullptr);
    const TextBitmap one = font->render(font->layout("I", {}));
    const TextBitmap two = font->render(font->layout("II", {}));
    ASSERT_GT(totalInk(one), 0);
    // Only roughly double, as the second glyph may fall differently on the pixel grid and get
    // other edge coverage.
    EXPECT_NEAR(static_cast<double>(totalInk(two)) / static_cast<double>(totalInk(one)), 2.0, 0.1);
    const auto rows = inkRows(one);
    // A capital sits between the top of the line and the baseline.
    EXPECT_GE(rows.first, 0);
    EXPECT_LE(rows.last, static_cast<int>(font->getAscender()));
    // The letter must be taller than half of the 32 pixel size. A blank bitmap fails too, because
    // its span is negative.
    EXPECT_GT(rows.last - rows.first, static_cast<int>(32.f * 0.5f));
}

TEST(FontTest, VerticalAlignmentMovesTheInkInsideAFixedBox)
{
    Font* font = defaultFont();
    ASSERT_NE(font, nullptr);
    TextLayoutOptions options;
    options.dimensions = Size(100.f, 200.f);
    options.vAlignment = TextVAlignment::Top;
    const auto top = inkRows(font->render(font->layout("X", options)));
    options.vAlignment = TextVAlignment::Bottom;
    const TextBitmap bottomBitmap = font->render(font->layout("X", options));
    const auto bottom = inkRows(bottomBitmap);
    EXPECT_EQ(bottomBitmap.height, 200);
    EXPECT_LT(top.last, 100);
    EXPECT_GT(bottom.first, 100);
    // Only the free height moves the text: with a line height of 28, say, the ink would start 200
    // - 28 = 172 rows lower.
    EXPECT_NEAR(bottom.first - top.first, 200.f - font->getLineHeight(), 1.f);
}

TEST(FontTest, EmptyTextHasNoBoxAndRendersNothing)
{
    Font* font = defaultFont();
    ASSERT_NE(font, nullptr);
    const TextLayout layout = font->layout("", {});
    // Empty text does not even keep the height of one line.
    EXPECT_EQ(layout.size, Size(0.f, 0.f));
    const TextBitmap bitmap = font->render(layout);
    EXPECT_EQ(bitmap.width, 0);
    EXPECT_TRUE(bitmap.coverage.empty());
}

TEST(FontTest, MissingOrBrokenFontFilesAreLoggedAndGiveNoFont)
{
    testsupport::LogCapture log;
    EXPECT_EQ(Font::getFont("/no/such/font.ttf", 20.f), nullptr);
    // This source file stands in for a file that exists but is no font, so the failure comes from
    // parsing rather than opening. Each of the two failures must log exactly one error.
    EXPECT_EQ(Font::getFont(std::string(TEST_SOURCE_DIR) + "/engine/scene/FontTest.cpp", 20.f), nullptr);
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.containsError({"/no/such/font.ttf"}));
}

TEST(FontTest, ANonPositiveSizeFallsBackToADefaultSize)
{
    testsupport::LogCapture log;
    Font* font = Font::getFont(Font::getDefaultFontPath(), 0.f);
    // The bad size is reported once, yet the caller still gets a usable font rather than null.
    EXPECT_EQ(log.errors().size(), 1u);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->getPixelSize(), 0.f);
}

TEST(FontTest, Utf8DecodingReplacesBrokenSequences)
{
    struct Case {
        std::string input;
        std::u32string expected;
    };
    // A valid sequence joins its payload bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9. In the broken
    // ones each rejected byte becomes one U+FFFD and decoding resumes at the next byte, so the "("
    // after a lone C3 survives. C0 AF would spell 0x2F in two bytes and ED A0 80 would give
    // 0xD800, so they yield two and three replacements.
    const Case cases[] = {
        {"abc", U"abc"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"},                   // cut short at the end
        {"\xC3(", U"\uFFFD("},                   // continuation byte missing
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(Font::decodeUtf8(c.input), c.expected) << c.input;
}
