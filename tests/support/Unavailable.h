#pragma once

// For tests that need something the machine may lack (headless EGL, the generated asset pack): on a
// developer's machine they skip with the reason; in CI (CI=true) the runner is meant to have it, so its
// absence fails the test instead of leaving the suite green without it.
//
//     if (!view) UNAVAILABLE_HERE() << "EGL cannot initialise: " << failure;
//
// Like GTEST_SKIP it returns from the calling function (SetUp included, after which gtest runs no body).

#include <gtest/gtest.h>

namespace testsupport {

// True when the environment says CI=true.
bool requiredHere();

inline ::testing::TestPartResult::Type unavailableResult()
{
    return requiredHere() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

} // namespace testsupport

#define UNAVAILABLE_HERE()                                                                                   \
    return ::testing::internal::AssertHelper(::testsupport::unavailableResult(), __FILE__, __LINE__,         \
                                             ::testsupport::requiredHere() ? "needed in CI (CI=true)"        \
                                                                           : "") = ::testing::Message()
