/*
 * Checks that settings written through SaveManage by id land in the SettingsStore under the
 * matching key name, and that reads return the caller's default when nothing is stored. Ids
 * without a key must be logged and leave the settings file uncreated. The last test drives
 * saveProgress, which compares a finished patient with the stored furthest one and moves CURR_ROLE
 * and SEL_ROLE together.
 */
#include <gtest/gtest.h>

#include "App/SaveManage.h"
#include "core/SettingsStore.h"
#include "game/App/GameAppFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class SaveManageTest : public GameAppFixture {};

TEST_F(SaveManageTest, SettingsLiveUnderTheirKeysAndSurviveARestart)
{
    SaveManage* saves = SaveManage::getInstance();
    saves->setBoolSave(IS_LOCK_3, true);
    saves->setIntSave(CURR_ROLE, 4);
    // An id is not bound to one value type: SEL_ROLE holds a float here and an integer in the
    // progress test.
    saves->setFloatSave(SEL_ROLE, 2.5f);
    saves->setBoolSave(IS_RATE, true);

    // Every write was flushed: a new process reads the values back from the file.
    restartSettings();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    EXPECT_TRUE(store->getBoolForKey("IS_LOCK_3", false));
    EXPECT_EQ(4, store->getIntegerForKey("CURR_ROLE", 0));
    EXPECT_FLOAT_EQ(2.5f, store->getFloatForKey("SEL_ROLE", 0.f));
    EXPECT_TRUE(store->getBoolForKey("IS_RATE", false));

    EXPECT_TRUE(saves->getBoolSave(IS_LOCK_3, false));
    EXPECT_FALSE(saves->getBoolSave(IS_LOCK_2, false)) << "the unlock of patient 3 is its own";
    EXPECT_EQ(4, saves->getIntSave(CURR_ROLE, 0));
}

TEST_F(SaveManageTest, AbsentKeysGiveTheCallersDefault)
{
    SaveManage* saves = SaveManage::getInstance();
    EXPECT_TRUE(saves->getBoolSave(IS_SOUND_ON, true));
    EXPECT_FALSE(saves->getBoolSave(IS_GAME_INIT, false));
    EXPECT_EQ(7, saves->getIntSave(SEL_ROLE, 7));
    EXPECT_FLOAT_EQ(1.5f, saves->getFloatSave(CURR_ROLE, 1.5f));
}

TEST_F(SaveManageTest, IdsOutsideTheKeyTableAreLoggedAndTouchNothing)
{
    testsupport::LogCapture log;
    for (int raw : {11, 12, -1, 1000}) {
        const SAVE_ID id = static_cast<SAVE_ID>(raw);
        // Clearing on each pass keeps an error logged for the previous id from satisfying the
        // check for this one.
        log.clear();
        EXPECT_EQ(nullptr, SaveMapping::getSaveKey(id));
        EXPECT_TRUE(log.containsError({"Classes/App/SaveMapping function:getSaveKey line:"})) << raw;
        EXPECT_EQ(42, SaveManage::getInstance()->getIntSave(id, 42));
        EXPECT_TRUE(SaveManage::getInstance()->getBoolSave(id, true));
        SaveManage::getInstance()->setIntSave(id, 5);
        SaveManage::getInstance()->setBoolSave(id, false);
    }
    EXPECT_FALSE(testsupport::pathExists(engine::SettingsStore::getInstance()->getFilePath()))
        << "no write reached the store";
}

TEST_F(SaveManageTest, ProgressRule)
{
    // Finishing at or beyond the furthest patient, below 5, stores finished + 1 in both keys:
    // furthest 2 and finished 4 give 5 and 5. With furthest already 5, only the selection changes,
    // to 6.
    const struct {
        int furthest;
        int selected;
        int finished;
        int furthestAfter;
        int selectedAfter;
        bool opened;
    } cases[] = {
        {0, 0, 0, 1, 1, true},
        {2, 2, 2, 3, 3, true},
        // Replaying an earlier patient stores nothing.
        {3, 1, 0, 3, 1, false},
        {2, 0, 4, 5, 5, true},
        {4, 4, 4, 5, 5, true},
        // All six open: the selection screen picks at random from now on.
        {5, 2, 3, 5, 6, false},
        {5, 5, 5, 5, 6, false},
    };
    SaveManage* saves = SaveManage::getInstance();
    for (const auto& c : cases) {
        // The rows share one store, so both keys are set again before each call.
        saves->setIntSave(CURR_ROLE, c.furthest);
        saves->setIntSave(SEL_ROLE, c.selected);
        EXPECT_EQ(c.opened, saves->saveProgress(c.finished)) << c.furthest << " " << c.finished;
        EXPECT_EQ(c.furthestAfter, saves->getIntSave(CURR_ROLE, -1)) << c.furthest << " " << c.finished;
        EXPECT_EQ(c.selectedAfter, saves->getIntSave(SEL_ROLE, -1)) << c.furthest << " " << c.finished;
    }
}

} // namespace
