/*
 * Supplies the sprite, frame rect and world size to draw with, and keeps the component listed in
 * the RenderWorld while it is enabled. Having no sprite is a valid state, in which both size
 * queries return zeros.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/RenderWorld.h"
#include "platform/resources/Resources.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view name) {
    // Assigned before the check, so a failed load also drops the previous sprite.
    sprite_ = Resources::Load<Sprite>(name);
    if (!sprite_) {
        Log::Warning("'{}': no sprite named '{}' (sprites/{}.json); the sprite renderer draws nothing", this->name(),
                     name, name);
    }
}

Vector4 SpriteRenderer::frameRect() const { return sprite_ ? sprite_->FrameRect(frame_) : Vector4{0, 0, 0, 0}; }

Vector2 SpriteRenderer::worldSize() const {
    // Uses the size of one frame, not the sheet: 200 pixels at 100 per unit make 2 units.
    return sprite_ ? sprite_->size() / sprite_->pixelsPerUnit() : Vector2{0, 0};
}

void SpriteRenderer::OnEnable() {
    if (auto* world = RenderWorld::Instance()) world->Add(this);
}

void SpriteRenderer::OnDisable() {
    if (auto* world = RenderWorld::Instance()) world->Remove(this);
}

void SpriteRenderer::Reflect() {
    TypeRegistry::Instance()
        .RegisterDerived<SpriteRenderer, Renderer>()
        .Field("sprite", &SpriteRenderer::sprite_)
        .Field("frame", &SpriteRenderer::frame_)
        .Field("billboard", &SpriteRenderer::billboard_);
}

}  // namespace engine
