/*
 * Compiles a vertex and a fragment shader, links them into a program and remembers uniform
 * locations by name. Build stores the program only once it has linked, so a failed build leaves
 * the object as it was. Locations belong to one link, which is why Forget drops them along with
 * the program's name.
 */
#include "platform/gles/detail/GlesProgram.h"

#include "platform/core/Log.h"

namespace engine::detail {

namespace {

// GL's length counts the closing zero. At least one character is kept, so log.data() has room even
// when there is no log.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("renderer: the {} {} shader does not compile: {}", name,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlesProgram::~GlesProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlesProgram::Build(std::string_view name, const char* vertex, const char* fragment) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    // The fragment stage is not tried without a vertex shader, so fs is 0 when either stage failed
    // and one test covers both.
    const GLuint fs = vs != 0 ? Compile(name, GL_FRAGMENT_SHADER, fragment) : 0;
    if (fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("renderer: the {} program does not link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void GlesProgram::Forget() {
    program_ = 0;
    uniforms_.clear();  // a new link may place the uniforms elsewhere
}

// Compares text, not pointers. A location of -1 is kept too, so a dropped uniform is looked up in
// GL once.
GLint GlesProgram::Uniform(const char* name) {
    for (const auto& [n, location] : uniforms_) {
        if (n == name) return location;
    }
    const GLint location = glGetUniformLocation(program_, name);
    uniforms_.emplace_back(name, location);
    return location;
}

}  // namespace engine::detail
