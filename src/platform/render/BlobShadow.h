#pragma once
// BlobShadow: a cheap round shadow — a soft dark disc lying flat under its object, drawn at the
// object's world position raised by `groundOffset` (place the object at the feet).

#include "platform/object/Component.h"

namespace engine {

class BlobShadow final : public Component {
    LANES_COMPONENT(BlobShadow)
public:
    BlobShadow() = default;
    bool ReceivesUpdates() const override { return false; }

    // Diameter in world units.
    float size() const { return size_; }
    void SetSize(float size) { size_ = size; }
    float opacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    // Lift above the ground so that the disc does not flicker into it.
    float groundOffset() const { return groundOffset_; }
    void SetGroundOffset(float offset) { groundOffset_ = offset; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    float size_ = 1.0f;
    float opacity_ = 0.5f;
    float groundOffset_ = 0.02f;
};

}  // namespace engine
