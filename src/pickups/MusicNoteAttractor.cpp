/*
 * Keeps a list of tagged particle systems and moves their particles toward the player in each
 * physics step. Start only subscribes; the list grows in CollectSystems, which runs on each
 * SegmentAdded event, and shrinks in FixedUpdate, which drops systems that no longer exist.
 * Attract copies one system's particles into the shared buffer, shifts those in reach and writes
 * them back, so the buffer holds nothing worth keeping between calls.
 */
#include "pickups/MusicNoteAttractor.h"

#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeRegistry.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/ParticleSystem.h"
#include "runner/InGameCharacter.h"

#include <algorithm>

void MusicNoteAttractor::Start() {
    if (!Debug) {
        if (InGameCharacter* runner = engine::GameObject::FindObjectOfType<InGameCharacter>()) {
            player = &runner->transform();
        }
    }
    EventManager::StartListening(Events::SegmentAdded, EventHandler::Bind(this, &MusicNoteAttractor::CollectSystems));
    _listening = true;
}

// Start may never have run, so the flag tells whether there is a subscription to end. The handler
// is bound to the same object and method as in Start, to name the same listener.
void MusicNoteAttractor::OnDestroy() {
    if (_listening) {
        EventManager::StopListening(Events::SegmentAdded, EventHandler::Bind(this, &MusicNoteAttractor::CollectSystems));
    }
}

void MusicNoteAttractor::CollectSystems() {
    // The particle manager already lists every enabled system: no walk over the scene.
    const engine::ParticleManager* particles = engine::ParticleManager::Instance();
    if (particles == nullptr) return;
    for (engine::ParticleSystem* system : particles->systems()) {
        if (system == nullptr || !system->gameObject().CompareTag(kSystemTag)) continue;
        // The event comes again for each new segment while older systems are still listed; a
        // second entry would pull the same notes twice per step.
        const bool held = std::any_of(systems.begin(), systems.end(), [system](const auto& s) { return s.Get() == system; });
        if (!held) systems.emplace_back(system);
    }
}

void MusicNoteAttractor::FixedUpdate() {
    if (!Debug) {
        if (const GameManager* game = GameManager::Instance(); game && game->currentGameStatus == GameStatus::endgame) {
            // The component switches itself off at the end of the run, leaving the list as it is.
            SetEnabled(false);
            return;
        }
    }
    const engine::Transform* target = player.Get();
    if (!target) return;
    const engine::Vector3 targetPosition = target->position();
    // NOTE: erase while walking: a destroyed system (its segment is gone) leaves the list.
    for (auto it = systems.begin(); it != systems.end();) {
        engine::ParticleSystem* system = it->Get();
        if (!system) {
            it = systems.erase(it);
            continue;
        }
        Attract(*system, targetPosition);
        ++it;
    }
}

void MusicNoteAttractor::Attract(engine::ParticleSystem& system, const engine::Vector3& target) {
    if (system.particleCount() > kBufferSize) {
        engine::Log::Warning("Number of particles exceed 20. They have been truncated.");
    }
    // Only the first count entries are fresh; the rest of the buffer may still hold notes of the
    // system handled before.
    const int count = system.GetParticles(_buffer.data(), kBufferSize);
    const auto inReach = [&](const engine::Particle& note) {
        const float r = glm::length(note.position - target);
        return !(r <= kMinDistance || r >= Distance);
    };
    // Most systems hold no note in reach: nothing to move, and writing back all of them changes nothing.
    const bool whole = count == system.particleCount();
    // A truncated read never returns early here, so it is written back even when no note is in
    // reach.
    if (whole && std::none_of(_buffer.begin(), _buffer.begin() + count, inReach)) return;
    const engine::Vector3 localTarget = system.transform().InverseTransformPoint(target);
    const float pull = speed * G;
    for (int i = 0; i < count; ++i) {
        engine::Particle& note = _buffer[static_cast<size_t>(i)];
        if (!inReach(note)) continue;
        const engine::Vector3 d = localTarget - note.position;
        const float length = glm::length(d);
        // A note exactly on the target has no direction, and the division below would give NaN.
        if (length == 0.0f) continue;
        // The unit direction times pull over distance squared. With speed 3e10, pull is about 2,
        // so at distance 2 the step is about 0.5 units; a MaxSpeed of 0.1 then shortens it to 0.1
        // in the same direction. Close to the target the law grows without bound, and only that
        // cap holds it.
        engine::Vector3 step = d / length * (pull / (length * length));
        const float stepLength = glm::length(step);
        if (stepLength > MaxSpeed) step = step / stepLength * MaxSpeed;
        note.position += step;
    }
    system.SetParticles(_buffer.data(), count);
}

void MusicNoteAttractor::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<MusicNoteAttractor>()
        .Field("player", &MusicNoteAttractor::player)
        .Field("Distance", &MusicNoteAttractor::Distance)
        .Field("speed", &MusicNoteAttractor::speed)
        .Field("MaxSpeed", &MusicNoteAttractor::MaxSpeed)
        .Field("Debug", &MusicNoteAttractor::Debug)
        .Method("CollectSystems", &MusicNoteAttractor::CollectSystems);
}
