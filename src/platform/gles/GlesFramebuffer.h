#pragma once
// GlesFramebuffer: an offscreen colour + depth target of a fixed size, for tests and captures
// that must not depend on a visible window.

#include <GLES3/gl3.h>

namespace engine {

class GlesFramebuffer {
public:
    // Needs a current GL ES context; valid() is false (with the reason logged) when incomplete.
    GlesFramebuffer(int width, int height);
    ~GlesFramebuffer();
    GlesFramebuffer(const GlesFramebuffer&) = delete;
    GlesFramebuffer& operator=(const GlesFramebuffer&) = delete;

    bool valid() const { return valid_; }
    int width() const { return width_; }
    int height() const { return height_; }
    GLuint handle() const { return fbo_; }

    // Forgets the names without deleting them: the context that made them is gone.
    void Forget();
    // Makes the target again, same size, in the current context (its pixels are not kept).
    void Restore() { Create(); }

private:
    void Create();

    int width_ = 0;
    int height_ = 0;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    bool valid_ = false;
};

}  // namespace engine
