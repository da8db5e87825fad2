#include "platform/render/BlobShadow.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>

namespace engine {

namespace {
// Height at which a grounded shadow has shrunk and faded as far as it goes.
constexpr float kFadeHeight = 14.0f;
}  // namespace

void BlobShadow::OnEnable() {
    if (auto* world = RenderWorld::Instance()) world->Add(this);
}

void BlobShadow::OnDisable() {
    if (auto* world = RenderWorld::Instance()) world->Remove(this);
}

Vector3 BlobShadow::Footprint(float height) const {
    const float along = length_ > 0.0f ? length_ : size_;
    if (!onGround_) return {size_, along, opacity_};
    // Far up, the shadow is a smaller, fainter smudge; below the ground it is as at the ground.
    const float up = std::max(height, 0.0f);
    const float shrink = std::max(1.0f - up / kFadeHeight, 0.45f);
    const float fade = std::max(1.0f - up / kFadeHeight, 0.3f);
    return {size_ * shrink, along * shrink, opacity_ * fade};
}

void BlobShadow::Reflect() {
    TypeRegistry::Instance()
        .Register<BlobShadow>()
        .Field("size", &BlobShadow::size_)
        .Field("opacity", &BlobShadow::opacity_)
        .Field("groundOffset", &BlobShadow::groundOffset_)
        .Field("length", &BlobShadow::length_)
        .Field("onGround", &BlobShadow::onGround_);
}

}  // namespace engine
