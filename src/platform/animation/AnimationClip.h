#pragma once
// AnimationClip: keyframed curves on an object and its children, plus events that call methods by
// name at set times. Loaded from "animations/<name>.json".

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/object/TypeInfo.h"

namespace engine {

// What a curve drives. Vector and colour properties are split into one curve per channel.
enum class ClipProperty { LocalPosition, LocalRotation, LocalScale, Active, Color, Float };

struct ClipCurve {
    std::string path;       // child of the animated object: "" for itself, "Lid/Hinge"
    std::string component;  // Color/Float: type name of the component; "" takes the first that fits
    ClipProperty property = ClipProperty::Float;
    int channel = 0;        // x, y, z (rotation: Euler degrees) or r, g, b, a; 0 otherwise
    std::string floatName;  // Float: the name handed to AnimatedProperties
    AnimationCurve curve;
};

// Calls `method` on the components of the animated object (every one that has it, or only
// `component`). An object argument holds the path of the object as a string until it is bound.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    std::string component;
    EventArg arg;
};

class AnimationClip {
public:
    static constexpr std::string_view StaticTypeName() { return "AnimationClip"; }

    AnimationClip(std::string name, float length, bool loop);

    // Reads a clip; what is wrong is logged naming `assetName` and left out.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string_view assetName);
    static std::shared_ptr<AnimationClip> FromText(std::string_view text, std::string_view assetName);
    // The Resources loader: "animations/<name>.json"; nullptr (logged) when absent or unreadable.
    static std::shared_ptr<AnimationClip> Load(std::string_view name);

    const std::string& name() const { return name_; }
    // Seconds; an explicit length, else the last key or event time. A clip without length plays
    // as one second long so that normalized time still advances.
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<ClipCurve>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // by time

    void SetLength(float seconds) { length_ = seconds; }
    void SetLoop(bool loop) { loop_ = loop; }
    void AddCurve(ClipCurve curve);
    void AddEvent(AnimationEvent event);

private:
    std::string name_;
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
