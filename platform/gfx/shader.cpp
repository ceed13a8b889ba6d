#include "platform/gfx/shader.h"

#include <vector>

namespace plat::gfx {
namespace {

// Row-vector matrices are uploaded as they are, so GLSL's M * v is Direct3D's v * M. Depth 0..1
// becomes GL's -1..1; render targets are drawn upside down so that their first row is the top.
const char* const kVertex = R"(#version 330 core
uniform mat4 uMvp;
uniform float uFlipY;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
out vec4 vColor;
out vec2 vUv;
out vec2 vUv2;
void main() {
  vec4 p = uMvp * vec4(aPos, 1.0);
  p.y *= uFlipY;
  p.z = 2.0 * p.z - p.w;
  gl_Position = p;
  vColor = aColor;
  vUv = aUv;
  vUv2 = aUv2;
}
)";

// Modes follow Combiner. Fragments whose alpha would be 0 of 255 are dropped (alpha test at 1).
const char* const kFragment = R"(#version 330 core
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform int uMode;
uniform float uFactor;
in vec4 vColor;
in vec2 vUv;
in vec2 vUv2;
out vec4 oColor;
void main() {
  vec4 t = texture(uTex0, vUv);
  vec4 c;
  if (uMode == 0) c = t * vColor;
  else if (uMode == 1) c = vec4(min(t.rgb + vColor.rgb, vec3(1.0)), t.a * vColor.a);
  else if (uMode == 2) c = vec4(vColor.rgb, t.a * vColor.a);
  else if (uMode == 3) c = mix(t, texture(uTex1, vUv2), vColor.a);
  else if (uMode == 4) c = t;
  else c = vec4(t.rgb, t.a * uFactor);
  if (c.a < 0.5 / 255.0) discard;
  oColor = c;
}
)";

GLuint Compile(const GlFunctions& gl, GLenum kind, const char* src, std::string* error) {
  GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 1, &src, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint len = 0;
  gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
  gl.GetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error) *error = std::string("shader does not compile: ") + log.data();
  gl.DeleteShader(s);
  return 0;
}

}  // namespace

bool Shader::Create(const GlFunctions& gl, std::string* error) {
  Destroy(gl);
  GLuint vs = Compile(gl, GL_VERTEX_SHADER, kVertex, error);
  if (!vs) return false;
  GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, kFragment, error);
  if (!fs) {
    gl.DeleteShader(vs);
    return false;
  }
  program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.LinkProgram(program);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("shader does not link: ") + log.data();
    Destroy(gl);
    return false;
  }
  mvp = gl.GetUniformLocation(program, "uMvp");
  flipY = gl.GetUniformLocation(program, "uFlipY");
  mode = gl.GetUniformLocation(program, "uMode");
  factor = gl.GetUniformLocation(program, "uFactor");
  gl.UseProgram(program);
  gl.Uniform1i(gl.GetUniformLocation(program, "uTex0"), 0);
  gl.Uniform1i(gl.GetUniformLocation(program, "uTex1"), 1);
  return true;
}

void Shader::Destroy(const GlFunctions& gl) {
  if (program) gl.DeleteProgram(program);
  program = 0;
  mvp = flipY = mode = factor = -1;
}

}  // namespace plat::gfx
