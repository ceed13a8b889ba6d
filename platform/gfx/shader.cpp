/*
 * Assembles GLSL source from string pieces, compiles and links it, so that a draw only has to look
 * up a finished program. Create compiles the vertex shader once, then for each combiner joins the
 * fragment head, that combiner's body, optionally the alpha test, and a closing line, and stores
 * the linked result in the slot that Get returns. A failure travels up as a zero name with the log
 * in *error, and a single one discards the whole set, so the programs are either complete or
 * absent. Destroy, like Create, acts on the current context.
 */
#include "platform/gfx/shader.h"

#include <vector>

namespace plat::gfx {
namespace {

// The matrix arrives with Direct3D's depth range and the render-target flip already folded in (see
// the device's draw preparation), so the vertex program is a single transform.
const char* const kVertex = R"(#version 330 core
uniform mat4 uMvp;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
out vec4 vColor;
out vec2 vUv;
out vec2 vUv2;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vColor = aColor;
  vUv = aUv;
  vUv2 = aUv2;
}
)";

const char* const kFragmentHead = R"(#version 330 core
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform float uFactor;
in vec4 vColor;
in vec2 vUv;
in vec2 vUv2;
out vec4 oColor;
void main() {
)";

// The body of each combiner, in Combiner order; each sets `c`.
const char* const kCombinerBodies[kCombiners] = {
    "  vec4 c = texture(uTex0, vUv) * vColor;\n",
    "  vec4 t = texture(uTex0, vUv);\n"
    "  vec4 c = vec4(min(t.rgb + vColor.rgb, vec3(1.0)), t.a * vColor.a);\n",
    "  vec4 c = vec4(vColor.rgb, texture(uTex0, vUv).a * vColor.a);\n",
    "  vec4 c = mix(texture(uTex0, vUv), texture(uTex1, vUv2), vColor.a);\n",
    "  vec4 c = texture(uTex0, vUv);\n",
    "  vec4 t = texture(uTex0, vUv);\n"
    "  vec4 c = vec4(t.rgb, t.a * uFactor);\n",
};

// Fragments whose alpha would be 0 of 255 are dropped.
const char* const kAlphaTest = "  if (c.a < 0.5 / 255.0) discard;\n";

// Returns 0 on failure with the shader already deleted, so the caller has nothing to release. The
// log buffer holds at least one zero byte, which keeps log.data() a terminated string even when GL
// reports a length of 0.
GLuint Compile(const GlFunctions& gl, GLenum kind, const std::string& src, std::string* error) {
  GLuint s = gl.CreateShader(kind);
  const char* text = src.c_str();
  gl.ShaderSource(s, 1, &text, nullptr);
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

GLuint Link(const GlFunctions& gl, GLuint vs, GLuint fs, std::string* error) {
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.LinkProgram(program);
  // An attached shader outlives DeleteShader until its program goes, so both are detached once
  // linking is over.
  gl.DetachShader(program, vs);
  gl.DetachShader(program, fs);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  GLint len = 0;
  gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
  gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error) *error = std::string("shader does not link: ") + log.data();
  gl.DeleteProgram(program);
  return 0;
}

}  // namespace

bool Shaders::Create(const GlFunctions& gl, std::string* error) {
  // Releases the programs of an earlier Create, whose names would otherwise be overwritten and
  // lost.
  Destroy(gl);
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, kVertex, error);
  if (!vs) return false;
  bool ok = true;
  for (int c = 0; c < kCombiners && ok; ++c) {
    for (bool alphaTest : {false, true}) {
      const std::string src =
          std::string(kFragmentHead) + kCombinerBodies[c] + (alphaTest ? kAlphaTest : "") + "  oColor = c;\n}\n";
      const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, src, error);
      const GLuint name = fs ? Link(gl, vs, fs, error) : 0;
      if (fs) gl.DeleteShader(fs);
      if (!name) {
        ok = false;
        break;
      }
      Program& p = Get(static_cast<Combiner>(c), alphaTest);
      p.name = name;
      // The location is -1 when the linked program does not use the uniform, and GL ignores
      // uploads to -1.
      p.mvp = gl.GetUniformLocation(name, "uMvp");
      p.factor = gl.GetUniformLocation(name, "uFactor");
      gl.UseProgram(name);
      // Uniform1i writes to the program in use, hence the UseProgram above. Units 0 and 1 are the
      // ones PrepareDraw binds, so setting them once is enough.
      gl.Uniform1i(gl.GetUniformLocation(name, "uTex0"), 0);
      gl.Uniform1i(gl.GetUniformLocation(name, "uTex1"), 1);
    }
  }
  gl.DeleteShader(vs);
  if (!ok) Destroy(gl);
  return ok;
}

void Shaders::Destroy(const GlFunctions& gl) {
  for (Program& p : programs_) {
    if (p.name) gl.DeleteProgram(p.name);
    // Also returns mvpVersion to 0 and factorNow to -1, so a program made later in this slot gets
    // its uniforms uploaded afresh.
    p = Program{};
  }
}

}  // namespace plat::gfx
