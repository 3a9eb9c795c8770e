/*
 * Compares a rendered picture with a stored PNG, channel by channel, and turns the outcome into a
 * gtest result that says how many pixels differ, by how much and where first. The same call
 * rewrites the reference when the environment asks for it. The pixel and near helpers serve tests
 * that need a few colours rather than a whole picture.
 */
#include "support/GoldenImage.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "render/Image.h"

namespace testsupport {

std::string goldenPath(const std::string& name)
{
#ifdef TEST_SOURCE_DIR
    return std::string(TEST_SOURCE_DIR) + "/engine/render/golden/" + name;
#else
    return "tests/engine/render/golden/" + name;
#endif
}

::testing::AssertionResult matchesGolden(const engine::Image* picture, const std::string& name, int tolerance)
{
    if (!picture || picture->empty())
        return ::testing::AssertionFailure() << "no picture to compare with " << name;
    const std::string path = goldenPath(name);
    const char* update = std::getenv("UPDATE_GOLDEN");
    // Handled before the reference is loaded, so a reference that does not exist yet can be made;
    // nothing is compared in this mode.
    if (update && std::strcmp(update, "1") == 0) {
        if (!picture->saveToFile(path, true)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }

    engine::Image reference;
    if (!reference.initWithFile(path)) {
        return ::testing::AssertionFailure() << "no reference " << path << " (make it with UPDATE_GOLDEN=1)";
    }
    // The loop below indexes both buffers by the picture's length, so unequal sizes must end here.
    if (reference.getWidth() != picture->getWidth() || reference.getHeight() != picture->getHeight()) {
        return ::testing::AssertionFailure()
               << name << ": size " << picture->getWidth() << "x" << picture->getHeight() << ", reference "
               << reference.getWidth() << "x" << reference.getHeight();
    }
    size_t mismatches = 0;
    int firstX = -1, firstY = -1, worst = 0;
    const int width = picture->getWidth();
    const uint8_t* a = picture->getData();
    const uint8_t* b = reference.getData();
    for (size_t i = 0; i < picture->getDataLength(); i += 4) {
        int pixelWorst = 0;
        for (size_t c = 0; c < 4; ++c)
            pixelWorst = std::max(pixelWorst, std::abs(int(a[i + c]) - int(b[i + c])));
        // A pixel counts once, by its worst channel, and the limit is inclusive: at tolerance 6,
        // differences of 2, 6, 0 and 0 pass, while a single 7 does not.
        if (pixelWorst > tolerance) {
            if (mismatches++ == 0) {
                // From byte offset to position: at width 128, offset 1040 is pixel 260, so x is 4
                // and y is 2.
                firstX = int(i / 4) % width;
                firstY = int(i / 4) / width;
            }
        }
        worst = std::max(worst, pixelWorst);
    }
    if (mismatches == 0) return ::testing::AssertionSuccess();

    // Next to the other test output, never in the source tree.
    std::string flat = name;
    for (char& ch : flat) {
        if (ch == '/') ch = '_';
    }
    const std::string actualName = ::testing::TempDir() + flat + ".actual.png";
    picture->saveToFile(actualName, true);
    return ::testing::AssertionFailure()
           << name << ": " << mismatches << " pixel(s) differ by more than " << tolerance << " (worst "
           << worst << "), first at (" << firstX << ", " << firstY << "); picture written to " << actualName;
}

Rgba pixel(const engine::Image* picture, int x, int y)
{
    if (!picture) return Rgba{-1, -1, -1, -1};
    // Red is in the top byte and alpha in the lowest: 0xFF8000FF gives 255, 128, 0, 255.
    const uint32_t p = picture->pixelAt(x, y);
    return Rgba{int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

::testing::AssertionResult near(const Rgba& a, const Rgba& e, int tolerance)
{
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
        std::abs(a.b - e.b) <= tolerance && std::abs(a.a - e.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << a.r << "," << a.g << "," << a.b << "," << a.a
                                         << " want " << e.r << "," << e.g << "," << e.b << "," << e.a;
}

} // namespace testsupport
