/*
 * Draws a frame in a fixed order: the cameras of the RenderWorld by rising depth, then the UI on
 * top, into either the window or a borrowed offscreen target. The world and UI passes share one
 * sprite texture cache, and the renderer adds up their draw calls. Drawing needs ready_ set and no
 * lost context. A loss makes the caches, passes and target drop their GL names; a restore rebuilds
 * them in the new context and decides ready_ afresh.
 */
#include "platform/gles/GlesRenderer.h"

#include "platform/core/Log.h"
#include "platform/gles/GlesFramebuffer.h"
#include "platform/gles/detail/SpriteTextures.h"
#include "platform/gles/detail/UIPass.h"
#include "platform/gles/detail/WorldPass.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/UISystem.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <utility>
#include <cstring>
#include <system_error>

namespace engine {

namespace {
// The renderer constructed last. The destructor clears it only if it still points to itself, so an
// older renderer going away does not unset a newer one.
GlesRenderer* gInstance = nullptr;
// How often meshes that are gone give back their GPU buffers.
constexpr int kPruneEveryFrames = 120;
}  // namespace

std::filesystem::path GlesRenderer::DefaultFont() {
    std::error_code error;
    // The error_code overload reports failure as false instead of throwing, so an unreadable path
    // also leads to the fallback.
    if (std::filesystem::exists(kDisplayFont, error)) return kDisplayFont;
    Log::Warning("renderer: the display font {} is missing; install fonts-comfortaa (scripts/install-deps.sh). "
                 "Text uses {} until then",
                 kDisplayFont, kFallbackFont);
    return kFallbackFont;
}

GlesRenderer::GlesRenderer(const std::filesystem::path& font)
    : textures_(std::make_unique<detail::SpriteTextures>()),
      world_(std::make_unique<detail::WorldPass>(*textures_)),
      ui_(std::make_unique<detail::UIPass>(*textures_)) {
    gInstance = this;
    cameras_.reserve(8);
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    // A surface side has to fit both viewport limits and the renderbuffer limit, so the smallest
    // of them counts.
    maxSurfaceSide_ = std::min({viewport[0], viewport[1], renderbuffer});
    // Both results are taken before they are combined, so a failed world pass does not keep the UI
    // pass from being initialised.
    const bool worldOk = world_->Init();
    const bool uiOk = ui_->Init(font, kFallbackFont);
    ready_ = worldOk && uiOk;
    if (!ready_) {
        Log::Error("renderer: the GL ES 3.0 programs did not build; nothing will be drawn");
        return;
    }
    if (Engine::Exists()) Engine::Current().SetRenderingEnabled(true);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("renderer: {} on {}", version ? version : "?", device ? device : "?");
}

GlesRenderer::~GlesRenderer() {
    if (gInstance == this) gInstance = nullptr;
}

GlesRenderer* GlesRenderer::Instance() { return gInstance; }

bool GlesRenderer::hasFont() const { return ui_->hasFont(); }

int GlesRenderer::spriteTextureUploads() const { return textures_->uploads(); }

void GlesRenderer::SetSurfaceSize(int width, int height) {
    // At least 1 because DrawCamera divides by the height for the aspect ratio.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void GlesRenderer::SetTarget(GlesFramebuffer* target) {
    // The target is not owned and is used again on each frame, so it must outlive its use here or
    // be replaced first. Passing null keeps the last size until SetSurfaceSize is called.
    target_ = target;
    if (target) SetSurfaceSize(target->width(), target->height());
}

void GlesRenderer::OnContextLost() {
    if (lost_) return;
    lost_ = true;
    textures_->Forget();
    world_->Forget();
    ui_->Forget();
    if (target_) target_->Forget();
    Log::Info("renderer: the GL context was lost; drawing stops until it is back");
}

void GlesRenderer::OnContextRestored() {
    if (!lost_) return;  // NOTE: building again over live names would leak every object
    lost_ = false;
    if (target_) target_->Restore();
    // The upload count is a running total, so the difference is what this restore sent.
    const int uploadsBefore = textures_->uploads();
    textures_->Restore();
    const bool worldOk = world_->Restore();
    const bool uiOk = ui_->Restore();
    ready_ = worldOk && uiOk;
    if (!ready_) {
        Log::Error("renderer: the GL ES 3.0 programs did not build again in the new context; nothing will be drawn");
        return;
    }
    Log::Info("renderer: the GL context is back; {} sprite pictures sent again", textures_->uploads() - uploadsBefore);
}

void GlesRenderer::BindTarget() const { glBindFramebuffer(GL_FRAMEBUFFER, target_ ? target_->handle() : 0); }

// Clear flags other than SolidColor and DepthOnly leave colour and depth as the previous camera
// left them.
int GlesRenderer::DrawCamera(const Camera& camera) {
    if (camera.clearFlags() == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        // glClear obeys the depth mask; with depth writes switched off by earlier drawing, the old
        // depth would stay.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags() == CameraClearFlags::DepthOnly) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    return world_->Draw(camera, static_cast<float>(width_) / static_cast<float>(height_));
}

void GlesRenderer::OnRender() {
    if (!ready_ || lost_) {
        drawCalls_ = 0;
        return;
    }
    BindTarget();
    glViewport(0, 0, width_, height_);
    drawCalls_ = 0;
    cameras_.clear();
    if (const RenderWorld* world = RenderWorld::Instance()) {
        cameras_.insert(cameras_.end(), world->cameras().begin(), world->cameras().end());
    }
    // Lowest depth first, ties in the order they became live. NOTE: an insertion sort, because
    // std::stable_sort takes a heap buffer every frame.
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        // The strict comparison stops at equal depths, which is what keeps ties in order.
        for (std::size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    }
    // With no camera, or a first one that does not fill the background, the last frame's pixels
    // would show through, so the surface starts out black.
    if (cameras_.empty() || cameras_.front()->clearFlags() != CameraClearFlags::SolidColor) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* camera : cameras_) drawCalls_ += DrawCamera(*camera);

    // The UI is laid out in the UISystem's own screen size when there is one; surface pixels are
    // the stand-by.
    Vector2 screen(static_cast<float>(width_), static_cast<float>(height_));
    if (const UISystem* ui = UISystem::Instance()) screen = ui->screenSize();
    drawCalls_ += ui_->Draw(screen);

    if (++frames_ % kPruneEveryFrames == 0) world_->meshes().Prune();
}

void GlesRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    const auto row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    BindTarget();
    // Rows must be tightly packed to match `row`. An alignment of 8 set elsewhere would pad a
    // 3-pixel row from 12 to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height_; ++y) {
        // GL returns the bottom row first: with height 3, output row 0 comes from row 2.
        const auto from = static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row, bottomUp.data() + from, row);
    }
}

}  // namespace engine
