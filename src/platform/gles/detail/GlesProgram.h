#pragma once
// GlesProgram: one linked GLSL program and its uniform locations, looked up once by name.

#include <GLES3/gl3.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::detail {

class GlesProgram {
public:
    GlesProgram() = default;
    ~GlesProgram();
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    // False (with the compiler's log) when a stage does not compile or the program does not link.
    bool Build(std::string_view name, const char* vertex, const char* fragment);
    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    // −1 for a uniform the compiler dropped (unused); GL ignores writes to −1.
    GLint Uniform(const char* name);
    // Drops the program's name without deleting it: its context is gone. Build again to use it.
    void Forget();

private:
    GLuint program_ = 0;
    std::vector<std::pair<std::string, GLint>> uniforms_;
};

}  // namespace engine::detail
