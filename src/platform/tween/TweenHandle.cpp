/*
 * Turns a slot number and a generation back into a live tween on each call and forwards the
 * request to it. The calls go through Get, which asks the current manager to resolve the pair, so
 * no tween pointer is kept from one call to the next. When nothing resolves, commands do nothing
 * and queries answer false, zero or null.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace engine {

// A tween that is already dead gives generation 0, which Resolve rejects, so the handle is empty
// from the start even though it keeps the slot.
TweenHandle::TweenHandle(const Tween& tween)
    : slot_(tween.slot_), generation_(tween.alive_ ? tween.generation_ : 0) {}

TweenHandle::TweenHandle(const Tween* tween) {
    if (tween) *this = TweenHandle(*tween);
}

Tween* TweenHandle::Get() const {
    TweenManager* manager = TweenManager::Instance();
    if (!manager) return nullptr;
    Tween* tween = manager->Resolve(slot_, generation_);
    if (!tween) return nullptr;
    // KillSilently runs no kill callback. A nested tween is just reported as gone, because its
    // sequence releases it along with its other items.
    if (!tween->TargetsAlive()) {
        // Its target is gone: it dies now rather than at the next step.
        if (!tween->parent_) manager->KillSilently(*tween);
        return nullptr;
    }
    return tween;
}

Sequence* TweenHandle::GetSequence() const {
    Tween* tween = Get();
    return tween && tween->IsSequence() ? static_cast<Sequence*>(tween) : nullptr;
}

bool TweenHandle::IsPlaying() const {
    const Tween* tween = Get();
    return tween && tween->IsPlaying();
}

bool TweenHandle::IsComplete() const {
    const Tween* tween = Get();
    return tween && tween->IsComplete();
}

float TweenHandle::Elapsed() const {
    const Tween* tween = Get();
    return tween ? tween->Elapsed() : 0.0f;
}

void TweenHandle::Play() const {
    if (Tween* tween = Get()) tween->Play();
}

void TweenHandle::Pause() const {
    if (Tween* tween = Get()) tween->Pause();
}

void TweenHandle::PlayForward() const {
    if (Tween* tween = Get()) tween->PlayForward();
}

void TweenHandle::PlayBackwards() const {
    if (Tween* tween = Get()) tween->PlayBackwards();
}

void TweenHandle::Flip() const {
    if (Tween* tween = Get()) tween->Flip();
}

void TweenHandle::Restart() const {
    if (Tween* tween = Get()) tween->Restart();
}

void TweenHandle::Complete(bool withCallbacks) const {
    if (Tween* tween = Get()) tween->Complete(withCallbacks);
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* tween = Get()) tween->Kill(complete);
}

}  // namespace engine
