/*
 * Turns JSON into registered structs, groups of floats, rotations, colours and object references.
 * Readers return an empty string on success or an error text for the caller to report. Float
 * groups share ReadFloats, while an object reference is checked for its JSON type at once and
 * looked up later through the context.
 */
#include "platform/object/FieldTraits.h"

#include "platform/core/Json.h"
#include "platform/object/TypeRegistry.h"

#include <cstdlib>

namespace engine::detail {

std::string Describe(const Json& value) { return JsonExcerpt(value, 60); }

// The type selects the field table by which the untyped pointer is written, so the two must
// describe the same type.
std::string ReadRegisteredStruct(std::type_index type, void* out, const Json& value, FieldContext& ctx) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) return "this field's type has no field table; register it with the type registry";
    // Needs its own copy: reading the inner fields may rewrite the context's location, and the
    // outer one is restored from this afterwards.
    const std::string where = ctx.location();
    // Errors inside are reported field by field; the struct itself then has nothing to add.
    TypeRegistry::ReadFields(*info, out, value, ctx, where);
    ctx.SetLocation(where);
    return {};
}

// The output needs room for maxCount floats, and keys must hold as many names. Values the input
// omits stay as the caller set them: with limits 3 and 4, a list of three leaves out[3] alone, and
// an object with only y changes only out[1].
std::string ReadFloats(const Json& v, float* out, int minCount, int maxCount, const char* const* keys) {
    if (v.is_array()) {
        const int n = static_cast<int>(v.size());
        if (n < minCount || n > maxCount) {
            return fmt::format("expected {} numbers, got {}", minCount == maxCount ? std::to_string(minCount)
                                                                                    : fmt::format("{} to {}", minCount, maxCount),
                               Describe(v));
        }
        for (int i = 0; i < n; ++i) {
            // When this fails, the elements before the bad one have already been written.
            if (!v[static_cast<size_t>(i)].is_number()) return "expected numbers, got " + Describe(v);
            out[i] = v[static_cast<size_t>(i)].get<float>();
        }
        return {};
    }
    if (v.is_object()) {
        for (int i = 0; i < maxCount; ++i) {
            if (v.contains(keys[i])) {
                if (!v[keys[i]].is_number()) return fmt::format("'{}' must be a number", keys[i]);
                out[i] = v[keys[i]].get<float>();
            }
        }
        return {};
    }
    return "expected a list of numbers, got " + Describe(v);
}

}  // namespace engine::detail

namespace engine {

std::string FieldTraits<Quaternion>::Read(const Json& v, FieldContext&, Quaternion& out) {
    if (v.is_array() && v.size() == 3) {
        // A local keeps the caller's rotation unchanged on error. ReadFloats fills y and z through
        // the address of x, which relies on the three lying side by side.
        Vector3 e{};
        static const char* const keys[] = {"x", "y", "z"};
        std::string error = detail::ReadFloats(v, &e.x, 3, 3, keys);
        if (!error.empty()) return error;
        out = EulerDegrees(e);
        return {};
    }
    if (v.is_array() && v.size() == 4) {
        float q[4] = {0, 0, 0, 1};
        static const char* const keys[] = {"x", "y", "z", "w"};
        std::string error = detail::ReadFloats(v, q, 4, 4, keys);
        if (!error.empty()) return error;
        // The constructor takes w first, though the asset lists it last. Normalizing accepts other
        // lengths: [0, 0, 0, 2] becomes the identity.
        out = glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
        return {};
    }
    return "expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], got " + detail::Describe(v);
}

std::string FieldTraits<Color>::Read(const Json& v, FieldContext&, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            const unsigned long raw = std::strtoul(s.c_str() + 1, &end, 16);
            // Parsing must reach the end of the text, so #12345g is refused at the g.
            if (end && *end == '\0') {
                const bool alpha = s.size() == 9;
                // Six digits are shifted up to make room for full alpha: #ff8000 becomes
                // 0xff8000ff, giving red 1, green 128/255, blue 0 and alpha 1.
                const unsigned long rgba = alpha ? raw : (raw << 8) | 0xFF;
                out = Color(((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
                            (rgba & 0xFF) / 255.0f);
                return {};
            }
        }
        return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + detail::Describe(v);
    }
    // Preset to 1, so a list of three is opaque, and an object may omit channels: one with only r
    // at 0 reads as 0, 1, 1, 1.
    float c[4] = {1, 1, 1, 1};
    static const char* const keys[] = {"r", "g", "b", "a"};
    std::string error = detail::ReadFloats(v, c, 3, 4, keys);
    if (!error.empty()) return error;
    out = Color(c[0], c[1], c[2], c[3]);
    return {};
}

std::string FieldTraits<Ref<GameObject>>::Read(const Json& v, FieldContext& ctx, Ref<GameObject>& out) {
    if (v.is_null()) {
        out.Reset();
        return {};
    }
    if (!v.is_string()) return "expected a path to an object, got " + detail::Describe(v);
    const std::string path = v.get<std::string>();
    // The closure writes through this address later, so the field must not move before
    // ResolveDeferred runs. It keeps its old value until then, and also when the path finds
    // nothing.
    Ref<GameObject>* target = &out;
    ctx.Defer(ctx.location(), [target, path, &ctx]() -> std::string {
        GameObject* go = ctx.ResolvePath(path);
        if (!go) return fmt::format("no object at path '{}'; fix the path or add the object", path);
        *target = Ref<GameObject>(go);
        return {};
    });
    return {};
}

}  // namespace engine
