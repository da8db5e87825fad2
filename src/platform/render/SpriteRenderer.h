#pragma once
// SpriteRenderer: draws a sprite (or one frame of a sprite sheet) as a flat picture in the world,
// optionally turned to face the camera.

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <string_view>

namespace engine {

class SpriteRenderer final : public Renderer {
    LANES_COMPONENT(SpriteRenderer)
public:
    SpriteRenderer() = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // By asset name; an unknown name logs a warning and leaves no sprite (nothing is drawn).
    void SetSprite(std::string_view name);

    // Which frame of a flipbook sprite is shown; wrapped into the sprite's frame count when drawn.
    int frame() const { return frame_; }
    void SetFrame(int frame) { frame_ = frame; }
    // The atlas rect of the current frame; zero without a sprite.
    Vector4 frameRect() const;

    // Drawn facing the camera whatever the object's rotation.
    bool billboard() const { return billboard_; }
    void SetBillboard(bool on) { billboard_ = on; }
    // Size in world units before the transform's scale: pixels ÷ pixels per unit.
    Vector2 worldSize() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

protected:
    const std::shared_ptr<Material>& defaultMaterial() const override { return Material::DefaultSprite(); }

private:
    std::shared_ptr<Sprite> sprite_;
    int frame_ = 0;
    bool billboard_ = false;
};

}  // namespace engine
