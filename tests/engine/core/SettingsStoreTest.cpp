/*
 * Checks a settings store that keeps keys and values in memory and saves them to a file under the
 * writable path. The fixture points FileUtils at a temporary directory and destroys the store
 * singleton around each test, so the next getInstance() loads whatever file is there. Tests use
 * this in two ways: they change values, flush and reload, or they put a prepared file in place
 * before the store is first created. Two tests fork a child that writes and is killed, and the
 * parent then reads what is left on disk.
 */
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "core/FileUtils.h"
#include "core/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::FileUtils;
using engine::SettingsStore;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store goes before the path changes, so the next getInstance() is made with this
        // test's directory in place.
        SettingsStore::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.file("save"));
        FileUtils::getInstance()->getWritablePath(); // creates it
    }
    void TearDown() override
    {
        // Destroying the store can still write pending changes under the writable path, so it
        // comes before FileUtils is destroyed. The temporary directory is a member and is still
        // there at this point.
        SettingsStore::destroyInstance();
        FileUtils::destroyInstance();
    }

    // Drops the in-memory store (flushing nothing: callers flush first) and reads the file again.
    SettingsStore* reload()
    {
        SettingsStore::destroyInstance();
        return SettingsStore::getInstance();
    }
    std::string settingsPath() const { return dir.file("save/") + SettingsStore::FILE_NAME; }

    TempDir dir;
};

TEST_F(SettingsStoreTest, TypedValuesSurviveAReload)
{
    SettingsStore* store = SettingsStore::getInstance();
    const std::map<std::string, bool> bools = {{"IS_SOUND_ON", true}, {"IS_GAME_INIT", false}};
    const std::map<std::string, int> ints = {{"zero", 0}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}};
    const std::map<std::string, float> floats = {
        {"tenth", 0.1f}, {"negative", -2.5f}, {"tiny", 1e-30f}, {"huge", 3.4e38f}};
    // Texts that could break a line-based key=value file: separators, line breaks, percent signs
    // and non-ASCII bytes, one of them with "=" and a newline in the key. If "%" were written
    // unescaped, a percent decoder would turn "%41" into "A".
    const std::map<std::string, std::string> strings = {{"empty", ""},
                                                        {"equals", "a=b=c"},
                                                        {"percent", "50% %41"},
                                                        {"lines", "one\ntwo\r"},
                                                        {"tab", "x\ty"},
                                                        {"utf8", "gr\xc3\xbc\xc3\x9f"},
                                                        {"key = with\nbreak", "value"}};
    for (const auto& [key, value] : bools) store->setBoolForKey(key, value);
    for (const auto& [key, value] : ints) store->setIntegerForKey(key, value);
    for (const auto& [key, value] : floats) store->setFloatForKey(key, value);
    for (const auto& [key, value] : strings) store->setStringForKey(key, value);
    ASSERT_TRUE(store->flush());

    // Starts after the flush, so the check at the end covers errors logged while reloading and
    // reading.
    LogCapture log;
    store = reload();
    // The default is the opposite of the stored value, so a lost key cannot pass by accident. The
    // 42 and "default" below serve the same purpose.
    for (const auto& [key, value] : bools) EXPECT_EQ(store->getBoolForKey(key, !value), value) << key;
    for (const auto& [key, value] : ints) EXPECT_EQ(store->getIntegerForKey(key, 42), value) << key;
    // An exact comparison: the stored text must carry enough digits for 0.1f to come back as the
    // same float.
    for (const auto& [key, value] : floats) EXPECT_EQ(store->getFloatForKey(key, 42.f), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(store->getStringForKey(key, "default"), value) << key;
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SettingsStoreTest, AbsentOrUnreadableValuesGiveTheDefault)
{
    SettingsStore* store = SettingsStore::getInstance();
    store->setStringForKey("word", "abc");
    store->setStringForKey("number", "12");
    store->setBoolForKey("flag", true);
    store->setIntegerForKey("zero", 0);
    // A float parser may accept this text, and 1e39 lies above the largest float, about 3.4e38.
    // Neither may reach the caller as a number, so both count as unreadable and give the default.
    store->setStringForKey("nan", "nan");
    store->setStringForKey("huge", "1e39");
    struct Case {
        std::string key;
        bool asBool;
        int asInt;
        float asFloat;
    };
    // Defaults used below: bool false, int -7, float -7.5.
    const std::vector<Case> cases = {
        {"absent", false, -7, -7.5f}, {"word", false, -7, -7.5f}, {"number", true, 12, 12.f},
        {"flag", true, 1, 1.f},       {"zero", false, 0, 0.f},    {"nan", false, -7, -7.5f},
        {"huge", false, -7, -7.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->getBoolForKey(c.key, false), c.asBool) << c.key;
        EXPECT_EQ(store->getIntegerForKey(c.key, -7), c.asInt) << c.key;
        EXPECT_EQ(store->getFloatForKey(c.key, -7.5f), c.asFloat) << c.key;
    }
    // The table uses false as its bool default, which looks the same as a value read as false.
    // Asking with true shows that the default itself is returned.
    EXPECT_TRUE(store->getBoolForKey("absent", true));
    EXPECT_EQ(store->getStringForKey("absent", "fallback"), "fallback");
    EXPECT_FALSE(store->hasKey("absent"));
    EXPECT_TRUE(store->hasKey("word"));
    store->deleteValueForKey("word");
    EXPECT_FALSE(store->hasKey("word"));
}

TEST_F(SettingsStoreTest, SettersChangeTheFileOnlyWhenFlushed)
{
    SettingsStore* store = SettingsStore::getInstance();
    store->setIntegerForKey("CURR_ROLE", 1);
    ASSERT_TRUE(store->flush());
    const std::string flushed = testsupport::readFile(settingsPath());
    store->setIntegerForKey("CURR_ROLE", 2);
    // Compares the raw file, since asking the store would return the new value from memory.
    EXPECT_EQ(testsupport::readFile(settingsPath()), flushed);
    ASSERT_TRUE(store->flush());
    EXPECT_NE(testsupport::readFile(settingsPath()), flushed);
    EXPECT_EQ(reload()->getIntegerForKey("CURR_ROLE", 0), 2);
}

TEST_F(SettingsStoreTest, PendingChangesAreFlushedWhenTheStoreIsDestroyed)
{
    // No flush() here: destroyInstance() has to write the change, because the store made
    // afterwards knows only what is in the file.
    SettingsStore::getInstance()->setBoolForKey("IS_RATE", true);
    SettingsStore::destroyInstance();
    EXPECT_TRUE(SettingsStore::getInstance()->getBoolForKey("IS_RATE", false));
}

TEST_F(SettingsStoreTest, AValueFlushedJustBeforeAKillIsThere)
{
    SettingsStore* store = SettingsStore::getInstance();
    store->setIntegerForKey("CURR_ROLE", 1);
    ASSERT_TRUE(store->flush());

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child works on a copy of the whole test process. It must end by signal or _exit() and
    // never return from this block, or it would run the fixture's teardown and remove the
    // directory the parent still needs.
    if (child == 0) {
        SettingsStore* own = SettingsStore::getInstance();
        own->setIntegerForKey("CURR_ROLE", 4);
        own->setBoolForKey("IS_LOCK_3", true);
        if (!own->flush()) ::_exit(2);
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit means the child never got killed; its code tells why: 2 for a failed flush, 3
    // if it outlived its own SIGKILL.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // The parent's store still holds role 1 but has nothing pending, so destroying it does not
    // write over the child's file.
    store = reload();
    EXPECT_EQ(store->getIntegerForKey("CURR_ROLE", 0), 4);
    EXPECT_TRUE(store->getBoolForKey("IS_LOCK_3", false));
}

TEST_F(SettingsStoreTest, AKillAtAnyMomentLeavesTheOldOrTheNewFile)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        SettingsStore* own = SettingsStore::getInstance();
        for (int i = 1;; ++i) {
            own->setIntegerForKey("COUNTER", i);
            // The length runs from 0 to 96 * 40 = 3840 characters and drops back to 0 at every
            // multiple of 97. Successive files differ in size, so a file overwritten in place and
            // cut short would be a visible mix of two versions.
            own->setStringForKey("PADDING", std::string(static_cast<size_t>(i % 97) * 40, 'x'));
            if (!own->flush()) ::_exit(2);
            // Reported only after flush() has succeeded, so every number the parent reads was
            // already saved.
            if (::write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
        }
    }
    ::close(pipeFds[1]);
    // Kill the child while it is busy writing: right after its 40th report it is already inside
    // the next flush or about to be.
    int lastReported = 0;
    // Each read waits for one report. The parent has closed its own writing end, so if the child
    // exits early the read returns 0 and the test fails instead of hanging.
    for (int seen = 0; seen < 40; ++seen) {
        ASSERT_EQ(::read(pipeFds[0], &lastReported, sizeof lastReported),
                  static_cast<ssize_t>(sizeof lastReported));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[0]);

    LogCapture log;
    SettingsStore* store = reload();
    // The child may have finished more flushes between its 40th report and the kill, so the saved
    // counter can be higher than the last one read but not lower.
    EXPECT_GE(store->getIntegerForKey("COUNTER", 0), lastReported);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_FALSE(testsupport::pathExists(settingsPath() + ".corrupt-1"));
}

TEST_F(SettingsStoreTest, ABrokenFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const std::string valid = SettingsStore::serialize({{"CURR_ROLE", "3"}, {"IS_SOUND_ON", "true"}});
    std::string flipped = valid;
    // One digit differs while the layout stays whole, so only a check on the contents can reject
    // this file.
    flipped[flipped.find("3")] = '4';
    // The first entry passes its length of 16 because it contains zero bytes, at which a plain C
    // string would end. The cuts go down to a single missing newline: even that must count as
    // broken.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"empty", ""},
        {"only newlines", "\n\n\n"},
        {"cut in the middle", valid.substr(0, valid.size() / 2)},
        {"last newline missing", valid.substr(0, valid.size() - 1)},
        {"end line missing", valid.substr(0, valid.rfind("end "))},
        {"a changed value", flipped},
        {"someone else's format", "{\"CURR_ROLE\": 3}\n"},
    };
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        SettingsStore::destroyInstance();
        // Clears the copy set aside by the previous case; otherwise this one would get a higher
        // number than the .corrupt-1 expected below. The store is destroyed first, so it cannot
        // write into the fresh directory later.
        testsupport::removeTree(dir.file("save"));
        FileUtils::getInstance()->createDirectory(dir.file("save"));
        testsupport::writeFile(settingsPath(), content);

        LogCapture log;
        SettingsStore* store = SettingsStore::getInstance();
        EXPECT_FALSE(store->hasKey("CURR_ROLE"));
        EXPECT_EQ(store->getIntegerForKey("CURR_ROLE", 9), 9);
        EXPECT_TRUE(log.containsError({settingsPath(), settingsPath() + ".corrupt-1"}));
        EXPECT_EQ(testsupport::readFile(settingsPath() + ".corrupt-1"), content);

        // The next write lands and is read back.
        store->setIntegerForKey("CURR_ROLE", 5);
        ASSERT_TRUE(store->flush());
        // Drops the expected error about the broken file, so the last check sees only what the
        // reload logs.
        log.clear();
        EXPECT_EQ(reload()->getIntegerForKey("CURR_ROLE", 0), 5);
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST_F(SettingsStoreTest, EachCorruptionKeepsItsOwnCopy)
{
    LogCapture log;
    testsupport::writeFile(settingsPath(), "first broken");
    // Creating the store moves the first broken file aside. The new value is then written by
    // destroyInstance(), which leaves a valid file for the second broken one to replace.
    SettingsStore::getInstance()->setIntegerForKey("A", 1);
    SettingsStore::destroyInstance();
    testsupport::writeFile(settingsPath(), "second broken");
    EXPECT_FALSE(SettingsStore::getInstance()->hasKey("A"));
    EXPECT_EQ(testsupport::readFile(settingsPath() + ".corrupt-1"), "first broken");
    // The second copy gets the next free number, and the first keeps its contents.
    EXPECT_EQ(testsupport::readFile(settingsPath() + ".corrupt-2"), "second broken");
}

TEST_F(SettingsStoreTest, ALeftoverTemporaryFileIsIgnored)
{
    testsupport::writeFile(settingsPath(), SettingsStore::serialize({{"SEL_ROLE", "2"}}));
    // Stands for a write that was interrupted before it finished. The settings file wins, no error
    // is logged, and loading the store also removes the leftover.
    testsupport::writeFile(settingsPath() + ".tmp", "half a file");
    LogCapture log;
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("SEL_ROLE", 0), 2);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_FALSE(testsupport::pathExists(settingsPath() + ".tmp"));
}

TEST_F(SettingsStoreTest, ATemporaryPathThatIsNotAFileIsMovedAsideSoSavingWorks)
{
    testsupport::writeFile(settingsPath(), SettingsStore::serialize({{"SEL_ROLE", "2"}}));
    // A directory at the temporary path would block each later save, as no file can be opened for
    // writing there. It is renamed with its contents rather than deleted, so the note inside must
    // survive.
    FileUtils::getInstance()->createDirectory(settingsPath() + ".tmp");
    testsupport::writeFile(settingsPath() + ".tmp/note", "kept");
    LogCapture log;
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_EQ(store->getIntegerForKey("SEL_ROLE", 0), 2);
    EXPECT_TRUE(log.containsError(
        {"SettingsStore", settingsPath() + ".tmp", "not a plain file", settingsPath() + ".tmp.corrupt-1"}));
    EXPECT_EQ(testsupport::readFile(settingsPath() + ".tmp.corrupt-1/note"), "kept");
    store->setIntegerForKey("SEL_ROLE", 3);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(reload()->getIntegerForKey("SEL_ROLE", 0), 3);
}

TEST_F(SettingsStoreTest, AFailedFlushIsReportedAndRetriedLater)
{
    // The writable directory cannot be created while a plain file sits where it should be.
    testsupport::writeFile(dir.file("blocked"), "in the way");
    // Part of this path is a plain file, so creating the directory fails until that file is
    // removed.
    FileUtils::getInstance()->setWritablePath(dir.file("blocked/save"));
    LogCapture log;
    SettingsStore* store = SettingsStore::getInstance();
    store->setIntegerForKey("CURR_ROLE", 2);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log.containsError({"SettingsStore", "flush failed", dir.file("blocked")}));

    testsupport::removeTree(dir.file("blocked"));
    // The value is not set again: a failed flush must keep the change pending, and this one must
    // also create the missing directories.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(reload()->getIntegerForKey("CURR_ROLE", 0), 2);
}

TEST_F(SettingsStoreTest, TheFileFormatRoundTripsAnyText)
{
    std::string everyByte;
    // Starts at 1, so the zero byte is not covered. As both key and value, this string puts every
    // separator, control and non-ASCII byte through the format.
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    const std::vector<std::map<std::string, std::string>> cases = {
        {},
        {{"k", ""}},
        {{"=", "="}, {"%", "%"}, {"\n", "\r\n"}},
        {{everyByte, everyByte}},
    };
    for (const auto& values : cases) {
        std::map<std::string, std::string> back;
        std::string why;
        EXPECT_TRUE(SettingsStore::parse(SettingsStore::serialize(values), back, why)) << why;
        EXPECT_EQ(back, values);
    }
}

} // namespace
