/*
 * Keeps flat lists of the live render components. They enter and leave through Add and Remove, and
 * the constructor sweeps in those that are already live. Renderers and shadows carry their list
 * index in renderSlot_, while lights and cameras are found by search and keep their order. The
 * lists hold plain pointers and own nothing, so a component must be removed before it is
 * destroyed.
 */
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
void AdoptLive(RenderWorld& world) {
    std::vector<T*> found;
    GameObject::FindObjectsOfType(found);
    for (T* c : found) {
        // A component that is not live now is left to add itself when it is enabled.
        if (c->isActiveAndEnabled()) world.Add(c);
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
    // Components outlive the service: a later one must take them in again.
    for (MeshRenderer* r : meshRenderers_) r->renderSlot_ = -1;
    for (SpriteRenderer* r : spriteRenderers_) r->renderSlot_ = -1;
    for (BlobShadow* s : blobShadows_) s->renderSlot_ = -1;
    // A newer world may have taken over the pointer, and must keep it when this one goes.
    if (g_instance == this) g_instance = nullptr;
}

RenderWorld* RenderWorld::Instance() { return g_instance; }

template <class T>
void RenderWorld::InsertSlotted(std::vector<T*>& list, T* item) {
    // A slot of 0 or more means already listed, so a second Add does nothing. A stale slot from a
    // destroyed world would make the component be skipped here, hence the reset in the destructor.
    if (item->renderSlot_ >= 0) return;
    item->renderSlot_ = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void RenderWorld::EraseSlotted(std::vector<T*>& list, T* item) {
    const int slot = item->renderSlot_;
    // The slot must lead back to this very item; otherwise the item is not in this list, and
    // nothing is touched.
    if (slot < 0 || static_cast<std::size_t>(slot) >= list.size() || list[static_cast<std::size_t>(slot)] != item) return;
    T* last = list.back();
    // Removing b from [a, b, c] moves c into slot 1 and leaves [a, c].
    list[static_cast<std::size_t>(slot)] = last;
    last->renderSlot_ = slot;
    list.pop_back();
    // Must follow the write to last->renderSlot_: when the item is itself the last one, that write
    // has just set its old slot again.
    item->renderSlot_ = -1;
}

template <class T>
void RenderWorld::Insert(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RenderWorld::Erase(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

void RenderWorld::Add(MeshRenderer* r) { InsertSlotted(meshRenderers_, r); }
void RenderWorld::Remove(MeshRenderer* r) { EraseSlotted(meshRenderers_, r); }
void RenderWorld::Add(SpriteRenderer* r) { InsertSlotted(spriteRenderers_, r); }
void RenderWorld::Remove(SpriteRenderer* r) { EraseSlotted(spriteRenderers_, r); }
void RenderWorld::Add(BlobShadow* s) { InsertSlotted(blobShadows_, s); }
void RenderWorld::Remove(BlobShadow* s) { EraseSlotted(blobShadows_, s); }
void RenderWorld::Add(Light* l) { Insert(lights_, l); }
void RenderWorld::Remove(Light* l) { Erase(lights_, l); }
void RenderWorld::Add(Camera* c) { Insert(cameras_, c); }
void RenderWorld::Remove(Camera* c) { Erase(cameras_, c); }

void RenderWorld::AdoptLiveComponents() {
    if (!World::Exists()) return;
    AdoptLive<MeshRenderer>(*this);
    AdoptLive<SpriteRenderer>(*this);
    AdoptLive<BlobShadow>(*this);
    AdoptLive<Light>(*this);
    AdoptLive<Camera>(*this);
}

}  // namespace engine
