#pragma once
// BlobShadow: a cheap shadow — a soft dark disc (or oval) lying flat under its object, drawn at the
// object's world position raised by `groundOffset` (place the object at the feet), or on the
// ground itself for what flies, smaller and fainter the higher the object is.

#include "platform/core/Math.h"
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
    // Extent along the object's forward axis; 0 keeps the disc round.
    float length() const { return length_; }
    void SetLength(float length) { length_ = length; }
    // On the ground (world y = 0) rather than at the object's height.
    bool onGround() const { return onGround_; }
    void SetOnGround(bool on) { onGround_ = on; }

    // The disc's size across and along, and its opacity, for an object `height` above the ground.
    Vector3 Footprint(float height) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    friend class RenderWorld;
    int renderSlot_ = -1;  // its place in the RenderWorld's list, -1 when not in it
    float size_ = 1.0f;
    float opacity_ = 0.5f;
    float groundOffset_ = 0.02f;
    float length_ = 0.0f;
    bool onGround_ = false;
};

}  // namespace engine
