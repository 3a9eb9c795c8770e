#include <gtest/gtest.h>

#include "App/Morvel.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/TreatmentWarmUp.h"
#include "GUI/UIManager.h"
#include "core/Director.h"
#include "game/GUI/FrontScreenTest.h"
#include "render/Renderer.h"

namespace {

class TreatmentWarmUpTest : public FrontScreenGLTest {};

// Home, the selection, then the first patient's treatment: its loading cover meets the X-ray clip's
// drawing states unseen, so the screen's first frame draws with none the GL driver has not met.
TEST_F(TreatmentWarmUpTest, TheTreatmentsFirstFrameDrawsWithNoStateNotMetBefore)
{
    loadGame();
    Player* player = EntityMgr::getInstance()->getPlayer();
    ASSERT_NE(player, nullptr);
    player->currentRole = 0;
    switchTo(SCENE_ID_HOME);
    engine::Renderer* renderer = director()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->setRecordingDrawStates(true);
    advance(1.f);
    switchTo(SCENE_ID_SELECT);
    advance(1.f);
    switchTo(SCENE_ID_GAME);
    const size_t warmUps = TreatmentWarmUp::count(player);
    EXPECT_GT(warmUps, 0u);
    EXPECT_EQ(director()->getWarmUpCount(), warmUps);

    const size_t atCover = renderer->getRecordedDrawStateCount();
    size_t beforeFrame = atCover;
    ASSERT_GE(waitFor([&] {
                  if (UIManager::getInstance()->findForm(WINDOW_ID_GAME)) return true;
                  beforeFrame = renderer->getRecordedDrawStateCount();
                  return false;
              }),
              0.f);
    EXPECT_EQ(director()->getWarmUpCount(), 0u);
    EXPECT_GT(beforeFrame, atCover) << "the warm-ups met states the earlier screens did not draw";
    EXPECT_EQ(renderer->getRecordedDrawStateCount(), beforeFrame)
        << "the screen's first frame met a new state";
}

} // namespace
