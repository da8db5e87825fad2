#include "platform/gles/detail/WorldPrograms.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace engine::detail {

namespace {

// The source with "#define MODE n" after its #version line, which must stay first.
std::string Variant(const char* source, int mode) {
    std::string text(source);
    const std::size_t line = text.find('\n');
    text.insert(line == std::string::npos ? text.size() : line + 1, "#define MODE " + std::to_string(mode) + "\n");
    return text;
}

}  // namespace

bool WorldPrograms::Build() {
    static constexpr std::array<const char*, kModeCount> kNames{"world lit", "world unlit", "world disc",
                                                                "world sprite", "world sky"};
    for (int mode = 0; mode < kModeCount; ++mode) {
        GlesProgram& program = programs_[static_cast<std::size_t>(mode)];
        if (!program.Build(kNames[static_cast<std::size_t>(mode)], Variant(kWorldVertex, mode).c_str(),
                           Variant(kWorldFragment, mode).c_str()))
            return false;
        Locations& at = locations_[static_cast<std::size_t>(mode)];
        at.view = program.Uniform("uView");
        at.projection = program.Uniform("uProjection");
        at.bend = program.Uniform("uQOffset");
        at.eye = program.Uniform("uEye");
        at.viewDepth = program.Uniform("uViewDepth");
        at.ambient = program.Uniform("uAmbient");
        at.fog = program.Uniform("uFog");
        at.fogColor = program.Uniform("uFogColor");
        at.lightDirection = program.Uniform("uLightDirection");
        at.lightColor = program.Uniform("uLightColor");
        at.pointPosition = program.Uniform("uPointPosition");
        at.pointColor = program.Uniform("uPointColor");
        at.sprite = program.Uniform("uSprite");
    }
    return true;
}

void WorldPrograms::Forget() {
    for (GlesProgram& program : programs_) program.Forget();
}

void WorldPrograms::SetFrame(const Frame& frame) {
    const Matrix4& v = frame.view;
    for (int mode = 0; mode < kModeCount; ++mode) {
        const Locations& at = locations_[static_cast<std::size_t>(mode)];
        programs_[static_cast<std::size_t>(mode)].Use();
        // GL ignores a location of −1: a variant that dropped a uniform skips it.
        glUniformMatrix4fv(at.view, 1, GL_FALSE, glm::value_ptr(frame.view));
        glUniformMatrix4fv(at.projection, 1, GL_FALSE, glm::value_ptr(frame.projection));
        glUniform4fv(at.bend, 1, glm::value_ptr(frame.bend));
        glUniform3fv(at.eye, 1, glm::value_ptr(frame.eye));
        glUniform4f(at.viewDepth, v[0][2], v[1][2], v[2][2], v[3][2]);
        glUniform3fv(at.ambient, 1, glm::value_ptr(frame.ambient));
        glUniform3fv(at.fog, 1, glm::value_ptr(frame.fog));
        glUniform3fv(at.fogColor, 1, glm::value_ptr(frame.fogColor));
        glUniform3fv(at.lightDirection, 1, glm::value_ptr(frame.lightDirection));
        glUniform3fv(at.lightColor, 1, glm::value_ptr(frame.lightColor));
        glUniform4fv(at.pointPosition, kMaxPointLights, frame.pointPositions.data());
        glUniform3fv(at.pointColor, kMaxPointLights, frame.pointColors.data());
        glUniform1i(at.sprite, 0);
    }
}

void WorldPrograms::Use(int mode) const { programs_[static_cast<std::size_t>(mode)].Use(); }

}  // namespace engine::detail
