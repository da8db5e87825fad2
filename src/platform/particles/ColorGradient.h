#pragma once
// ColorGradient: colours (with alpha) along 0..1, blended linearly between keys and held past the
// first and last. No keys: white. In assets a list of {"time", "color"}.

#include "platform/object/FieldTraits.h"
#include "platform/particles/GradientColorKey.h"

#include <vector>

namespace engine {

class ColorGradient {
public:
    std::vector<GradientColorKey> keys;  // in any order

    bool empty() const { return keys.empty(); }
    Color Evaluate(float t) const;
};

template <>
struct FieldTraits<ColorGradient> {
    static std::string Name() { return "colour gradient"; }
    static std::string Read(const Json& v, FieldContext& ctx, ColorGradient& out) {
        return FieldTraits<std::vector<GradientColorKey>>::Read(v, ctx, out.keys);
    }
};

}  // namespace engine
