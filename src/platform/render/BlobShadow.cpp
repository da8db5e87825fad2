#include "platform/render/BlobShadow.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace engine {

void BlobShadow::OnEnable() {
    if (auto* world = RenderWorld::Instance()) world->Add(this);
}

void BlobShadow::OnDisable() {
    if (auto* world = RenderWorld::Instance()) world->Remove(this);
}

void BlobShadow::Reflect() {
    TypeRegistry::Instance()
        .Register<BlobShadow>()
        .Field("size", &BlobShadow::size_)
        .Field("opacity", &BlobShadow::opacity_)
        .Field("groundOffset", &BlobShadow::groundOffset_);
}

}  // namespace engine
