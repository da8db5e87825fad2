/*
 * Start builds one sequence of a shake and a pause that loops without end, and keeps its handle
 * because OnDestroy has to kill it: it would not finish by itself.
 */
#include "util/ShakeAnimation.h"

#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tweens.h"

void ShakeAnimation::Start() {
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence
        .Append(engine::Tweens::ShakeScale(transform(), kShakeDuration, kShakeStrength, kShakeVibrato,
                                           kShakeRandomness, true))
        .AppendInterval(kPause)
        .SetLoops(-1)
        .SetTarget(&transform());
    sequence_ = sequence;
}

void ShakeAnimation::OnDestroy() { sequence_.Kill(false); }

void ShakeAnimation::RegisterType() { engine::TypeRegistry::Instance().Register<ShakeAnimation>(); }
