#pragma once
// Renderer: base of the components that draw something (meshes, sprites) — its material, shadow
// flags and level-of-detail membership. The layer is the object's.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Material.h"

#include <memory>
#include <string_view>

namespace engine {

class Renderer : public Component {
    LANES_COMPONENT(Renderer)
public:
    bool ReceivesUpdates() const override { return false; }
    PlayRole playRole() const override { return PlayRole::Drawn; }

    // The shared material: an asset many renderers use, or the default of this kind of renderer.
    const std::shared_ptr<Material>& sharedMaterial() const;
    // Also drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of the shared material, made on first use; changing it changes
    // only this renderer (engines call this an instance material).
    Material& material();
    // True once this renderer no longer draws with the shared material as it stands: it has its own
    // copy, or a colour of its own.
    bool hasMaterialInstance() const { return instance_ != nullptr || tint_ != nullptr; }
    // What to draw with: the own copy, else the shared tint, else the shared material.
    const Material& drawMaterial() const;

    // Reads go to drawMaterial() and never copy; writes go to material().
    const Color& color() const { return drawMaterial().color(); }
    void SetColor(const Color& color);
    float GetFloat(std::string_view name) const { return drawMaterial().GetFloat(name); }
    void SetFloat(std::string_view name, float value);

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool on) { castShadows_ = on; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool on) { receiveShadows_ = on; }
    int layer() const;

    // The group this renderer is a level of, and which level; none and −1 when it is in no group.
    LODGroup* lodGroup() const { return lodGroup_.Get(); }
    int lodLevel() const { return lodGroup_ ? lodLevel_ : -1; }

    static void Reflect();

protected:
    Renderer() = default;
    virtual const std::shared_ptr<Material>& defaultMaterial() const { return Material::DefaultLit(); }

private:
    friend class LODGroup;
    friend class RenderWorld;

    std::shared_ptr<Material> shared_;
    std::unique_ptr<Material> instance_;
    // A first colour change shares a tinted copy with the renderers of the same material and
    // colour; any further change makes the renderer its own copy.
    std::shared_ptr<const Material> tint_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    Ref<LODGroup> lodGroup_;
    int lodLevel_ = -1;
    int renderSlot_ = -1;  // its place in the RenderWorld's list, -1 when not in it
};

}  // namespace engine
