/*
 * Compiles the world shader pair once per variant, with different defines, and feeds the variants
 * their uniforms. Build must succeed first, because it records the locations that SetFrame and Use
 * write through. SetFrame then loads one frame's values into each program, and Use picks the
 * program for a mode and sets the uniform that tells apart the modes sharing it.
 */
#include "platform/gles/detail/WorldPrograms.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <string>

namespace engine::detail {

namespace {

// The source with the variant's defines after its #version line, which must stay first.
std::string WithDefines(const char* source, const char* defines) {
    std::string text(source);
    // Inserting just past the first newline puts the defines on line two; a source without a
    // newline gets them at its end.
    const std::size_t line = text.find('\n');
    text.insert(line == std::string::npos ? text.size() : line + 1, defines);
    return text;
}

}  // namespace

bool WorldPrograms::Build() {
    // Both tables are indexed by Variant, so their order must follow that enum. The flat variant
    // gets no define.
    static constexpr std::array<const char*, kProgramCount> kNames{"world lit", "world unlit", "world sky"};
    static constexpr std::array<const char*, kProgramCount> kDefines{"#define LIT\n", "", "#define SKY\n"};
    for (std::size_t v = 0; v < kProgramCount; ++v) {
        GlesProgram& program = programs_[v];
        if (!program.Build(kNames[v], WithDefines(kWorldVertex, kDefines[v]).c_str(),
                           WithDefines(kWorldFragment, kDefines[v]).c_str()))
            return false;
        // A uniform the linker dropped yields −1 here, which SetFrame relies on being harmless.
        Locations& at = locations_[v];
        at.view = program.Uniform("uView");
        at.projection = program.Uniform("uProjection");
        at.bend = program.Uniform("uQOffset");
        at.eye = program.Uniform("uEye");
        at.ambient = program.Uniform("uAmbient");
        at.fogPlane = program.Uniform("uFogPlane");
        at.fogColor = program.Uniform("uFogColor");
        at.lightDirection = program.Uniform("uLightDirection");
        at.lightColor = program.Uniform("uLightColor");
        at.pointPosition = program.Uniform("uPointPosition");
        at.pointColor = program.Uniform("uPointColor");
        at.sprite = program.Uniform("uSprite");
        at.mode = program.Uniform("uMode");
    }
    return true;
}

void WorldPrograms::Forget() {
    for (GlesProgram& program : programs_) program.Forget();
}

void WorldPrograms::SetFrame(const Frame& frame) {
    // NOTE: the view's third row gives −depth; the fog runs linearly in depth, so in the point.
    Vector4 fogPlane{0.0f};
    if (frame.fog.z > 0.5f) {
        const Vector4 depth(-frame.view[0][2], -frame.view[1][2], -frame.view[2][2], -frame.view[3][2]);
        // The dot product of this plane with (point, 1) is the fog amount: with start 10 and end
        // 50, depth 30 gives (30 − 10) / 40 = 0.5. The lower bound on the divisor avoids dividing
        // by zero when start and end coincide. With fog off the plane stays zero, so the result is
        // 0 everywhere.
        fogPlane = (depth - Vector4(0, 0, 0, frame.fog.x)) / std::max(frame.fog.y - frame.fog.x, 0.0001f);
    }
    for (std::size_t v = 0; v < kProgramCount; ++v) {
        const Locations& at = locations_[v];
        // glUniform calls write to the program in use, so each variant must be bound before its
        // values are set.
        programs_[v].Use();
        // GL ignores a location of −1: a variant that dropped a uniform skips it.
        glUniformMatrix4fv(at.view, 1, GL_FALSE, glm::value_ptr(frame.view));
        glUniformMatrix4fv(at.projection, 1, GL_FALSE, glm::value_ptr(frame.projection));
        glUniform4fv(at.bend, 1, glm::value_ptr(frame.bend));
        glUniform3fv(at.eye, 1, glm::value_ptr(frame.eye));
        glUniform3fv(at.ambient, 1, glm::value_ptr(frame.ambient));
        glUniform4fv(at.fogPlane, 1, glm::value_ptr(fogPlane));
        glUniform3fv(at.fogColor, 1, glm::value_ptr(frame.fogColor));
        glUniform3fv(at.lightDirection, 1, glm::value_ptr(frame.lightDirection));
        glUniform3fv(at.lightColor, 1, glm::value_ptr(frame.lightColor));
        glUniform4fv(at.pointPosition, kMaxPointLights, frame.pointPositions.data());
        glUniform3fv(at.pointColor, kMaxPointLights, frame.pointColors.data());
        glUniform1i(at.sprite, 0);
    }
}

std::size_t WorldPrograms::VariantOf(int mode) {
    // kUnlit, kDisc and kSprite all fall through to the flat program.
    return mode == kLit ? kLitProgram : mode == kSky ? kSkyProgram : kFlatProgram;
}

void WorldPrograms::Use(int mode) const {
    const std::size_t v = VariantOf(mode);
    programs_[v].Use();
    // Set on each call because the flat program keeps the mode of its previous use.
    glUniform1i(locations_[v].mode, mode);
}

}  // namespace engine::detail
