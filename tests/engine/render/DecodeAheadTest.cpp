/*
 * Compares loading pictures and sprite sheets ahead of time with loading them plainly; texture,
 * frames and log lines must come out the same. The fixture writes good and damaged files into a
 * temporary directory and makes it the only search path. Tests start a preload, then ask for the
 * same name through the normal add call, which takes over the pending work. ThreadLog collects the
 * error lines and notices logging from another thread. Both caches are process-wide, so they are
 * destroyed around each test.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/TempDir.h"

using engine::FileUtils;
using engine::SpriteFrameCache;
using engine::TextureCache;

namespace {

// Error lines and whether each came from the thread that made the capture.
class ThreadLog {
public:
    ThreadLog() : _main(std::this_thread::get_id())
    {
        engine::Log::setEchoToStderr(false);
        // The sink may be called on whichever thread logs, hence the lock around the shared lines.
        _sink = engine::Log::addSink([this](engine::LogLevel level, const std::string& text) {
            std::lock_guard<std::mutex> lock(_mutex);
            if (level == engine::LogLevel::Error) _lines.push_back(text);
            // Set for a line of any level, not just for errors, and it stays set: take() does not
            // clear it.
            if (std::this_thread::get_id() != _main) _offMain = true;
        });
    }
    ~ThreadLog()
    {
        // The sink captures this, so it has to be removed before the object goes.
        engine::Log::removeSink(_sink);
        engine::Log::setEchoToStderr(true);
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Moving the vector out leaves it empty, so the next take() returns only lines logged
        // since this one.
        return std::move(_lines);
    }
    bool offMain() const { return _offMain; }

private:
    std::thread::id _main;
    std::mutex _mutex;
    std::vector<std::string> _lines;
    bool _offMain = false;
    int _sink = 0;
};

// A picture whose every pixel differs, so a short or shuffled decode shows.
std::vector<uint8_t> pattern(int width, int height)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // i * 7 alone would repeat every 256 bytes, which is 64 pixels. The second term shifts each
    // repeat: byte 0 is 0, but byte 256 is 1792 + 1, which is 1 as a byte.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + i / 251);
    return rgba;
}

// Describes two frames for a 256x96 picture. "a.png" lies inside it, while "far.png" starts at x =
// 250 with a width of 10 and so reaches 260, past the right edge.
std::string sheet(const std::string& texture)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>a.png</key><dict><key>frame</key><string>{{2,3},{10,20}}</string></dict>"
           "<key>far.png</key><dict><key>frame</key><string>{{250,0},{10,10}}</string></dict>"
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>";
}

class DecodeAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        _saved = FileUtils::getInstance()->getSearchPaths();
        // With this as the only path, bare names resolve to the files written below, and
        // "missing.png", which is not written, cannot be found elsewhere.
        FileUtils::getInstance()->setSearchPaths({_dir.path()});
        engine::Image image;
        const std::vector<uint8_t> rgba = pattern(256, 96);
        ASSERT_TRUE(image.initWithRawRGBA(256, 96, rgba.data()));
        ASSERT_TRUE(image.saveToFile(_dir.file("big.png")));
        std::vector<uint8_t> png;
        ASSERT_TRUE(image.encodePng(png));
        // Half of a valid PNG still starts like one, so it fails later than "text.png", which is
        // not a picture from its first byte.
        png.resize(png.size() / 2);
        FileUtils::getInstance()->writeDataToFile(png, _dir.file("truncated.png"));
        FileUtils::getInstance()->writeStringToFile("not a picture at all", _dir.file("text.png"));
        FileUtils::getInstance()->writeStringToFile(sheet("big.png"), _dir.file("good.plist"));
        FileUtils::getInstance()->writeStringToFile(sheet("truncated.png"), _dir.file("broken.plist"));
        FileUtils::getInstance()->writeStringToFile(sheet("missing.png"), _dir.file("lost.plist"));
    }
    void TearDown() override
    {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        FileUtils::getInstance()->setSearchPaths(_saved);
    }
    testsupport::TempDir _dir;
    std::vector<std::string> _saved;
};

} // namespace

TEST_F(DecodeAheadTest, APictureAskedForWhileDecodingIsWaitedForAndComplete)
{
    TextureCache* cache = TextureCache::getInstance();
    for (int round = 0; round < 2; ++round) {
        // Once asked for at once (queued or mid-decode), once after it had time to finish.
        cache->preloadImage("big.png");
        EXPECT_TRUE(cache->isImagePending("big.png"));
        if (round == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        engine::Texture2D* texture = cache->addImage("big.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(cache->isImagePending("big.png"));
        EXPECT_EQ(texture->getContentSize(), engine::Size(256, 96));
        engine::Image reference;
        ASSERT_TRUE(reference.initWithFile("big.png"));
        // The size must equal that of a separate plain decode, so a picture handed over half
        // finished would show.
        ASSERT_EQ(texture->getImageByteSize(), reference.getDataLength());
        EXPECT_EQ(texture->getPath(), _dir.file("big.png"));
        // Empties the cache, so that the second round has to decode again instead of finding the
        // finished texture.
        cache->removeAllTextures();
    }
}

TEST_F(DecodeAheadTest, ABadPictureIsReportedOnTheMainThreadAsWithoutDecodingAhead)
{
    TextureCache* cache = TextureCache::getInstance();
    for (const char* name : {"truncated.png", "text.png"}) {
        SCOPED_TRACE(name);
        ThreadLog log;
        EXPECT_EQ(cache->addImage(name), nullptr);
        const std::vector<std::string> plain = log.take();
        // An empty reference would let the comparison below pass without any error having been
        // reported.
        ASSERT_FALSE(plain.empty());
        cache->preloadImage(name);
        EXPECT_EQ(cache->addImage(name), nullptr);
        EXPECT_EQ(log.take(), plain);
        EXPECT_FALSE(log.offMain());
    }
}

TEST_F(DecodeAheadTest, ASheetReadAheadAddsWhatAPlainLoadAdds)
{
    // Frames, their texture, and the log lines of a good sheet, a broken texture and a missing one.
    for (const char* name : {"good.plist", "broken.plist", "lost.plist"}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<std::string>> logs;
        std::vector<std::vector<std::string>> frames;
        std::vector<std::string> rects;
        // The plain load comes first, so index 0 of each list is the plain result and index 1 the
        // one read ahead.
        for (bool ahead : {false, true}) {
            // Both caches start anew for each run, otherwise the second could simply return what
            // the first had loaded.
            SpriteFrameCache::destroyInstance();
            TextureCache::destroyInstance();
            SpriteFrameCache* cache = SpriteFrameCache::getInstance();
            ThreadLog log;
            if (ahead) {
                cache->preloadSpriteFramesWithFile(name);
                EXPECT_TRUE(cache->isSpriteFramesWithFilePending(name));
            }
            cache->addSpriteFramesWithFile(name);
            EXPECT_FALSE(cache->isSpriteFramesWithFilePending(name));
            EXPECT_FALSE(log.offMain());
            logs.push_back(log.take());
            frames.push_back(cache->getSpriteFrameNamesFromFile(name));
            std::string described;
            // If the sheet gave no such frame, described stays empty, and both runs then have to
            // agree on that.
            if (engine::SpriteFrame* a = cache->getSpriteFrameByName("a.png")) {
                const engine::Rect r = a->getRect();
                described = std::to_string(r.origin.x) + "," + std::to_string(r.size.height) + " " +
                            a->getTexture()->getPath();
                EXPECT_EQ(cache->getTextureOfSheet(name), a->getTexture());
            }
            rects.push_back(described);
        }
        EXPECT_EQ(logs[1], logs[0]);
        EXPECT_EQ(frames[1], frames[0]);
        EXPECT_EQ(rects[1], rects[0]);
    }
}

TEST_F(DecodeAheadTest, SheetsOnTheirWayAreDroppedWithTheCache)
{
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->preloadSpriteFramesWithFile("good.plist");
    // Comes right after the preload, so the sheet may still be queued or being read at this point.
    cache->removeSpriteFrames();
    EXPECT_FALSE(cache->isSpriteFramesWithFilePending("good.plist"));
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("good.plist"));
    // Dropping the pending sheet must not block its name: a normal load afterwards still works.
    cache->addSpriteFramesWithFile("good.plist");
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("good.plist"));
}
