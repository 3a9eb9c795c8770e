/*
 * Checks the Ogg Vorbis decoder mostly by round trip: a test synthesises PCM, encodes it in memory
 * and compares what comes back with what went in. Vorbis is lossy, so lengths and formats are
 * compared exactly but sample values only through tone, loudness or a tolerance. The failure tests
 * feed damaged or oversized input and match the reported reason. One test reads a stored file from
 * the fixtures directory instead of encoding its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OggTestFiles.h"
#include "audio/OggDecoder.h"

using engine::OggDecoder;

namespace {

TEST(OggDecoderTest, DecodesRateChannelsLengthAndTone)
{
    struct Case {
        int rate;
        int channels;
        double tone;
        double seconds;
    };
    const Case cases[] = {
        {44100, 1, 440.0, 0.25}, {44100, 2, 660.0, 0.2}, {22050, 1, 330.0, 0.3}, {48000, 2, 550.0, 0.1}};
    for (const Case& c : cases) {
        // Whole tone periods fit each case; 440 Hz for 0.25 s at 44100 Hz gives 11025 frames per
        // channel.
        const std::vector<int16_t> pcm = audiotest::sineWave(c.tone, c.seconds, c.rate, c.channels);
        const std::vector<uint8_t> file = audiotest::encodeOggVorbis(pcm, c.channels, c.rate);
        std::string error;
        const auto sound = OggDecoder::decode(file.data(), file.size(), &error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->sampleRate, c.rate);
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_EQ(sound->frameCount(), pcm.size() / static_cast<size_t>(c.channels));

        // The measuring helpers read two-channel frames, so each decoded frame is widened to its
        // first and last channel. For mono both indexes are i, which doubles the sample; for
        // stereo they are 2i and 2i + 1.
        std::vector<int16_t> stereo;
        for (size_t i = 0; i < sound->frameCount(); ++i) {
            stereo.push_back(sound->samples[i * static_cast<size_t>(c.channels)]);
            stereo.push_back(sound->samples[(i + 1) * static_cast<size_t>(c.channels) - 1]);
        }
        // The shortest case holds 55 periods (550 Hz for 0.1 s), so a single uncounted crossing
        // already shifts the result by 1.8%; the 3% margin leaves room for that.
        EXPECT_NEAR(audiotest::toneFrequency(stereo, 0, c.rate), c.tone, c.tone * 0.03);
        // A sine's RMS is its peak over the square root of 2: 16383.5 / 1.414 is about 11585, and
        // the margin of 1500 absorbs coding loss.
        EXPECT_NEAR(audiotest::rms(stereo.data(), sound->frameCount()), 0.5 * 32767 / std::sqrt(2.0), 1500.0);
    }
}

TEST(OggDecoderTest, FoldsMoreThanTwoChannelsIntoMono)
{
    // Each channel holds a different constant, so the fold can be told from picking one channel:
    // the mean of 6000, 3000 and 0 is 3000.
    std::vector<int16_t> pcm;
    for (int i = 0; i < 4410; ++i) {
        for (int16_t v : {int16_t(6000), int16_t(3000), int16_t(0)}) pcm.push_back(v);
    }
    const std::vector<uint8_t> file = audiotest::encodeOggVorbis(pcm, 3, 44100);
    std::string error;
    const auto sound = OggDecoder::decode(file.data(), file.size(), &error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->frameCount(), 4410u);
    // The output is mono, so index 2000 is also the frame number, well away from both ends of the
    // sound.
    EXPECT_NEAR(sound->samples[2000], 3000, 300);
}

TEST(OggDecoderTest, RejectsWhatIsNotAWholeVorbisStream)
{
    const std::vector<uint8_t> valid =
        audiotest::encodeOggVorbis(audiotest::sineWave(440.0, 0.1, 44100, 1), 1, 44100);
    // Neighbouring bytes always differ by 138 modulo 251, so the double g of the "OggS" page mark
    // can never occur here.
    std::vector<uint8_t> garbage(3000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 7919 % 251);
    // Audio pages start at the third page: the first two carry the headers.
    const std::string capture = "OggS";
    // The first search starts at the beginning, and later ones start one byte past the previous
    // match so that the same page is not found again.
    const auto audioStart = [&valid, &capture] {
        auto at = valid.begin();
        for (int page = 0; page < 3; ++page)
            at = std::search(at + (page ? 1 : 0), valid.end(), capture.begin(), capture.end());
        return at;
    }();
    // Without a third page, the "headers without audio" case would hold the entire file.
    ASSERT_NE(audioStart, valid.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The first Ogg page takes 58 bytes (27 of header, 1 segment size, 30 of Vorbis
    // identification), so a cut at 60 leaves the first header whole and the remaining ones
    // missing.
    const std::vector<Case> cases = {
        {"empty", {}, "empty file"},
        {"garbage", garbage, "not Ogg Vorbis data"},
        {"cut inside the headers", {valid.begin(), valid.begin() + 60}, "not Ogg Vorbis data"},
        {"headers without audio", {valid.begin(), audioStart}, "no audio frames"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OggDecoder::decode(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace

namespace {

// The last page claims some 2^63 samples: the decoder must not size anything by that claim.
TEST(OggDecoderTest, ALengthFieldIsNotTrusted)
{
    std::ifstream in(TEST_FIXTURES_DIR "/audio/huge_granule.ogg", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that failed to open yields no bytes, so this stops the test before it blames the
    // decoder.
    ASSERT_GT(bytes.size(), 1000u);
    std::string error;
    const auto sound = OggDecoder::decode(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(sound) << error;
    EXPECT_GT(sound->frameCount(), 0u);
    EXPECT_LT(sound->samples.size(), OggDecoder::kMaxSamples);
}

// The length limit counts decoded samples, both channels of stereo, and holds to the sample (the real
// limit, 2^24, is minutes of audio: too long to encode here).
TEST(OggDecoderTest, ASoundLongerThanTheLimitIsRefused)
{
    for (int channels : {1, 2}) {
        const std::vector<int16_t> pcm = audiotest::sineWave(440.0, 0.3, 22050, channels);
        const std::vector<uint8_t> file = audiotest::encodeOggVorbis(pcm, channels, 22050);
        std::string error;
        const auto whole = OggDecoder::decode(file.data(), file.size(), &error);
        ASSERT_TRUE(whole) << error;
        // The limit is taken from the decoded size: 0.3 s at 22050 Hz is 6615 samples in mono and
        // 13230 in stereo. Exactly that many must pass, and one fewer must fail.
        const size_t samples = whole->samples.size();
        EXPECT_TRUE(OggDecoder::decode(file.data(), file.size(), &error, samples))
            << channels << ": " << error;
        EXPECT_FALSE(OggDecoder::decode(file.data(), file.size(), &error, samples - 1)) << channels;
        EXPECT_EQ(error, "longer than " + std::to_string(samples - 1) + " samples");
    }
}

} // namespace
