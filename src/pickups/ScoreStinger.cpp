/*
 * Runs one points popup from enabling to removal, and writes its text. Awake finds the TextProxy
 * that the other methods use, OnEnable starts a tween sequence on the object's transform and text
 * layers, and SetValue fills in the text. Nothing here runs per frame: the sequence carries the
 * timing, and its callback takes the object away. Since the sequence is built in OnEnable rather
 * than Awake, a pooled copy plays again on its next use.
 */
#include "pickups/ScoreStinger.h"

#include "framework/TextProxy.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"
#include "util/Destroyable.h"

namespace {
constexpr float kRiseSeconds = 0.45f;
constexpr float kPopSeconds = 0.4f;
constexpr float kHoldSeconds = 0.15f;
constexpr float kShrinkSeconds = 0.25f;
constexpr float kLeanDegrees = 15.0f;
// "+2,147,483,647" and a locale's wider separators fit.
constexpr std::size_t kTextCapacity = 32;
// A pooled stinger (one with a Destroyable that knows its template) rests; any other is destroyed.
void RemoveStinger(engine::GameObject& stinger) {
    if (Destroyable* pooled = stinger.GetComponent<Destroyable>()) {
        pooled->DestroyObject();
        return;
    }
    engine::Object::Destroy(&stinger);
}

}  // namespace

ScoreStinger::ScoreStinger() { _text.reserve(kTextCapacity); }

void ScoreStinger::Awake() {
    _proxy = gameObject().GetComponent<Vellicor::TextProxy>();
    // NOTE: a copy the effect pool built ahead had its layers gathered then; a fresh one gathers here.
    if (const Vellicor::TextProxy* proxy = _proxy.Get()) proxy->texts();
}

void ScoreStinger::OnEnable() {
    engine::Transform& t = transform();
    // The scale must be 1 before the tweens are built: the pop runs from 0 up to the scale found
    // here, and an earlier run ended at 0.
    t.SetLocalScale(engine::Vector3(1.0f));
    t.SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, kLeanDegrees));

    engine::Sequence& s = engine::Tweens::Sequence();
    s.Append(engine::Tweens::MoveBy(t, engine::Vector3(0.0f, 1.0f, 0.0f), kRiseSeconds))
        .Join(engine::Tweens::Scale(t, 0.0f, kPopSeconds).From().SetEase(engine::Ease::OutBack));
    // The hold starts after the 0.45 s rise, so the shrink runs from 0.6 s to 0.85 s.
    s.AppendInterval(kHoldSeconds).Append(engine::Tweens::Scale(t, 0.0f, kShrinkSeconds).SetEase(engine::Ease::InBack));
    if (const Vellicor::TextProxy* proxy = _proxy.Get()) {
        for (const auto& layer : proxy->texts()) {
            engine::TextLabel* label = layer.Get();
            if (!label) continue;
            label->SetAlpha(1.0f);
            // Joined to the shrink, so each layer fades over the same 0.25 s.
            s.Join(engine::Tweens::To<float>([label] { return label->alpha(); },
                                             [label](float a) { label->SetAlpha(a); }, 0.0f, kShrinkSeconds)
                       .SetTarget(label));
        }
    }
    engine::GameObject* self = &gameObject();
    // 0.45 + 0.15 + 0.25 gives kLifetime, 0.85 s; change a duration and this constant together, or
    // removal no longer meets the end of the shrink.
    s.InsertCallback(kLifetime, [self] { RemoveStinger(*self); }).SetTarget(self);
}

void ScoreStinger::SetValue(int32_t value) {
    Vellicor::TextProxy* proxy = _proxy.Get();
    if (!proxy) {
        engine::Log::Warning("ScoreStinger on '{}' has no TextProxy; add one to the stinger template to show "
                             "the points",
                             name());
        return;
    }
    // With comma grouping, 1500 becomes "+1,500".
    engine::FormatInto(_text, "+{0:n0}", value);
    proxy->SetText(_text);
}

void ScoreStinger::RegisterType() {
    engine::TypeRegistry::Instance().Register<ScoreStinger>().Method("SetValue", &ScoreStinger::SetValue);
}
