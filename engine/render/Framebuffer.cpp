/*
 * Searches extension strings, gives a framebuffer depth and stencil storage, and reads a
 * framebuffer back into memory. attachDepthStencil asks hasExtension which storage the driver
 * offers and works on whichever framebuffer is bound, so the caller binds its own first.
 * readPixels takes its framebuffer by name and puts the earlier binding back.
 */
#include "render/Framebuffer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace engine {

bool Framebuffer::hasExtension(const char* list, const char* name)
{
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        // Only a whole word counts: searching "GL_a" in "GL_ab GL_a" rejects the first hit, which
        // "b" follows, and accepts the second.
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    }
    return false;
}

void Framebuffer::attachDepthStencil(int width, int height, uint32_t renderbuffers[2])
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (hasExtension(extensions, "GL_OES_packed_depth_stencil")) {
        glGenRenderbuffers(1, &renderbuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[0]);
        // GLES2 has no combined attachment point, so the one renderbuffer is attached twice.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[0]);
    } else {
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void Framebuffer::readPixels(uint32_t framebuffer, int width, int height, bool topRowFirst,
                             std::vector<uint8_t>& rgba)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Rows must follow each other without padding, as the resize and the swap below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    rgba.resize(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!topRowFirst) return;
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> row(stride);
    // The rows are swapped from the outside in: with height 5, 0 and 4, then 1 and 3, while row 2
    // stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), &rgba[size_t(top) * stride], stride);
        std::memcpy(&rgba[size_t(top) * stride], &rgba[size_t(bottom) * stride], stride);
        std::memcpy(&rgba[size_t(bottom) * stride], row.data(), stride);
    }
}

} // namespace engine
