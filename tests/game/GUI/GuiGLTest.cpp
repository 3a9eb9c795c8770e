/*
 * Runs the GUI fixture on a shared GL context, attached after the base setup and released after
 * the base teardown, and reads stepped frames back.
 */
#include "game/GUI/GuiGLTest.h"

#include "support/GLRenderTest.h"
#include "support/Unavailable.h"

void GuiGLTest::SetUp()
{
    GuiTest::SetUp();
    std::string failure;
    _view = testsupport::attachSharedGLContext(options(), failure);
    if (!_view) UNAVAILABLE_HERE() << "EGL cannot initialise: " << failure;
}

void GuiGLTest::TearDown()
{
    GuiTest::TearDown();
    testsupport::releaseSharedGLContext(_view);
}

engine::Image* GuiGLTest::renderFrame()
{
    frames(1);
    return testsupport::readFrame(_view);
}
