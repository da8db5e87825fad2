#pragma once
// AnimatorBindings: one animator's controller resolved against its hierarchy — the properties
// its clips drive (with the values they had when bound) and the components its events call.
// Built once when the controller is bound; a step then only samples and writes.

#include <string>
#include <vector>

#include "platform/animation/AnimatedColor.h"
#include "platform/animation/AnimatedProperties.h"
#include "platform/animation/AnimatorController.h"
#include "platform/object/Ref.h"
#include "platform/object/TypeInfo.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

class AnimatorBindings {
public:
    // Problems (a missing child, a property or method no component has) are reported once per
    // controller; what cannot be bound is left out.
    void Build(const AnimatorController& controller, GameObject& root);
    void Clear();
    bool built() const { return built_; }
    // Writes back the values captured by Build (a rebind returns to the authored pose).
    void RestoreDefaults();

    // One evaluation: Begin, Sample the current state into side 0 and a cross-fade's destination
    // into side 1, then Apply with the destination's weight. When nothing is drawn (`drawn` false)
    // the values only drawing reads are left as they are.
    void Begin(bool defaultsA, bool defaultsB);
    void Sample(int state, float clipTime, int side, bool drawn);
    void Apply(float weightB, bool drawn);
    // True when every value the clips write is one only drawing reads: the pose of parts that
    // carry renderers and nothing else. Such an animator has nothing to write while nothing draws.
    bool onlyDrawn() const { return onlyDrawn_; }

    // The events of a state's clip, as the clip orders them.
    int EventCount(int state) const;
    float EventTime(int state, int index) const;
    void FireEvent(int state, int index) const;

private:
    enum class Kind { Position, Rotation, Scale, Active, Color, Float };
    struct Channel {
        float defaultValue = 0.0f;
        float last = 0.0f;
        float a = 0.0f;
        float b = 0.0f;
        bool bound = false;
        bool drawOnly = false;  // its target's
    };
    struct Target {
        Kind kind = Kind::Position;
        Ref<Component> component;  // the Transform for transform values and the active flag
        AnimatedColor* color = nullptr;
        AnimatedProperties* properties = nullptr;
        std::string property;  // Float
        std::string clip;      // for messages
        int firstChannel = 0;
        int channelCount = 1;
        bool failed = false;
        bool drawOnly = false;  // a pose or colour of parts only drawing reads
    };
    struct BoundCurve {
        const AnimationCurve* curve = nullptr;
        int channel = 0;
    };
    struct Receiver {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        EventArg arg;
    };
    struct BoundEvent {
        float time = 0.0f;
        int first = 0;
        int count = 0;
    };
    struct Slot {
        const AnimationClip* clip = nullptr;
        std::vector<BoundCurve> curves;
        std::vector<BoundEvent> events;
    };

    int SlotFor(const AnimationClip& clip, GameObject& root, std::vector<std::pair<std::string, int>>& keys);
    int TargetFor(const ClipCurve& curve, const AnimationClip& clip, GameObject& root,
                  std::vector<std::pair<std::string, int>>& keys);
    bool ResolveTarget(const ClipCurve& curve, const AnimationClip& clip, GameObject& go, Target& target,
                       float* defaults);
    void BindEvent(const AnimationEvent& event, const AnimationClip& clip, GameObject& root, Slot& slot);
    static bool OnlyDrawingReads(GameObject& go);
    float Mix(const Channel& c, float weightB, bool step) const;
    void Write(Target& target, float weightB);

    const AnimatorController* controller_ = nullptr;
    std::vector<Channel> channels_;
    std::vector<Target> targets_;
    std::vector<Slot> slots_;
    std::vector<int> stateSlot_;  // per state: its clip's slot, or -1
    std::vector<Receiver> receivers_;
    bool built_ = false;
    bool onlyDrawn_ = false;
};

}  // namespace engine::detail
