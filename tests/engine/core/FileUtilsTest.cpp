/*
 * Checks how a file-access singleton turns names into paths and reads and writes files, using real
 * files in a temporary directory. The fixture builds two directory trees that share one file name
 * with different contents, so a result shows which search path supplied it. Tests then change the
 * search paths, the resource root or the writable path on the singleton. It is destroyed after
 * each test, so these settings do not leak into the next one.
 */
#include <climits>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::FileUtils;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Config/shared.json exists in both trees and Config/only-second.json just in the second, which
// separates "first match wins" from "keep looking further". The temporary directory is a member,
// so it already exists when SetUp asks it for paths.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = FileUtils::getInstance();
        files->createDirectory(dir.file("first/Config"));
        files->createDirectory(dir.file("second/Config"));
        testsupport::writeFile(dir.file("first/Config/shared.json"), "first");
        testsupport::writeFile(dir.file("second/Config/shared.json"), "second");
        testsupport::writeFile(dir.file("second/Config/only-second.json"), "only second");
        // One path is given without a trailing slash and one with it, so lookups have to cope with
        // both forms.
        files->setSearchPaths({dir.file("first"), dir.file("second/")});
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempDir dir;
    FileUtils* files = nullptr;
};

// "Config" exists in both trees but as a directory, and must come out as not found, just like an
// empty name.
TEST_F(FileUtilsTest, ResolvesNamesThroughSearchPathsInOrder)
{
    struct Case {
        std::string name;
        std::string expected; // relative to the temp dir, "" for not found
    };
    const std::vector<Case> cases = {
        {"Config/shared.json", "first/Config/shared.json"},
        {"Config/only-second.json", "second/Config/only-second.json"},
        {"Config/missing.json", ""},
        {"Config", ""}, // a directory is not a file
        {"", ""},
    };
    for (const Case& c : cases) {
        // An empty expectation stays empty here; passing it to dir.file would name the temporary
        // directory instead of "not found".
        const std::string expected = c.expected.empty() ? "" : dir.file(c.expected);
        EXPECT_EQ(files->fullPathForFilename(c.name), expected) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

// The file chosen is the second tree's copy, which a search would never pick as the first tree is
// ahead. An absolute path that does not exist gives an empty string, with no fallback to the
// search paths.
TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyAre)
{
    const std::string absolute = dir.file("second/Config/shared.json");
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files->getStringFromFile(absolute), "second");
    EXPECT_EQ(files->fullPathForFilename(dir.file("nowhere.json")), "");
}

TEST_F(FileUtilsTest, SearchPathsAddedLaterAreSearchedAfterTheOthersUnlessInFront)
{
    files->createDirectory(dir.file("late/Config"));
    testsupport::writeFile(dir.file("late/Config/late.json"), "late");
    testsupport::writeFile(dir.file("late/Config/shared.json"), "late");
    // Asking before the path is added also shows that an earlier miss does not stick once the file
    // can be found.
    EXPECT_FALSE(files->isFileExist("Config/late.json"));

    files->addSearchPath(dir.file("late"));
    EXPECT_EQ(files->getStringFromFile("Config/late.json"), "late");
    EXPECT_EQ(files->getStringFromFile("Config/shared.json"), "first");

    // Resets the list without the late directory. Paths are not repeated, so adding it in front
    // has to start from a list that does not hold it yet.
    files->setSearchPaths({dir.file("first"), dir.file("second")});
    files->addSearchPath(dir.file("late"), true);
    EXPECT_EQ(files->getStringFromFile("Config/shared.json"), "late");
}

// Both spellings reduce to the stored form with a trailing slash and so count as present. The list
// keeps its two entries and their order.
TEST_F(FileUtilsTest, SearchPathsAreNormalisedAndNotRepeated)
{
    files->addSearchPath(dir.file("first")); // already there, given with a trailing slash stripped
    files->addSearchPath(dir.file("first/"));
    const std::vector<std::string> expected = {dir.file("first/"), dir.file("second/")};
    EXPECT_EQ(files->getSearchPaths(), expected);
}

// These two readers return something empty on failure, so the logged error is the caller's only
// sign that the file was missing. It must contain the name as it was asked for.
TEST_F(FileUtilsTest, MissingFilesReadAsEmptyAndLogTheirName)
{
    LogCapture log;
    EXPECT_EQ(files->getStringFromFile("Config/absent.json"), "");
    EXPECT_TRUE(files->getDataFromFile("Sound/absent.ogg").empty());
    EXPECT_TRUE(log.containsError({"Config/absent.json"}));
    EXPECT_TRUE(log.containsError({"Sound/absent.ogg"}));
}

// The optional separates the cases: empty.txt gives a value of length zero, while a missing file
// or a directory gives no value at all. Unlike the plain getters, these readers log nothing.
TEST_F(FileUtilsTest, AReadGivesTheContentsOrNothingAndTellsAnEmptyFileFromAMissingOne)
{
    testsupport::writeFile(dir.file("first/empty.txt"), "");
    files->createDirectory(dir.file("first/folder.txt"));
    struct Case {
        const char* name;
        std::optional<std::string> contents;
    };
    const Case cases[] = {
        {"Config/only-second.json", std::string("only second")},
        {"empty.txt", std::string()},
        {"Config/absent.json", std::nullopt},
        {"folder.txt", std::nullopt},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so an error is blamed on the name that caused it.
        LogCapture log;
        EXPECT_EQ(files->readString(c.name), c.contents) << c.name;
        const std::optional<std::vector<uint8_t>> data = files->readData(c.name);
        EXPECT_EQ(data.has_value(), c.contents.has_value()) << c.name;
        // Compares bytes only when both sides have a value; a mismatch in presence has been
        // reported just above, and reading an empty optional would be undefined.
        if (data && c.contents) {
            EXPECT_EQ(std::string(data->begin(), data->end()), *c.contents) << c.name;
        }
        // The caller names what it missed.
        EXPECT_TRUE(log.errors().empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, ReadsBinaryDataExactly)
{
    // The length is given because the string would otherwise end at the zero byte after "a". The
    // six bytes are a, zero, b, carriage return, line feed and 0xff, which text handling could cut
    // short or convert.
    const std::string bytes("a\0b\r\n\xff", 6);
    testsupport::writeFile(dir.file("first/blob.bin"), bytes);
    const std::vector<uint8_t> data = files->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files->getStringFromFile("blob.bin"), bytes);
}

// The path is given without a slash and three levels deep, none of which exist. Setting it must
// create them all, before anything is written.
TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated)
{
    files->setWritablePath(dir.file("data/deep/save"));
    EXPECT_EQ(files->getWritablePath(), dir.file("data/deep/save/"));
    EXPECT_TRUE(files->isDirectoryExist(files->getWritablePath()));
}

TEST_F(FileUtilsTest, WritesAndReadsBackUnderTheWritablePath)
{
    files->setWritablePath(dir.file("out"));
    // Plain concatenation works because the writable path ends with a slash.
    const std::string path = files->getWritablePath() + "note.txt";
    ASSERT_TRUE(files->writeStringToFile("hello", path));
    EXPECT_EQ(files->getStringFromFile(path), "hello");
    // Three bytes replace five, so a write that failed to truncate would leave the old "lo" at the
    // end.
    ASSERT_TRUE(files->writeDataToFile({1, 2, 3}, path)); // replaces the old content
    EXPECT_EQ(files->getDataFromFile(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(files->removeFile(path));
    EXPECT_FALSE(files->isFileExist(path));
}

TEST_F(FileUtilsTest, CreateDirectoryMakesEveryLevelAndReportsFailure)
{
    EXPECT_TRUE(files->createDirectory(dir.file("a/b/c/")));
    EXPECT_TRUE(files->isDirectoryExist(dir.file("a/b/c")));
    EXPECT_TRUE(files->createDirectory(dir.file("a/b"))); // already there

    // A regular file cannot contain a directory, so this forces both the creation and the write
    // below it to fail.
    testsupport::writeFile(dir.file("plain"), "x");
    LogCapture log;
    EXPECT_FALSE(files->createDirectory(dir.file("plain/sub")));
    EXPECT_FALSE(files->writeStringToFile("x", dir.file("plain/sub/file.txt")));
    EXPECT_TRUE(log.containsError({dir.file("plain/sub")}));
}

} // namespace

// Relative search paths follow the root, even one that is set after them. With the root at first,
// "Config" means first/Config, so "shared.json" is found there once the absolute path ahead of it
// has no match.
TEST_F(FileUtilsTest, RelativeSearchPathsResolveUnderTheResourceRoot)
{
    // The game appends "Config" (relative) behind the pack's root, as on the device.
    files->setSearchPaths({dir.file("second"), "Config", "first/Config"});
    files->setDefaultResourceRootPath(dir.file("first"));
    EXPECT_EQ(files->getDefaultResourceRootPath(), dir.file("first/"));

    struct Case {
        std::string name;
        std::string expected; // relative to the temp dir, "" for not found
    };
    const std::vector<Case> cases = {
        {"Config/shared.json", "second/Config/shared.json"}, // the absolute path comes first
        {"shared.json", "first/Config/shared.json"},         // "Config" under the root
        {"only-second.json", ""},                            // not under the root's Config
    };
    for (const Case& c : cases) {
        const std::string expected = c.expected.empty() ? "" : dir.file(c.expected);
        EXPECT_EQ(files->fullPathForFilename(c.name), expected) << c.name;
    }

    // Moving the root moves the relative paths with it.
    files->setDefaultResourceRootPath(dir.file("second/"));
    EXPECT_EQ(files->fullPathForFilename("only-second.json"), dir.file("second/Config/only-second.json"));
}

// Clearing the list removes the fixture's paths, so the first lookup has nothing to search. Once a
// root is set, it serves on its own.
TEST_F(FileUtilsTest, WithoutSearchPathsNamesResolveUnderTheResourceRoot)
{
    files->setSearchPaths({});
    EXPECT_EQ(files->fullPathForFilename("Config/shared.json"), "");
    files->setDefaultResourceRootPath(dir.file("second"));
    EXPECT_EQ(files->fullPathForFilename("Config/shared.json"), dir.file("second/Config/shared.json"));
    EXPECT_EQ(files->getStringFromFile("Config/only-second.json"), "only second");
}

TEST_F(FileUtilsTest, ARelativeResourceRootIsAnchoredAtTheWorkingDirectory)
{
    // `doctor --assets build/assets` from the project root: the root must not be applied to itself
    // when it is also the first search path.
    char previous[PATH_MAX];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // Moves into the temporary directory so that the relative root "second" has something to refer
    // to.
    ASSERT_EQ(::chdir(dir.file("").c_str()), 0);
    files->setDefaultResourceRootPath("second");
    // The root is read back in its anchored form and used as a search path. Were it still
    // relative, it would be put under itself as second/second.
    files->setSearchPaths({files->getDefaultResourceRootPath(), "Config"});
    const std::string found = files->fullPathForFilename("only-second.json");
    // The working directory belongs to the whole process, so it is restored before the checks, and
    // the lookup is done while the change still holds.
    ASSERT_EQ(::chdir(previous), 0);

    EXPECT_EQ(found, dir.file("second/Config/only-second.json"));
    EXPECT_EQ(files->getDefaultResourceRootPath(), dir.file("second/"));
}
