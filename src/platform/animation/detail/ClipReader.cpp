/*
 * Turns a clip's JSON into curves and events on an AnimationClip. ReadClip drives it: ReadList
 * hands each entry of "curves" to ReadCurve and each of "events" to ReadEvent, and logs the error
 * text they return, where empty means success. A bad entry is therefore left out on its own and
 * the rest still load. For a curve, ParseProperty first fixes how many channels its keys carry,
 * ReadKey then splits each key over them, and every channel ends as a ClipCurve of its own. The
 * clip's length comes last, because its fallback looks at the curves and events already added.
 */
#include "platform/animation/detail/ClipReader.h"

#include <algorithm>

#include "platform/animation/detail/JsonFields.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"

namespace engine::detail {

namespace {

using Json = nlohmann::json;

// The run of channels a property name covers: "localPosition" gives LocalPosition, 0, 3 and
// "localPosition.y" gives LocalPosition, 1, 1.
struct PropertyName {
    ClipProperty property = ClipProperty::Float;
    int firstChannel = 0;
    int channelCount = 1;
};

// Position of the letter in its set, or -1 when it is not in it: 'z' is 2, 'a' is 3 for a colour
// and -1 otherwise. Upper case does not match.
int ChannelIndex(char c, bool colour) {
    static constexpr std::string_view xyz = "xyz";
    static constexpr std::string_view rgba = "rgba";
    const std::string_view set = colour ? rgba : xyz;
    const size_t at = set.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// "localPosition", "localPosition.y", "color.a", "active"; any other name is a Float property.
PropertyName ParseProperty(std::string_view name) {
    struct Known {
        std::string_view name;
        ClipProperty property;
        int channels;
    };
    static constexpr Known known[] = {
        {"localPosition", ClipProperty::LocalPosition, 3},
        {"localRotation", ClipProperty::LocalRotation, 3},
        {"localEulerAngles", ClipProperty::LocalRotation, 3},
        {"localScale", ClipProperty::LocalScale, 3},
        {"color", ClipProperty::Color, 4},
        {"active", ClipProperty::Active, 1},
    };
    // Without a dot `dot` is npos, and substr(0, npos) is the whole name, so `head` is right in
    // both cases.
    const size_t dot = name.find('.');
    const std::string_view head = name.substr(0, dot);
    for (const Known& k : known) {
        if (k.name != head) continue;
        if (dot == std::string_view::npos) return {k.property, 0, k.channels};
        const std::string_view tail = name.substr(dot + 1);
        // A suffix counts when it is one letter and the property has several channels: "color.a"
        // gives channel 3, while "active.x" and "localScale.xy" give -1.
        const int channel =
            tail.size() == 1 && k.channels > 1 ? ChannelIndex(tail[0], k.property == ClipProperty::Color) : -1;
        if (channel >= 0 && channel < k.channels) return {k.property, channel, 1};
        break;  // "localPosition.w": falls through to a named float so the bind reports it
    }
    return {ClipProperty::Float, 0, 1};
}

// The value of one key as `count` channel values.
std::string ReadValues(const Json& v, const PropertyName& p, float* out) {
    // Has to come before the single-channel branch below, which would refuse true and false and
    // would store 0.3 as it is; here 0.3 becomes 0 and 0.5 becomes 1.
    if (p.property == ClipProperty::Active) {
        if (v.is_boolean()) {
            out[0] = v.get<bool>() ? 1.0f : 0.0f;
            return {};
        }
        if (v.is_number()) {
            out[0] = v.get<float>() >= 0.5f ? 1.0f : 0.0f;
            return {};
        }
        return "expected true or false, got " + Describe(v);
    }
    // Float properties and single picked channels end here. It stands before the colour branch
    // because "color.a" also has the Color property, and reading it as a whole colour would put
    // red into out[0].
    if (p.channelCount == 1) {
        if (!v.is_number()) return "expected a number, got " + Describe(v);
        out[0] = v.get<float>();
        return {};
    }
    if (v.is_number()) {  // one number for every channel: a uniform scale, a grey
        std::fill(out, out + p.channelCount, v.get<float>());
        return {};
    }
    if (p.property == ClipProperty::Color) {
        Color c;
        FieldContext ctx("clip");
        std::string error = FieldTraits<Color>::Read(v, ctx, c);
        if (!error.empty()) return error;
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
        return {};
    }
    // Colours have returned by now, so what is left has three channels, as the message says.
    if (!v.is_array() || static_cast<int>(v.size()) != p.channelCount) {
        return fmt::format("expected [x, y, z] or one number, got {}", Describe(v));
    }
    for (int i = 0; i < p.channelCount; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) return "expected numbers, got " + Describe(v);
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return {};
}

// One number serves every channel; a list must match the channel count exactly. `out` may be
// partly written when an error comes back, so the caller has to drop the key.
std::string ReadTangents(const Json& v, int count, float* out) {
    if (v.is_number()) {
        std::fill(out, out + count, v.get<float>());
        return {};
    }
    if (v.is_array() && static_cast<int>(v.size()) == count) {
        for (int i = 0; i < count; ++i) {
            if (!v[static_cast<size_t>(i)].is_number()) return "tangents must be numbers";
            out[i] = v[static_cast<size_t>(i)].get<float>();
        }
        return {};
    }
    return "a tangent is one number or one per channel, got " + Describe(v);
}

// Pointers into the key's own JSON, valid as long as that JSON lives and is not changed. Null
// means the part was not given.
struct KeyParts {
    const Json* time = nullptr;
    const Json* value = nullptr;
    const Json* ease = nullptr;
    const Json* in = nullptr;
    const Json* out = nullptr;
};

// {"t", "v", "ease", "in", "out", "tangent"} or [t, v] / [t, v, "Ease"].
std::string SplitKey(const Json& k, KeyParts& parts) {
    // The short form has no place for tangents, so `in` and `out` stay null and ReadKey uses
    // zeros.
    if (k.is_array() && (k.size() == 2 || k.size() == 3)) {
        parts.time = &k[0];
        parts.value = &k[1];
        if (k.size() == 3) parts.ease = &k[2];
        return {};
    }
    if (!k.is_object()) return "a key is {\"t\": seconds, \"v\": value} or [seconds, value], got " + Describe(k);
    parts.time = Member(k, "t", "time");
    parts.value = Member(k, "v", "value");
    parts.ease = Member(k, "ease");
    // "tangent" is accepted for both sides, so one entry can set the incoming and the outgoing
    // tangent together.
    parts.in = Member(k, "in", "tangent");
    parts.out = Member(k, "out", "tangent");
    if (!parts.time || !parts.value) return "a key needs \"t\" and \"v\"";
    return {};
}

// Appends one keyframe to each channel, all with the same time and ease. Everything is read and
// checked before the first push, so a refused key adds nothing and the channels stay equally long.
std::string ReadKey(const Json& k, const PropertyName& p, std::vector<std::vector<Keyframe>>& channels) {
    KeyParts parts;
    if (std::string error = SplitKey(k, parts); !error.empty()) return error;
    // The type test must come first: get<float>() throws on a string.
    if (!parts.time->is_number() || parts.time->get<float>() < 0.0f) {
        return "key time must be a number of seconds from 0, got " + Describe(*parts.time);
    }
    // Four is the largest channel count, that of a colour. Tangents that are not given stay zero.
    float values[4] = {};
    float in[4] = {};
    float out[4] = {};
    if (std::string error = ReadValues(*parts.value, p, values); !error.empty()) return error;
    // An on/off flag has no values in between, so it holds each key until the next. An "ease" on
    // such a key is skipped without a check.
    CurveEase ease = p.property == ClipProperty::Active ? CurveEase::Constant : CurveEase::Linear;
    if (parts.ease && p.property != ClipProperty::Active) {
        if (!parts.ease->is_string() || !EnumFromName(parts.ease->get<std::string>(), ease)) {
            return fmt::format("unknown ease {}; use Linear, Constant, Smooth or a named ease such as OutQuad",
                               Describe(*parts.ease));
        }
    }
    if (parts.in) {
        if (std::string error = ReadTangents(*parts.in, p.channelCount, in); !error.empty()) return error;
    }
    if (parts.out) {
        if (std::string error = ReadTangents(*parts.out, p.channelCount, out); !error.empty()) return error;
    }
    for (int c = 0; c < p.channelCount; ++c) {
        channels[static_cast<size_t>(c)].push_back(Keyframe{parts.time->get<float>(), values[c], in[c], out[c], ease});
    }
    return {};
}

// Curves are added to the clip after all keys have been read, so one bad key leaves out the whole
// curve and no channel of it arrives alone.
std::string ReadCurve(const Json& c, AnimationClip& clip) {
    if (!c.is_object()) return "a curve is an object with \"property\" and \"keys\"";
    const Json* property = Member(c, "property");
    const Json* keys = Member(c, "keys");
    if (!property || !property->is_string()) return "a curve needs a \"property\" name";
    if (!keys || !keys->is_array() || keys->empty()) return "a curve needs a non-empty \"keys\" list";
    std::string path;
    std::string component;
    if (std::string error = OptionalString(c, "path", path); !error.empty()) return error;
    if (std::string error = OptionalString(c, "component", component); !error.empty()) return error;
    const std::string name = property->get<std::string>();
    const PropertyName p = ParseProperty(name);
    // Indexed from 0 whatever the first channel is: for "localPosition.y" the keys sit in
    // channels[0] and firstChannel turns that into channel 1 below.
    std::vector<std::vector<Keyframe>> channels(static_cast<size_t>(p.channelCount));
    for (size_t i = 0; i < keys->size(); ++i) {
        if (std::string error = ReadKey((*keys)[i], p, channels); !error.empty()) {
            return fmt::format("key {}: {}", i, error);
        }
    }
    for (int ch = 0; ch < p.channelCount; ++ch) {
        ClipCurve curve;
        curve.path = path;
        curve.component = component;
        curve.property = p.property;
        curve.channel = p.firstChannel + ch;
        // Keeps the full text, suffix included, since the Float kind alone does not say which
        // property is driven.
        if (p.property == ClipProperty::Float) curve.floatName = name;
        curve.curve = AnimationCurve(std::move(channels[static_cast<size_t>(ch)]));
        clip.AddCurve(std::move(curve));
    }
    return {};
}

// The integer test has to precede the general number test, which integers pass too: 3 becomes an
// int, 3.0 a float. Null ends as the empty argument.
EventArg ToEventArg(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    return std::monostate{};
}

std::string ReadEvent(const Json& e, AnimationClip& clip) {
    if (!e.is_object()) return "an event is {\"time\": seconds, \"method\": name}";
    const Json* time = Member(e, "time", "t");
    const Json* method = Member(e, "method");
    if (!time || !time->is_number() || time->get<float>() < 0.0f) return "an event needs a \"time\" in seconds from 0";
    if (!method || !method->is_string() || method->get<std::string>().empty())
        return "an event needs a \"method\" name";
    const Json* arg = Member(e, "arg");
    // Lists and objects are refused here, because ToEventArg would silently turn them into an
    // empty argument.
    if (arg && !arg->is_null() && !arg->is_primitive()) return "an event argument is a number, true/false or a string";
    std::string component;
    if (std::string error = OptionalString(e, "component", component); !error.empty()) return error;
    clip.AddEvent(AnimationEvent{time->get<float>(), method->get<std::string>(), std::move(component),
                                 arg ? ToEventArg(*arg) : EventArg{}});
    return {};
}

// The latest of the curves' last keys and the last event: curves ending at 0.8 and 1.2 with an
// event at 1.5 give 1.5. It reads just the final event, so it relies on events() being in time
// order. An empty clip gives 0.
float NaturalLength(const AnimationClip& clip) {
    float length = 0.0f;
    for (const ClipCurve& c : clip.curves()) length = std::max(length, c.curve.lastTime());
    if (!clip.events().empty()) length = std::max(length, clip.events().back().time);
    return length;
}

// A missing list is fine and adds nothing. The index in a message is the entry's position in the
// JSON, counted from 0, not its place in the clip.
void ReadList(const Json& json, const char* key, std::string_view asset, AnimationClip& clip,
              std::string (*read)(const Json&, AnimationClip&)) {
    const Json* list = Member(json, key);
    if (!list) return;
    if (!list->is_array()) {
        Log::Error("animation clip '{}': \"{}\" must be a list; ignored", asset, key);
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        if (std::string error = read((*list)[i], clip); !error.empty()) {
            Log::Error("animation clip '{}': {} {}: {}; left out", asset, key, i, error);
        }
    }
}

}  // namespace

std::shared_ptr<AnimationClip> ReadClip(const Json& json, std::string_view assetName) {
    if (!json.is_object()) {
        Log::Error("animation clip '{}' must be a JSON object with \"curves\" and \"events\"", assetName);
        return nullptr;
    }
    bool loop = false;
    if (std::string error = OptionalBool(json, "loop", loop); !error.empty()) {
        Log::Error("animation clip '{}': {}; the clip plays once", assetName, error);
    }
    auto clip = std::make_shared<AnimationClip>(std::string(assetName), 0.0f, loop);
    ReadList(json, "curves", assetName, *clip, &ReadCurve);
    ReadList(json, "events", assetName, *clip, &ReadEvent);
    const Json* length = Member(json, "length");
    if (length && (!length->is_number() || length->get<float>() < 0.0f)) {
        Log::Error("animation clip '{}': \"length\" must be seconds (a number from 0); using the last key", assetName);
        // Treats a bad length as if it were not given, so the line below falls back to
        // NaturalLength.
        length = nullptr;
    }
    clip->SetLength(length ? length->get<float>() : NaturalLength(*clip));
    for (const AnimationEvent& e : clip->events()) {
        // Concerns a "length" given in the JSON, such as 1.0 with an event at 1.2. The event is
        // reported but stays in the clip; one exactly at the end passes.
        if (e.time > clip->length()) {
            Log::Error("animation clip '{}': event '{}' at {} s lies after the clip's length {} s and never fires",
                       assetName, e.method, e.time, clip->length());
        }
    }
    return clip;
}

}  // namespace engine::detail
