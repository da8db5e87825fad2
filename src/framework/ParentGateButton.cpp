/*
 * Dresses one grid cell and reports its clicks. The gate calls the setters each time it asks a
 * question; a click sends back the sibling index recorded at first activation, which the gate
 * compares with the number of the right button. The index and the gate reference are both taken in
 * OnFirstActive, before any click can use them.
 */
#include "framework/ParentGateButton.h"

#include "framework/ParentGateScreen.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace Vellicor {

namespace {
constexpr std::size_t kShapeLayer = 0;
constexpr std::size_t kMaskLayer = 1;
constexpr std::size_t kColorLayer = 2;
}  // namespace

// Gives null for an index past the configured list as well as for an empty reference, so the
// setters skip a missing layer. With two entries, the shape and mask still change and the colour
// is dropped.
engine::Image* ParentGateButton::Layer(std::size_t layer) const {
    return layer < _shapeImages.size() ? _shapeImages[layer].Get() : nullptr;
}

void ParentGateButton::SetShapeImage(const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* shape = Layer(kShapeLayer)) shape->SetSprite(sprite);
    if (engine::Image* colored = Layer(kColorLayer)) colored->SetSprite(sprite);
}

void ParentGateButton::SetShapeMask(const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* mask = Layer(kMaskLayer)) mask->SetSprite(sprite);
}

void ParentGateButton::SetShapeColor(const engine::Color& color) {
    if (engine::Image* colored = Layer(kColorLayer)) colored->SetColor(color);
}

void ParentGateButton::OnFirstActive() {
    // Read once, so moving the button among its siblings afterwards does not change the index it
    // reports.
    _index = transform().GetSiblingIndex();
    _parent = gameObject().GetComponentInParent<ParentGateScreen>();
    if (_shapeImages.size() != 3) {
        engine::Log::Warning("ParentGateButton '{}' has {} entries in \"shapeImages\"; give it three image layers "
                             "(shape, mask, coloured shape)",
                             name(), _shapeImages.size());
    }
}

void ParentGateButton::OnClick() {
    VellicButton::OnClick();
    if (ParentGateScreen* gate = _parent.Get()) {
        gate->OnButtonPressed(_index);
    } else {
        engine::Log::Warning("ParentGateButton '{}' is not under a ParentGateScreen; put it in the gate's grid", name());
    }
}

void ParentGateButton::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<ParentGateButton, VellicButton>()
        .Field("shapeImages", &ParentGateButton::_shapeImages)
        .Method("OnClick", &ParentGateButton::OnClick);
}

}  // namespace Vellicor
