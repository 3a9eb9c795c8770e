/*
 * Checks how ConfigDataCenter serves parsed JSON files and how JsonReader caches them beneath it.
 * Each test writes small files into its own directory, reads them through an accessor, then
 * changes or removes them to see whether the cached document or the disk answers. Purging is what
 * makes a successfully parsed file be read again, whereas a failed read is not kept and is
 * retried. The tests also cover the fallback for monster indexes, the unwrapping of the message
 * box array, and the clearing of the cache when the store is destroyed.
 */
#include <gtest/gtest.h>

#include "Entity/ConfigDataCenter.h"
#include "Entity/JsonReader.h"
#include "core/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Configuration files written into a private directory that is the only search path, so a test can
// change a file on disk and see whether the reader looks at it again.
class ConfigDataCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        write("Config/Item.json", R"([{"ID": 1, "Image": "first.png"}])");
    }
    void TearDown() override
    {
        // The store goes before the reader, because destroying it clears the reader's cache.
        ConfigDataCenter::destroyInstance();
        JsonReader::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    void write(const std::string& name, const std::string& text)
    {
        // Created on each write, so a test can write a file without preparing the folder first.
        engine::FileUtils::getInstance()->createDirectory(dir.path() + "Config");
        testsupport::writeFile(dir.file(name), text);
    }
    // Gives an empty string for a value that is not an array, an empty array or a first element
    // without "Image". Any first element must be an object and its "Image" a string, as rapidjson
    // asserts on other types. The returned copy stays valid after a purge.
    static std::string firstImage(const rapidjson::Value& root)
    {
        if (!root.IsArray() || root.Empty() || !root[0].HasMember("Image")) return "";
        return root[0]["Image"].GetString();
    }

    testsupport::TempDir dir;
};

TEST_F(ConfigDataCenterTest, EachFileIsParsedOncePerProcess)
{
    ConfigDataCenter* config = ConfigDataCenter::getInstance();
    const rapidjson::Value& first = config->item();
    EXPECT_EQ("first.png", firstImage(first));

    // Later calls neither read nor parse the file again: a changed or vanished file is not seen.
    write("Config/Item.json", R"([{"ID": 1, "Image": "second.png"}])");
    // Comparing addresses shows that the same document is returned, which equal content alone
    // would not prove.
    EXPECT_EQ(&first, &config->item());
    EXPECT_EQ("first.png", firstImage(config->item()));
    engine::FileUtils::getInstance()->removeFile(dir.file("Config/Item.json"));
    EXPECT_EQ("first.png", firstImage(config->item()));

    // Only a purge lets the file be read again.
    write("Config/Item.json", R"([{"ID": 1, "Image": "third.png"}])");
    // The reference first belongs to the purged document and must not be used after this line.
    config->purgeItem();
    EXPECT_EQ("third.png", firstImage(config->item()));
}

TEST_F(ConfigDataCenterTest, MissingOrMalformedFileGivesAnEmptyArrayAndIsNotKept)
{
    // The text stops inside a string, so parsing fails; the animation file further down is never
    // written and covers the missing case.
    write("Config/Role.json", R"([{"ID": 1, "Image": "cut off")");
    testsupport::LogCapture log;
    const rapidjson::Value& role = ConfigDataCenter::getInstance()->role();
    EXPECT_TRUE(role.IsArray());
    EXPECT_TRUE(role.Empty());
    EXPECT_TRUE(log.containsError({"JsonReader", "\"Config/Role.json\""}));
    EXPECT_FALSE(JsonReader::getInstance()->isCached("Config/Role.json"));

    const rapidjson::Value& ani = ConfigDataCenter::getInstance()->animation();
    EXPECT_TRUE(ani.IsArray());
    EXPECT_TRUE(ani.Empty());
    EXPECT_TRUE(log.containsError({"JsonReader", "\"Config/Ani.json\""}));

    // As deep as the file that used to overflow the stack of every reader.
    write("Config/Item.json", std::string(130000, '[') + std::string(130000, ']'));
    // Purging first makes sure that the deeply nested text is parsed and not answered from a
    // cached document.
    ConfigDataCenter::getInstance()->purgeItem();
    EXPECT_TRUE(ConfigDataCenter::getInstance()->item().Empty());
    EXPECT_TRUE(log.containsError({"JsonReader", "\"Config/Item.json\"", "nesting deeper than 128 levels"}));

    // Once the file is mended it is read, since the failure was never cached.
    write("Config/Role.json", R"([{"ID": 1, "Image": "mended.png"}])");
    // No purge is needed before this read, unlike for a file that was parsed successfully.
    EXPECT_EQ("mended.png", firstImage(ConfigDataCenter::getInstance()->role()));
}

TEST_F(ConfigDataCenterTest, MonsterFileByPatientIndexWithTheFirstAsFallback)
{
    for (int i = 0; i < 6; ++i) {
        write("Config/Monster" + std::to_string(i) + ".json",
              R"([{"Image": "patient)" + std::to_string(i) + R"("}])");
    }
    ConfigDataCenter* config = ConfigDataCenter::getInstance();
    // Indexes 0 to 5 pick their own file, and anything outside, such as 6 or -1, falls back to
    // file 0. monsterFileIndex still keeps the index as it was passed, not the one used for the
    // file.
    const struct {
        int index;
        const char* image;
    } cases[] = {{0, "patient0"}, {3, "patient3"}, {5, "patient5"}, {6, "patient0"}, {-1, "patient0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.image, firstImage(config->monster(c.index))) << c.index;
        EXPECT_EQ(c.index, config->monsterFileIndex);
    }
    // Both indexes resolve to Monster0.json, so they share one cached document.
    EXPECT_EQ(&config->monster(0), &config->monster(6));

    // purgeMonster follows the last index by the same rule: 6 purges the first file.
    config->monster(6);
    config->purgeMonster();
    EXPECT_FALSE(JsonReader::getInstance()->isCached("Config/Monster0.json"));
    // Only the file of the last index is dropped; the others stay cached.
    EXPECT_TRUE(JsonReader::getInstance()->isCached("Config/Monster3.json"));
}

TEST_F(ConfigDataCenterTest, MessageBoxIsTheFirstElementOfTheArray)
{
    // The accessor returns the first object directly, so callers look texts up by key without
    // indexing the array; the second element is there to show that it is not used.
    write("Config/messageBox.json", R"([{"1": "Go home?"}, {"1": "ignored"}])");
    const rapidjson::Value& texts = ConfigDataCenter::getInstance()->messageBox();
    ASSERT_TRUE(texts.IsObject());
    EXPECT_STREQ("Go home?", texts["1"].GetString());

    testsupport::LogCapture log;
    ConfigDataCenter::getInstance()->purgeMessageBox();
    write("Config/messageBox.json", "[]");
    // With no first element to return, the accessor gives an empty object, so callers can still
    // test for members; the error is logged as well.
    const rapidjson::Value& none = ConfigDataCenter::getInstance()->messageBox();
    EXPECT_TRUE(none.IsObject());
    EXPECT_EQ(0u, none.MemberCount());
    EXPECT_TRUE(log.containsError({"Config/messageBox.json"}));
}

TEST_F(ConfigDataCenterTest, EveryAccessorReadsItsOwnFile)
{
    const struct {
        const char* file;
        const rapidjson::Value& (*read)();
    } cases[] = {
        {"Config/gather.json",
         []() -> const rapidjson::Value& { return ConfigDataCenter::getInstance()->gather(); }},
        {"text.json", []() -> const rapidjson::Value& { return ConfigDataCenter::getInstance()->text(); }},
        {"Config/Item.json",
         []() -> const rapidjson::Value& { return ConfigDataCenter::getInstance()->item(); }},
        {"Config/Ani.json",
         []() -> const rapidjson::Value& { return ConfigDataCenter::getInstance()->animation(); }},
        {"Config/Role.json",
         []() -> const rapidjson::Value& { return ConfigDataCenter::getInstance()->role(); }},
    };
    for (const auto& c : cases) {
        // Each file holds its own path as the image, so an accessor that opened another file would
        // return the wrong text.
        write(c.file, std::string(R"([{"Image": ")") + c.file + "\"}]");
        // Drops a copy that may already be cached, so that the text just written is the one read.
        JsonReader::getInstance()->purge(c.file);
        EXPECT_EQ(c.file, firstImage(c.read()));
    }
}

TEST_F(ConfigDataCenterTest, PurgeOfAPathNeverOpenedChangesNothing)
{
    JsonReader* reader = JsonReader::getInstance();
    const rapidjson::Document& item = reader->open("Config/Item.json");
    EXPECT_FALSE(reader->purge("Config/never.json"));
    EXPECT_TRUE(reader->isCached("Config/Item.json"));
    EXPECT_EQ(&item, &reader->open("Config/Item.json"));
    EXPECT_TRUE(reader->purge("Config/Item.json"));
    // The result tells whether a document was dropped, so a second purge of the same path returns
    // false.
    EXPECT_FALSE(reader->purge("Config/Item.json"));
    // Opened again so that purgeAll has a cached document to remove.
    reader->open("Config/Item.json");
    reader->purgeAll();
    EXPECT_FALSE(reader->isCached("Config/Item.json"));
}

TEST_F(ConfigDataCenterTest, DestroyingTheStoreEmptiesTheCache)
{
    ConfigDataCenter::getInstance()->item();
    ASSERT_TRUE(JsonReader::getInstance()->isCached("Config/Item.json"));
    // The reader itself is not destroyed here; the documents go because the store clears them on
    // its way out.
    ConfigDataCenter::destroyInstance();
    EXPECT_FALSE(JsonReader::getInstance()->isCached("Config/Item.json"));
}

} // namespace
