#pragma once
// RealtimeTweenScope: tweens made while one is alive run on real time, so end-of-run animations
// play while the game's time is stopped. The previous default comes back when it goes.

#include "platform/tween/Tweens.h"

namespace challenges_detail {

class RealtimeTweenScope {
public:
    RealtimeTweenScope() : previous_(engine::Tweens::DefaultTimeMode()) {
        engine::Tweens::SetDefaultTimeMode(engine::TimeMode::Realtime);
    }
    ~RealtimeTweenScope() { engine::Tweens::SetDefaultTimeMode(previous_); }
    RealtimeTweenScope(const RealtimeTweenScope&) = delete;
    RealtimeTweenScope& operator=(const RealtimeTweenScope&) = delete;

private:
    engine::TimeMode previous_;
};

}  // namespace challenges_detail
