#pragma once
// Shared fixture of the animation tests: an engine with the animation system, probe components
// that events call and that clips colour and fill, and a hook that records what it sees.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"

namespace animtest {

using namespace engine;

// Counts event calls by argument; may switch the animator off like the camera rig does.
class EventProbe : public Component {
    LANES_COMPONENT(EventProbe)
public:
    std::map<int, int> hits;
    std::vector<std::string> words;
    int pings = 0;
    void Hit(int id) { ++hits[id]; }
    void Ping() { ++pings; }
    void Say(const std::string& word) { words.push_back(word); }
    void DisableAnimator() { GetComponent<Animator>()->SetEnabled(false); }
};

class OtherProbe : public Component {
    LANES_COMPONENT(OtherProbe)
public:
    int pings = 0;
    void Ping() { ++pings; }
};

class Tint : public Component, public AnimatedColor {
    LANES_COMPONENT(Tint)
public:
    bool ReceivesUpdates() const override { return false; }
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

// Takes "fill"; answers its value so the animator can restore it.
class Gauge : public Component, public AnimatedProperties {
    LANES_COMPONENT(Gauge)
public:
    bool ReceivesUpdates() const override { return false; }
    float fill = 0.25f;
    bool SetAnimatedFloat(std::string_view property, float v) override {
        if (property != "fill") return false;
        fill = v;
        return true;
    }
    bool GetAnimatedFloat(std::string_view property, float& v) const override {
        if (property != "fill") return false;
        v = fill;
        return true;
    }
};

inline std::vector<std::string>* g_hookLog = nullptr;

// Writes "enter:State:0.00", "update:State:0.50", "exit:State:1.00".
class RecordingHook : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { Note("enter", s); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override { Note("update", s); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override { Note("exit", s); }

private:
    static void Note(const char* what, const AnimatorStateInfo& s) {
        if (g_hookLog) g_hookLog->push_back(fmt::format("{}:{}:{:.2f}", what, s.name, s.normalizedTime));
    }
};

// Deactivates the animated object once its state has played through, as one-shot objects do.
class DeactivateAtEnd : public StateMachineBehaviour {
public:
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& s) override {
        if (s.normalizedTime >= 1.0f) animator.gameObject().SetActive(false);
    }
};

// Jumps to state "B" from its update, as a hook that ends a state early would.
class JumpToB : public StateMachineBehaviour {
public:
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo&) override { animator.Play("B"); }
};

inline void RegisterProbes() {
    RegisterAnimationTypes();
    TypeRegistry::Instance()
        .Register<EventProbe>()
        .Method("Hit", &EventProbe::Hit)
        .Method("Ping", &EventProbe::Ping)
        .Method("Say", &EventProbe::Say)
        .Method("DisableAnimator", &EventProbe::DisableAnimator);
    TypeRegistry::Instance().Register<OtherProbe>().Method("Ping", &OtherProbe::Ping);
    TypeRegistry::Instance().Register<Tint>();
    TypeRegistry::Instance().Register<Gauge>();
    StateBehaviourRegistry::Register<RecordingHook>("RecordingHook");
    StateBehaviourRegistry::Register<DeactivateAtEnd>("DeactivateAtEnd");
    StateBehaviourRegistry::Register<JumpToB>("JumpToB");
}

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : system(engine.AddSystem<AnimationSystem>(SystemOrder::Animation)) {
        RegisterProbes();
        g_hookLog = &hookLog;
    }
    ~AnimationTest() override { g_hookLog = nullptr; }

    static std::shared_ptr<AnimatorController> Controller(std::string_view json, std::string_view name = "test") {
        auto c = AnimatorController::FromText(json, name);
        EXPECT_TRUE(c) << json;
        return c;
    }

    // "Rig" with a child "Lid", an EventProbe and an Animator playing `controller`.
    Animator* Rig(std::shared_ptr<AnimatorController> controller) {
        rig = GameObject::Create("Rig");
        lid = GameObject::Create("Lid", &rig->transform());
        probe = rig->AddComponent<EventProbe>();
        Animator* a = rig->AddComponent<Animator>();
        a->controller = std::move(controller);
        return a;
    }

    std::string StateOf(const Animator& a) const { return std::string(a.GetCurrentStateInfo().name); }
    void Frames(int n, float dt = 0.25f) { engine.StepFrames(n, dt); }
    float LidX() const { return lid->transform().localPosition().x; }

    Engine engine;
    AnimationSystem& system;
    GameObject* rig = nullptr;
    GameObject* lid = nullptr;
    EventProbe* probe = nullptr;
    std::vector<std::string> hookLog;
};

// A state whose clip moves Lid's x from `from` to `to` over `seconds`.
inline std::string MoveState(std::string_view name, float from, float to, float seconds = 1.0f, bool loop = false,
                             std::string_view extra = "") {
    return fmt::format(
        R"({{"name": "{}", {} "clip": {{"loop": {}, "curves": [{{"path": "Lid", "property": "localPosition.x",
        "keys": [[0, {}], [{}, {}]]}}]}}}})",
        name, extra, loop ? "true" : "false", from, seconds, to);
}

}  // namespace animtest
