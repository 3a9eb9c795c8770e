/*
 * Tests the Image class on PNG files: saving and loading, dropping alpha, flipping rows, and
 * refusing files that are missing, damaged or too large. The tests share one small sample picture
 * and write into a temporary directory of their own. The failure cases also check the logged
 * error, so its wording is part of what is tested here.
 */
#include <gtest/gtest.h>

#include "core/FileUtils.h"
#include "render/Image.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Image;

namespace {

// A 3x2 picture whose pixels all differ, alpha included.
void fillSample(Image& image)
{
    // Four bytes per pixel in r, g, b, a order, top row first: 3 x 2 x 4 = 24 bytes. The third
    // pixel is blue with alpha 0 and the second is green with alpha 128.
    const uint8_t rgba[] = {
        255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 255,
    };
    image.initWithRawRGBA(3, 2, rgba);
}

} // namespace

TEST(Image, PngRoundTripKeepsStraightAlphaPixels)
{
    testsupport::TempDir dir;
    Image source;
    fillSample(source);
    ASSERT_TRUE(source.saveToFile(dir.file("sample.png")));

    Image loaded;
    ASSERT_TRUE(loaded.initWithFile(dir.file("sample.png")));
    ASSERT_EQ(loaded.getWidth(), 3);
    ASSERT_EQ(loaded.getHeight(), 2);
    // The comparison is exact. Premultiplying on the way would turn the blue pixel with alpha 0
    // into black and fail at 2,0.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(loaded.pixelAt(x, y), source.pixelAt(x, y)) << x << "," << y;
    EXPECT_EQ(loaded.getFilePath(), dir.file("sample.png"));
}

TEST(Image, RgbSaveDropsAlphaAndReadsBackOpaque)
{
    testsupport::TempDir dir;
    Image source;
    fillSample(source);
    ASSERT_TRUE(source.saveToFile(dir.file("rgb.png"), false));
    Image loaded;
    ASSERT_TRUE(loaded.initWithFile(dir.file("rgb.png")));
    // The source pixel is 0, 255, 0 with alpha 128; its colour stays as it was, not blended, and
    // alpha reads back as 255.
    EXPECT_EQ(loaded.pixelAt(1, 0), 0x00FF00FFu);
    EXPECT_EQ(loaded.pixelAt(0, 1), 0x0A141EFFu);
}

TEST(Image, FlipVerticallySwapsRows)
{
    Image image;
    fillSample(image);
    // Column 2 holds 0x0000FF00 above 0x5A646EFF, so a flip that did nothing would be noticed.
    const uint32_t top = image.pixelAt(2, 0);
    const uint32_t bottom = image.pixelAt(2, 1);
    image.flipVertically();
    EXPECT_EQ(image.pixelAt(2, 0), bottom);
    EXPECT_EQ(image.pixelAt(2, 1), top);
}

TEST(Image, BadFilesLogWhatWentWrongAndFail)
{
    testsupport::TempDir dir;
    Image source;
    fillSample(source);
    std::vector<uint8_t> png;
    ASSERT_TRUE(source.encodePng(png));
    // Cut inside the pixel data: the header reads, the rest is missing.
    testsupport::writeFile(dir.file("cut.png"),
                           std::string(png.begin(), png.begin() + long(png.size()) - 20));
    // The missing PNG signature gives this file the "not a PNG" message, where the damaged files
    // below must say "corrupt PNG".
    testsupport::writeFile(dir.file("text.png"), "this is not a picture");
    std::string flipped(png.begin(), png.end());
    flipped[40] = char(flipped[40] ^ 0x5A); // inside the compressed data: CRC fails
    testsupport::writeFile(dir.file("crc.png"), flipped);

    struct Case {
        std::string file;
        std::vector<std::string> logParts;
    };
    const Case cases[] = {
        {dir.file("missing.png"), {"not found", "missing.png"}},
        {dir.file("text.png"), {"not a PNG", "text.png"}},
        {dir.file("cut.png"), {"corrupt PNG", "cut.png"}},
        {dir.file("crc.png"), {"corrupt PNG", "crc.png"}},
        // 65 bytes whose header promises 1 GiB of pixels: refused before anything is allocated.
        {TEST_FIXTURES_DIR "/render/huge_declared.png",
         {"declares 16384 x 16384", "above the 4096 x 4096 limit"}},
        // At the limit the header is accepted; the data stops after the first row.
        {TEST_FIXTURES_DIR "/render/cut_at_limit.png", {"corrupt PNG", "cut_at_limit.png"}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the errors of an earlier file from satisfying this
        // check.
        testsupport::LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithFile(c.file)) << c.file;
        EXPECT_TRUE(image.empty());
        EXPECT_TRUE(log.containsError(c.logParts)) << c.file;
        // The factory must turn the same failure into a null pointer, not into an empty image.
        EXPECT_EQ(Image::createWithFile(c.file), nullptr);
    }
}
