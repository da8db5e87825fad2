/*
 * Builds one GL framebuffer from a colour and a depth renderbuffer and releases them when
 * destroyed. The constructor and Restore share Create, which overwrites the three names without
 * deleting them, so Forget must come before Restore.
 */
#include "platform/gles/GlesFramebuffer.h"

#include "platform/core/Log.h"

namespace engine {

GlesFramebuffer::GlesFramebuffer(int width, int height) : width_(width), height_(height) { Create(); }

void GlesFramebuffer::Create() {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    valid_ = status == GL_FRAMEBUFFER_COMPLETE;
    if (!valid_) Log::Error("renderer: a {}x{} offscreen framebuffer is incomplete (status 0x{:x})", width_, height_, status);
    // Leaves framebuffer 0 bound whatever was bound before, so a caller drawing into this target
    // has to bind handle() itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlesFramebuffer::Forget() {
    fbo_ = 0;
    color_ = 0;
    depth_ = 0;
    valid_ = false;
}

GlesFramebuffer::~GlesFramebuffer() {
    // GL ignores the name 0, so destruction after Forget deletes nothing.
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

}  // namespace engine
