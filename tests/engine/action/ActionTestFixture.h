#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "core/Director.h"
#include "platform/NullGLView.h"
#include "scene/Scene.h"

// A fresh headless director with a running scene and one node on it, stepped at a fixed rate.
class ActionTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;

    void SetUp() override
    {
        engine::Director::destroyInstance();
        director = engine::Director::getInstance();
        director->setGLView(engine::NullGLView::create(640, 960));
        director->getGLView()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
        director->runWithScene(engine::Scene::create());
        director->stepFrame(0.f);
        scene = director->getRunningScene();
        node = engine::Node::create();
        scene->addChild(node);
    }
    void TearDown() override { engine::Director::destroyInstance(); }

    void frames(int count, float dt = kStep)
    {
        for (int i = 0; i < count; ++i) director->stepFrame(dt);
    }
    // An action run before a frame starts its clock in that frame; this steps until the action's
    // clock reads `seconds` (from the clock reading `from`).
    void advanceClock(float from, float seconds)
    {
        frames(static_cast<int>(std::lround((seconds - from) / kStep)));
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};
