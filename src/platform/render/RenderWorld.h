#pragma once
// RenderWorld: the service that knows every live (active and enabled) renderer, light and camera,
// so that a renderer walks plain lists each frame instead of the scene graph.

#include "platform/object/EngineSystem.h"

#include <vector>

namespace engine {

class BlobShadow;
class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;

class RenderWorld final : public EngineSystem {
public:
    // Adopts the components that are already live, and starts the render state (fog, ambient
    // light, global shader parameters, quality level) from its defaults: one state per engine.
    RenderWorld();
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // None until the app (or a test) adds the service: engine.AddSystem<RenderWorld>(SystemOrder::Render).
    static RenderWorld* Instance();

    // Renderers and shadows in no set order (a removal moves the last one into the gap); lights
    // and cameras in the order they became live.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return spriteRenderers_; }
    const std::vector<BlobShadow*>& blobShadows() const { return blobShadows_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Called by the components as they become live and stop being live.
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(SpriteRenderer* r);
    void Remove(SpriteRenderer* r);
    void Add(BlobShadow* s);
    void Remove(BlobShadow* s);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(Camera* c);
    void Remove(Camera* c);

private:
    // NOTE: constant time through the slot each item keeps (renderers, shadows: many, often in and
    // out with the pools); the ordered forms for the few lights and cameras.
    template <class T>
    static void InsertSlotted(std::vector<T*>& list, T* item);
    template <class T>
    static void EraseSlotted(std::vector<T*>& list, T* item);
    template <class T>
    static void Insert(std::vector<T*>& list, T* item);
    template <class T>
    static void Erase(std::vector<T*>& list, T* item);
    void AdoptLiveComponents();

    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<BlobShadow*> blobShadows_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
