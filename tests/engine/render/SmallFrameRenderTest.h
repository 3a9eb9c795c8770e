#pragma once

#include "support/GLRenderTest.h"

namespace rendertest {

// The sprite-level rendering tests: a 64x64 frame of design points, the pictures and sheets of
// tests/fixtures/render/, and no scene until the test runs its own.
class SmallFrameRenderTest : public testsupport::GLRenderTest {
protected:
    Options options() const override
    {
        Options opts;
        opts.frameSize = opts.designSize = engine::Size(64.f, 64.f);
        opts.searchPaths = {fixturesDir() + "/render/"};
        opts.runScene = false;
        return opts;
    }
};

} // namespace rendertest
