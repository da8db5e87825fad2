#include "platform/render/RenderWorld.h"

#include "platform/object/World.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

namespace {
RenderWorld* g_instance = nullptr;

template <class T>
void AdoptLive(std::vector<T*>& list) {
    std::vector<T*> found;
    GameObject::FindObjectsOfType(found);
    for (T* c : found) {
        if (c->isActiveAndEnabled()) list.push_back(c);
    }
}
}  // namespace

RenderWorld::RenderWorld() {
    g_instance = this;
    // Reserved so that pooled objects going in and out of play do not grow the lists.
    meshRenderers_.reserve(2048);
    spriteRenderers_.reserve(512);
    blobShadows_.reserve(256);
    lights_.reserve(64);
    cameras_.reserve(8);
    ResetRenderState();
    AdoptLiveComponents();
}

RenderWorld::~RenderWorld() {
    if (g_instance == this) g_instance = nullptr;
}

RenderWorld* RenderWorld::Instance() { return g_instance; }

template <class T>
void RenderWorld::Insert(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RenderWorld::Erase(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

void RenderWorld::Add(MeshRenderer* r) { Insert(meshRenderers_, r); }
void RenderWorld::Remove(MeshRenderer* r) { Erase(meshRenderers_, r); }
void RenderWorld::Add(SpriteRenderer* r) { Insert(spriteRenderers_, r); }
void RenderWorld::Remove(SpriteRenderer* r) { Erase(spriteRenderers_, r); }
void RenderWorld::Add(BlobShadow* s) { Insert(blobShadows_, s); }
void RenderWorld::Remove(BlobShadow* s) { Erase(blobShadows_, s); }
void RenderWorld::Add(Light* l) { Insert(lights_, l); }
void RenderWorld::Remove(Light* l) { Erase(lights_, l); }
void RenderWorld::Add(Camera* c) { Insert(cameras_, c); }
void RenderWorld::Remove(Camera* c) { Erase(cameras_, c); }

void RenderWorld::AdoptLiveComponents() {
    if (!World::Exists()) return;
    AdoptLive(meshRenderers_);
    AdoptLive(spriteRenderers_);
    AdoptLive(blobShadows_);
    AdoptLive(lights_);
    AdoptLive(cameras_);
}

}  // namespace engine
