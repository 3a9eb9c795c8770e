/*
 * Checks Framebuffer::hasExtension against a table of extension lists, where a name counts as
 * found only if a whole space-separated entry equals it.
 */
#include <gtest/gtest.h>

#include "render/Framebuffer.h"

TEST(FramebufferTest, ExtensionListsMatchWholeNamesOnly)
{
    struct Case {
        const char* list;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_OES_packed_depth_stencil", "GL_OES_packed_depth_stencil", true},
        {"GL_A GL_OES_packed_depth_stencil GL_B", "GL_OES_packed_depth_stencil", true},
        {"GL_A GL_OES_packed_depth_stencil", "GL_OES_packed_depth_stencil", true},
        {"GL_OES_packed_depth_stencil_extra", "GL_OES_packed_depth_stencil", false},
        {"XGL_OES_packed_depth_stencil", "GL_OES_packed_depth_stencil", false},
        // A longer name first must not hide the exact one after it.
        {"EGL_KHR_no_config_context_x EGL_KHR_no_config_context", "EGL_KHR_no_config_context", true},
        {"", "GL_A", false},
        {nullptr, "GL_A", false},
    };
    for (const Case& c : cases) {
        // The failure text swaps a null list for "(null)", because streaming a null char pointer
        // is undefined behaviour. Empty and null lists are both expected to answer false.
        EXPECT_EQ(engine::Framebuffer::hasExtension(c.list, c.name), c.found)
            << (c.list ? c.list : "(null)") << " / " << c.name;
    }
}
