#pragma once
// WorldPrograms: the world shader built per kind of shading, so no lit pixel runs the sky's code nor the reverse.

#include "platform/core/Math.h"
#include "platform/gles/detail/GlesProgram.h"
#include "platform/gles/detail/Shaders.h"

#include <array>

namespace engine::detail {

class WorldPrograms {
public:
    // NOTE: the unlit kinds share a program, told apart by its uMode: these are its values.
    enum Mode : int { kLit = 0, kUnlit = 1, kDisc = 2, kSprite = 3, kSky = 4 };
    // What every variant reads in a frame; each takes the part it uses.
    struct Frame {
        Matrix4 view{1.0f};
        Matrix4 projection{1.0f};
        Vector4 bend{0.0f};
        Vector3 eye{0.0f};
        Vector3 ambient{0.0f};
        Vector3 fog{0.0f};  // start, end, on
        Vector3 fogColor{0.0f};
        Vector3 lightDirection{0.0f, -1.0f, 0.0f};
        Vector3 lightColor{0.0f};
        std::array<float, 4 * kMaxPointLights> pointPositions{};  // xyz, range
        std::array<float, 3 * kMaxPointLights> pointColors{};
    };

    // False (with the compiler's log) when a variant does not build.
    bool Build();
    void Forget();
    // Hands the frame's values to every variant; leaves none in use.
    void SetFrame(const Frame& frame);
    void Use(int mode) const;

private:
    struct Locations {
        GLint view = -1, projection = -1, bend = -1, eye = -1, ambient = -1;
        GLint fogPlane = -1, fogColor = -1, lightDirection = -1, lightColor = -1;
        GLint pointPosition = -1, pointColor = -1, sprite = -1, mode = -1;
    };
    enum Variant : std::size_t { kLitProgram = 0, kFlatProgram = 1, kSkyProgram = 2, kProgramCount = 3 };
    static std::size_t VariantOf(int mode);

    std::array<GlesProgram, kProgramCount> programs_;
    std::array<Locations, kProgramCount> locations_{};
};

}  // namespace engine::detail
