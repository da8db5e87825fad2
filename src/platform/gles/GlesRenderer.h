#pragma once
// GlesRenderer: the service that draws the render model and the UI with OpenGL ES 3.0 into the
// current context's window (or an offscreen framebuffer) at the end of every frame.

#include "platform/object/EngineSystem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class GlesFramebuffer;

namespace detail {
class SpriteTextures;
class UIPass;
class WorldPass;
}  // namespace detail

class GlesRenderer final : public EngineSystem {
public:
    // The game's display font (fonts-comfortaa), and the font for characters it lacks or for
    // when it is not installed (fonts-dejavu-core).
    static constexpr const char* kDisplayFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The display font when it is installed, else the fallback (a warning says how to get it).
    static std::filesystem::path DefaultFont();

    // NOTE: needs a GL ES context current on this thread for its whole life; when the context is
    // replaced, OnContextLost and OnContextRestored must hear of it before the next frame.
    // Without the font the renderer still draws everything but text (one error says so).
    explicit GlesRenderer(const std::filesystem::path& font = DefaultFont());
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    static GlesRenderer* Instance();

    // False when the shaders did not build; such a renderer draws nothing.
    bool ready() const { return ready_; }
    bool hasFont() const;

    // The window's drawable size in pixels; the app sets it every frame (windows resize).
    void SetSurfaceSize(int width, int height);
    // Draws into `target` (its size becomes the surface size); none draws into the window.
    void SetTarget(GlesFramebuffer* target);
    int width() const { return width_; }
    int height() const { return height_; }
    // The widest side, in pixels, this GL implementation can draw into and read back.
    int maxSurfaceSide() const { return maxSurfaceSide_; }

    void OnRender() override;

    // Draw calls of the last rendered frame, 3D and UI together.
    int drawCalls() const { return drawCalls_; }
    // The current target's pixels, RGBA rows top to bottom; read before the window swaps.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;
    // Sprite pictures sent to the GPU so far; each texture is sent once per context and kept.
    int spriteTextureUploads() const;

    // The GL context is gone (phones drop it in the background): forgets every GL name held here,
    // the target's included, without deleting any, and draws nothing until restored.
    void OnContextLost();
    // A new context is current: builds the programs and buffers again (and the target) and sends
    // every mesh, sprite picture and glyph again from what the caches keep. Only after a loss.
    void OnContextRestored();
    bool contextLost() const { return lost_; }

private:
    void BindTarget() const;
    int DrawCamera(const Camera& camera);

    // NOTE: declared before the passes, which hold a reference to it.
    std::unique_ptr<detail::SpriteTextures> textures_;
    std::unique_ptr<detail::WorldPass> world_;
    std::unique_ptr<detail::UIPass> ui_;
    GlesFramebuffer* target_ = nullptr;
    std::vector<Camera*> cameras_;
    int width_ = 540;
    int height_ = 960;
    int drawCalls_ = 0;
    int frames_ = 0;
    bool ready_ = false;
    int maxSurfaceSide_ = 0;
    bool lost_ = false;
};

}  // namespace engine
