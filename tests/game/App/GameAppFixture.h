#pragma once

#include <gtest/gtest.h>

#include "support/TempDir.h"

// A clean process state for the start-up tests: a private writable path (so the settings file is
// fresh), the game fixtures as search path, the design globals at their initial values, and
// everything the controller and the launch create torn down afterwards.
class GameAppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the engine's settings store again from its file, as a new process would.
    void restartSettings();

    testsupport::TempDir writable;
};
