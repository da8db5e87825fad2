#pragma once
// MusicNoteAttractor: pulls the note particles of every "MusicNoteSystem" toward the runner with
// an inverse-square law, moving the particles directly in the physics step.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/particles/Particle.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

class MusicNoteAttractor : public engine::Component {
    LANES_COMPONENT(MusicNoteAttractor)
public:
    static constexpr float G = 6.67408e-11f;
    static constexpr int kBufferSize = 20;
    static constexpr float kMinDistance = 0.1f;
    static constexpr std::string_view kSystemTag = "MusicNoteSystem";

    // Adds every note system in the scene not yet attracted.
    void CollectSystems();
    const std::vector<engine::Ref<engine::ParticleSystem>>& Systems() const { return systems; }

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void RegisterType();

    // Configuration. `player` is found at start unless Debug, which also keeps the pull going
    // after the run has ended.
    engine::Ref<engine::Transform> player;
    float Distance = 0.0f;
    float speed = 0.0f;
    // Units per physics step.
    float MaxSpeed = 0.0f;
    bool Debug = false;

private:
    void Attract(engine::ParticleSystem& system, const engine::Vector3& target);

    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    std::array<engine::Particle, kBufferSize> _buffer{};
    bool _listening = false;
};
