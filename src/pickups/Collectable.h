#pragma once
// Collectable: base of every pickup — collected at most once until it is reused, runs its
// configured reactions and sound, and carries the pull state the magnets and the track read.

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/EventList.h"

#include <memory>
#include <vector>

class InGameCharacter;

class Collectable : public engine::Component {
    LANES_COMPONENT(Collectable)
public:
    // Runs OnCollect, then the kind's Collected, then one collect sound; ignored once collected.
    void Collect(InGameCharacter& character);

    bool IsCollected() const { return _isCollected; }
    // Collected, or not pulled by a magnet during the last second of game time.
    virtual bool ReadyForRelease() const;
    // Makes the pickup collectable again and clears its pull state; kinds also hand it to a pool.
    virtual void ReturnToPool();

    // Magnet pull, in units per physics step.
    const engine::Vector3& Velocity() const { return _velocity; }
    void SetVelocity(const engine::Vector3& value) { _velocity = value; }
    // Game time of the last magnet pull; 0 when never pulled.
    float LastPullTime() const { return _lastPullTime; }
    void SetLastPullTime(float value) { _lastPullTime = value; }

    static void RegisterType();

    // Configuration.
    engine::EventList OnCollect;
    std::vector<std::shared_ptr<engine::AudioClip>> _collectSound;

protected:
    virtual void Collected(InGameCharacter& /*character*/) {}
    // The base reset alone, for kinds that replace ReturnToPool.
    void ResetCollectable();

private:
    bool _isCollected = false;
    engine::Vector3 _velocity{0.0f, 0.0f, 0.0f};
    float _lastPullTime = 0.0f;
};
