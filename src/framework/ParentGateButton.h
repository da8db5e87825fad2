#pragma once
// ParentGateButton: one coloured shape of the parental gate's grid; a click answers the gate.

#include "framework/VellicButton.h"
#include "platform/core/Math.h"
#include "platform/object/Ref.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
}

namespace Vellicor {

class ParentGateScreen;

class ParentGateButton : public VellicButton {
    LANES_COMPONENT(ParentGateButton)
public:
    ParentGateButton() = default;

    // Configuration: layer 0 the shape, layer 1 its mask, layer 2 the coloured shape.
    std::vector<engine::Ref<engine::Image>> _shapeImages;

    // Write-only looks: the sprite of layers 0 and 2, the sprite of layer 1, the colour of layer 2.
    void SetShapeImage(const std::shared_ptr<engine::Sprite>& sprite);
    void SetShapeMask(const std::shared_ptr<engine::Sprite>& sprite);
    void SetShapeColor(const engine::Color& color);

    // The click sound, then the answer with this button's index.
    void OnClick() override;

    // Position among its siblings, taken when first active.
    int index() const { return _index; }
    ParentGateScreen* parentGate() const { return _parent.Get(); }

    static void RegisterType();

protected:
    void OnFirstActive() override;

private:
    engine::Image* Layer(std::size_t layer) const;

    int _index = 0;
    engine::Ref<ParentGateScreen> _parent;
};

}  // namespace Vellicor
