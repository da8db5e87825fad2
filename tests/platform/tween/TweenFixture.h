#pragma once
// TweenFixture: an engine with a tween manager, stepped by hand with exact frame deltas.

#include <gtest/gtest.h>

#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tweens.h"

namespace engine::testing {

// A component with a colour and named float parameters, as a renderer would expose them.
class Tinted : public Component, public ColorTarget, public FloatParameterTarget {
    LANES_COMPONENT(Tinted)
public:
    bool ReceivesUpdates() const override { return false; }
    Color GetTweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }
    float GetTweenFloat(std::string_view name) const override { return name == "_Fade" ? fade : 0.0f; }
    void SetTweenFloat(std::string_view name, float value) override {
        if (name == "_Fade") fade = value;
    }

    Color color = Color::White();
    float fade = 1.0f;
};

class TweenFixture : public ::testing::Test {
protected:
    // Quarter and eighth seconds are exact in binary, so positions land on item boundaries.
    void Frames(int count, float delta = 0.125f) { engine.StepFrames(count, delta); }
    Transform& MakeTransform(const char* name = "Object", Vector3 position = {0, 0, 0}) {
        Transform& t = GameObject::Create(name)->transform();
        t.SetPosition(position);
        return t;
    }

    Engine engine;
    TweenManager& manager = engine.AddSystem<TweenManager>(SystemOrder::Tweens);
};

}  // namespace engine::testing
