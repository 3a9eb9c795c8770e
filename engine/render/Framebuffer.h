#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The framebuffer steps the headless view, the window view and render textures share. Everything
// but hasExtension needs a current context.
class Framebuffer {
public:
    // Whether a space-separated extension list (GL's or EGL's; null reads as empty) names `name`.
    static bool hasExtension(const char* list, const char* name);
    // Depth and stencil storage for the bound framebuffer: one packed depth-24/stencil-8
    // renderbuffer where the driver has it, else a 16-bit depth and an 8-bit stencil one. Their
    // names go into `renderbuffers` (the second stays 0 when packed).
    static void attachDepthStencil(int width, int height, uint32_t renderbuffers[2]);
    // The RGBA8 pixels of `framebuffer`, bottom row first as GL keeps them unless `topRowFirst`;
    // the framebuffer binding is left as it was.
    static void readPixels(uint32_t framebuffer, int width, int height, bool topRowFirst,
                           std::vector<uint8_t>& rgba);
};

} // namespace engine
