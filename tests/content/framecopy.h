#pragma once
// A copy of the back buffer of the 640 x 480 test window, kept in a
// framebuffer object of the current GL context and laid back in one blit:
// a scene's ground, drawn once, laid down again under each frame of sprites
// instead of drawing all its layers again.

#include "platform/gl.h"

class FrameCopy {
  public:
    FrameCopy() {
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~FrameCopy() {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
    }
    FrameCopy(const FrameCopy&) = delete;
    FrameCopy& operator=(const FrameCopy&) = delete;

    // Copies the back buffer.
    void keep() { blit(0, fbo_); }
    // Lays the copy back into the back buffer.
    void restore() const { blit(fbo_, 0); }

  private:
    static constexpr int width = 640, height = 480;

    static void blit(unsigned from, unsigned to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        if (from == 0) glReadBuffer(GL_BACK);
        if (to == 0) glDrawBuffer(GL_BACK);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    unsigned fbo_ = 0, colour_ = 0;
};
