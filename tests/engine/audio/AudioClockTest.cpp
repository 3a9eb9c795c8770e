/*
 * Checks that the audio clock ties mixing to the director's frames: without it effects never
 * advance, and with it they end on time. The fixture replaces the engine with one on the null
 * backend, so no device consumes sound. Destroying the director also stops the clock, and
 * ensureRunning() has to be called again to attach it to the next one.
 */
#include <gtest/gtest.h>

#include "OggTestFiles.h"
#include "audio/AudioClock.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "support/HeadlessTest.h"
#include "support/TempDir.h"

namespace {

class AudioClockTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override
    {
        // An engine left from earlier would keep its backend, so it goes before the preference is
        // set.
        engine::AudioEngine::destroyInstance();
        engine::AudioEngine::setPreferredBackend(engine::AudioBackendKind::Null);
        HeadlessTest::SetUp();
        audiotest::writeBytes(dir.file("beep.ogg"), audiotest::encodeOggVorbis(
                                                        audiotest::sineWave(500.0, 0.1, 22050, 1), 1, 22050));
    }
    void TearDown() override
    {
        engine::AudioEngine::destroyInstance();
        HeadlessTest::TearDown();
    }
    testsupport::TempDir dir;
};

TEST_F(AudioClockTest, EffectsEndOnTheDirectorsFramesAndTheClockComesBackWithANewDirector)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const unsigned before = audio->playEffect(dir.file("beep.ogg"));
    frames(30);
    EXPECT_TRUE(audio->isEffectPlaying(before)) << "nothing pulls the mixer yet";

    engine::AudioClock::ensureRunning();
    engine::AudioClock::ensureRunning(); // once is enough; a second call adds nothing
    // Six frames cover 0.1 s, so the beep still plays after five and is over after seven. Had the
    // second ensureRunning() doubled the pull, five frames would have used up ten frames' worth of
    // sound and ended it already.
    frames(5);
    EXPECT_TRUE(audio->isEffectPlaying(before));
    frames(2); // 0.1 s of sound at 60 frames a second
    EXPECT_FALSE(audio->isEffectPlaying(before));

    // A torn-down director takes the pull with it; asking again puts it on the new one.
    engine::Director::destroyInstance();
    EXPECT_FALSE(engine::AudioClock::isRunning());
    engine::AudioClock::ensureRunning();
    EXPECT_TRUE(engine::AudioClock::isRunning());
    const unsigned after = audio->playEffect(dir.file("beep.ogg"));
    for (int i = 0; i < 7; ++i) engine::Director::getInstance()->stepFrame(kFrameTime);
    EXPECT_FALSE(audio->isEffectPlaying(after));
    engine::AudioClock::stop();
    EXPECT_FALSE(engine::AudioClock::isRunning());
}

} // namespace
