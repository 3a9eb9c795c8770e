/*
 * Tests how SpriteFrameCache reads property-list sheets: the key layouts of different formats,
 * sheets refused as a whole, single entries skipped, and sheets loaded again after some frames
 * were dropped. The fixture makes a 64x32 page picture in a temporary directory, and the tests
 * write small sheets beside it. The cache, the texture cache, the search paths and the autorelease
 * pool are shared by the process, so the fixture resets them around each test. Expected errors are
 * matched by parts of their text.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "core/FileUtils.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::FileUtils;
using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

// Wraps raw frame and metadata entries in a complete property list. The strings are inserted
// without escaping, so callers must pass well-formed XML.
std::string sheet(const std::string& frames, const std::string& metadata)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// Gives each test empty caches and a search path that holds only its own directory, so relative
// names such as "sheets/two.plist" cannot find other fixtures.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Frames and pictures other tests left behind would count here.
        SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        _saved = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({_dir.path()});
        // 64 x 32 x 4 = 8192 bytes, all 255: an opaque white page. Its size matters, since frame
        // rectangles are checked against it.
        std::vector<uint8_t> rgba(64 * 32 * 4, 255);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawRGBA(64, 32, rgba.data()));
        // The directory must exist before the picture is saved into it, and before any test writes
        // a sheet there.
        FileUtils::getInstance()->createDirectory(_dir.file("sheets"));
        ASSERT_TRUE(image.saveToFile(_dir.file("sheets/page.png")));
    }
    void TearDown() override
    {
        SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        // Cleared after both caches are destroyed, so objects still waiting in the pool are
        // released here and do not reach the next test.
        engine::AutoreleasePool::getInstance().clear();
        FileUtils::getInstance()->setSearchPaths(_saved);
    }
    void write(const std::string& name, const std::string& text)
    {
        testsupport::writeFile(_dir.file(name), text);
    }

    testsupport::TempDir _dir;
    // The search paths as they were before SetUp replaced them; TearDown puts them back.
    std::vector<std::string> _saved;
};

} // namespace

TEST_F(SpriteFrameCacheTest, ReadsTheLayoutsOfSheetPackers)
{
    // Format 2 and format 3 entries, textures named relative to the sheet.
    write("sheets/two.plist",
          sheet("<key>a.png</key><dict><key>frame</key><string>{{2,3},{10,20}}</string>"
                "<key>offset</key><string>{1.5,-2}</string><key>rotated</key><true/>"
                "<key>sourceSize</key><string>{14,26}</string></dict>"
                "<key>b.png</key><dict><key>frame</key><string>{{30,0},{8,8}}</string></dict>",
                "<key>format</key><integer>2</integer><key>textureFileName</key><string>page.png</string>"));
    // This sheet uses the other set of keys: textureRect, spriteOffset and textureRotated stand
    // for frame, offset and rotated, and aliases lists further names for the same frame.
    write("sheets/three.plist",
          sheet("<key>c.png</key><dict><key>textureRect</key><string>{{40,4},{6,5}}</string>"
                "<key>spriteOffset</key><string>{0,1}</string><key>textureRotated</key><false/>"
                "<key>spriteSourceSize</key><string>{6,7}</string><key>spriteSize</key><string>{6,5}</string>"
                "<key>aliases</key><array><string>c-alias</string></array></dict>",
                "<key>format</key><integer>3</integer><key>textureFileName</key><string>page.png</string>"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    testsupport::LogCapture log;
    cache->addSpriteFramesWithFile("sheets/two.plist");
    cache->addSpriteFramesWithFile("sheets/three.plist");
    // The streamed part runs only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    struct Expect {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // b.png gives only a rectangle, so its offset falls back to zero and its original size to the
    // frame's 8x8. a.png keeps its 10x20 rectangle as written although it is rotated. c.png takes
    // its original size from spriteSourceSize, 6x7, not from spriteSize.
    const Expect expected[] = {
        {"a.png", Rect(2, 3, 10, 20), true, Vec2(1.5f, -2.f), Size(14, 26)},
        {"b.png", Rect(30, 0, 8, 8), false, Vec2(), Size(8, 8)},
        {"c.png", Rect(40, 4, 6, 5), false, Vec2(0, 1), Size(6, 7)},
        {"c-alias", Rect(40, 4, 6, 5), false, Vec2(0, 1), Size(6, 7)},
    };
    for (const Expect& e : expected) {
        SpriteFrame* f = cache->getSpriteFrameByName(e.name);
        ASSERT_NE(f, nullptr) << e.name;
        EXPECT_EQ(f->getRect(), e.rect) << e.name;
        EXPECT_EQ(f->isRotated(), e.rotated) << e.name;
        EXPECT_EQ(f->getOffset(), e.offset) << e.name;
        EXPECT_EQ(f->getOriginalSize(), e.original) << e.name;
        // The sheets name only "page.png", which must be looked up beside the sheet and not in the
        // search path's root.
        EXPECT_EQ(f->getTexture()->getPath(), _dir.file("sheets/page.png")) << e.name;
    }
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheets/two.plist"));

    // Removing by file must take the alias along with the frame it stands for, and leave the
    // frames of the other sheet alone.
    cache->removeSpriteFramesFromFile("sheets/three.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("c.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("c-alias"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheets/three.plist"));
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothingAndSayWhy)
{
    // A valid frame entry, so that the cases using it can fail only because of their metadata.
    const std::string good = "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>";
    const std::string meta =
        "<key>format</key><integer>2</integer><key>textureFileName</key><string>page.png</string>";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> logParts;
    };
    // The first two texts are written out whole because sheet() always closes its tags and adds a
    // frames dictionary, which are the very things they must lack.
    const Case cases[] = {
        {"unparsable", "<plist><dict><key>frames</key><dict>", {"not a readable property list", "line"}},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", {"no \"frames\" dictionary"}},
        {"bad format", sheet(good, "<key>format</key><integer>9</integer>"), {"unsupported format 9"}},
        {"no texture",
         sheet(good, "<key>textureFileName</key><string>gone.png</string>"),
         {"gone.png", "not found"}},
        {"not a png texture",
         sheet(good, "<key>textureFileName</key><string>fake.png</string>"),
         {"fake.png", "cannot be read"}},
    };
    // The file has to exist, or the last case would report "not found" like the one before it
    // instead of "cannot be read".
    write("sheets/fake.png", "not a picture");
    for (const Case& c : cases) {
        const std::string file = std::string("sheets/") + c.name + ".plist";
        write(file, c.text);
        testsupport::LogCapture log;
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file);
        EXPECT_TRUE(log.containsError(c.logParts)) << c.name;
        EXPECT_TRUE(log.containsError({c.name})) << c.name << ": the error names the sheet";
        // The sheets built with `good` contain a usable frame, so a count of zero shows that
        // nothing is added before the texture is known to load.
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u) << c.name;
        // A sheet that failed must not count as loaded.
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(file)) << c.name;
    }
    testsupport::LogCapture log;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/none.plist");
    EXPECT_TRUE(log.containsError({"none.plist", "not found"}));
}

TEST_F(SpriteFrameCacheTest, BadFrameEntriesAreSkippedOneByOne)
{
    // The page is 64x32. outside.png reaches x = 60 + 8 = 68. rotated-out.png is 40x8 and would
    // fit unturned, but rotated it takes 8 across and 40 down, past the 32 rows. empty.png has no
    // width. This sheet names no format, which is accepted.
    write("sheets/mixed.plist",
          sheet("<key>ok.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"
                "<key>short.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>"
                "<key>words.png</key><dict><key>frame</key><string>{{a,b},{c,d}}</string></dict>"
                "<key>outside.png</key><dict><key>frame</key><string>{{60,0},{8,8}}</string></dict>"
                "<key>rotated-out.png</key><dict><key>frame</key><string>{{0,0},{40,8}}</string>"
                "<key>rotated</key><true/></dict>"
                "<key>empty.png</key><dict><key>frame</key><string>{{0,0},{0,4}}</string></dict>"
                "<key>string.png</key><string>oops</string>",
                "<key>textureFileName</key><string>page.png</string>"));
    testsupport::LogCapture log;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/mixed.plist");
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("ok.png"), nullptr);
    // Exactly one frame, so no bad entry was added under its name with a default or clipped
    // rectangle.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 1u);
    // These three fail on the shape of their data: a size with one number, letters for numbers,
    // and a string where a dictionary belongs. The next group parses well but does not fit the
    // texture.
    for (const char* bad : {"short.png", "words.png", "string.png"})
        EXPECT_TRUE(log.containsError({bad, "malformed"})) << bad;
    for (const char* bad : {"outside.png", "rotated-out.png", "empty.png"})
        EXPECT_TRUE(log.containsError({bad, "outside its 64x32 texture"})) << bad;
}

// After removeUnusedSpriteFrames a sheet may be only partly present. It must then stop counting as
// loaded, or adding it again would be skipped and b.png would stay missing.
TEST_F(SpriteFrameCacheTest, ASheetWhoseUnusedFramesWereDroppedLoadsAgain)
{
    write("sheets/two.plist",
          sheet("<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
                "<key>b.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>",
                "<key>format</key><integer>2</integer><key>textureFileName</key><string>page.png</string>"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("sheets/two.plist");
    SpriteFrame* held = cache->getSpriteFrameByName("a.png");
    ASSERT_NE(held, nullptr);
    held->retain();                                 // a sprite still shows "a.png"
    // Releases references still waiting in the pool; while one was pending, b.png could count as
    // used and would not be dropped.
    engine::AutoreleasePool::getInstance().clear(); // a frame has passed

    // a.png survives through the reference retained above, while b.png is held by the cache alone
    // and goes.
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("sheets/two.plist"));

    // Loads the sheet while a.png is still held from the first time; both names must be found
    // afterwards.
    cache->addSpriteFramesWithFile("sheets/two.plist");
    EXPECT_NE(cache->getSpriteFrameByName("b.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("a.png"), nullptr);
    held->release();
}

TEST_F(SpriteFrameCacheTest, PackerFilesLoadAsThePackerMeantThem)
{
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Replaces the temporary directory with the shared fixtures for this test; TearDown restores
    // the paths saved in SetUp.
    FileUtils::getInstance()->setSearchPaths({TEST_FIXTURES_DIR "/render/"});
    {
        // textureFileName "sheet" names no picture; realTextureFileName "sheet.png" does.
        testsupport::LogCapture log;
        cache->addSpriteFramesWithFile("packer_texture_names.plist");
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        ASSERT_NE(cache->getSpriteFrameByName("plain.png"), nullptr);
        // Only the frame's own name is listed for the sheet, in the form it was given there.
        EXPECT_EQ(cache->getSpriteFrameNamesFromFile("packer_texture_names.plist"),
                  std::vector<std::string>{"plain.png"});
    }
    {
        testsupport::LogCapture log;
        cache->addSpriteFramesWithFile("nonfinite_frames.plist");
        EXPECT_NE(cache->getSpriteFrameByName("good.png"), nullptr);
        // Entries with values that are not finite, or too large, must be refused as malformed one
        // by one, in the offset as well as the rectangle, while good.png from the same sheet still
        // loads.
        for (const char* bad : {"nan.png", "infinite.png", "nan-offset.png", "old-huge.png", "old-nan.png"}) {
            EXPECT_EQ(cache->getSpriteFrameByName(bad), nullptr) << bad;
            EXPECT_TRUE(log.containsError({bad, "malformed"})) << bad;
        }
    }
}
