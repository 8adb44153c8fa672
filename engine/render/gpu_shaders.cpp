// The shader sources and program building.
#include "engine/render/gpu_internal.h"

namespace engine::gpu::detail {

// Maps pixel positions, with y growing downwards, to clip space: on an 800 wide target x = 200
// gives 200 / 800 * 2 - 1 = -0.5, and y = 0 gives 1, the top edge. In perspective mode a_pos.z is
// the point's w. ndc is multiplied by it so that the divide by w gives the same screen position
// back, while colour and uv are interpolated with perspective. Depth then comes out as A + B / w,
// and in orthographic mode as A * z + B.
const char* const kScreenVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform vec3 u_size;   // width, height, y flip (-1 inside a render texture: rows stored top first)
uniform vec3 u_depth;  // mode (0 flat, 1 perspective, 2 orthographic), A, B
out vec4 v_color;
out vec2 v_uv;
void main() {
  vec2 ndc = vec2(a_pos.x / u_size.x * 2.0 - 1.0, 1.0 - a_pos.y / u_size.y * 2.0);
  if (u_depth.x < 0.5) {
    gl_Position = vec4(ndc, 0.0, 1.0);
  } else if (u_depth.x < 1.5) {
    float w = a_pos.z;
    gl_Position = vec4(ndc * w, u_depth.y * w + u_depth.z, w);
  } else {
    gl_Position = vec4(ndc, u_depth.y * a_pos.z + u_depth.z, 1.0);
  }
  gl_Position.y *= u_size.z;
  v_color = a_color;
  v_uv = a_uv;
}
)";

// Tints the texel by the vertex colour, alpha included, so opaque white vertices show the texture
// unchanged. The in names must match the out names of kScreenVertex for the pair to link.
const char* const kScreenFragment = R"(
uniform sampler2D u_tex;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
  o_color = texture(u_tex, v_uv) * v_color;
}
)";

// Plain colour (shapes, lines): no texture to sample.
const char* const kColorFragment = R"(
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

// The i_ attributes hold matrix columns, not rows, since GLSL builds mat4 and mat3 from columns.
// v_normal can leave at any length and is normalised per pixel in kMeshFragment, because scaling
// and interpolation both change it. SHADING has to come from the defines given to Link; u_view is
// declared for the matcap variant only.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec3 a_normal;
// per draw: the model matrix, the normal matrix and the material colour
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_normal0;
layout(location = 9) in vec4 i_normal1;
layout(location = 10) in vec4 i_normal2;
layout(location = 11) in vec4 i_color;
uniform mat4 u_viewProj;
#if SHADING == 2
uniform mat4 u_view;
#endif
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
  vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_pos, 1.0);
  gl_Position = u_viewProj * world;
  v_world = world.xyz;
  v_normal = mat3(i_normal0.xyz, i_normal1.xyz, i_normal2.xyz) * a_normal;
#if SHADING == 2
  v_normal = mat3(u_view) * v_normal;  // the matcap is looked up by the normal as the camera sees it
#endif
  v_color = a_color * i_color;
  v_uv = a_uv;
}
)";

// Built once per variant: SHADING (0 unlit, 1 lit, 2 matcap), LIGHTS (lit: how many), SPECULAR
// (lit: highlights) and CUTOUT are defined in front of it (and of the vertex shader), so a pixel
// runs only its own mode's work.
const char* const kMeshFragment = R"(
uniform sampler2D u_tex;
uniform sampler2D u_matcap;
uniform vec3 u_camPos;
uniform vec3 u_forward;
uniform float u_ortho;
uniform vec3 u_ambient;
#if LIGHTS > 0
uniform vec4 u_lightPos[LIGHTS];
uniform vec4 u_lightColor[LIGHTS];
#endif
uniform vec4 u_specular;  // rgb, shininess
uniform vec3 u_emission;
uniform float u_cutoff;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec4 base = texture(u_tex, v_uv) * v_color;
#if CUTOUT
  if (base.a < u_cutoff) discard;
#endif
#if SHADING == 0
  o_color = vec4(base.rgb + u_emission, base.a);
#else
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#if SHADING == 2
  vec3 m = texture(u_matcap, vec2(n.x, n.y) * 0.49 + 0.5).rgb;
  o_color = vec4(base.rgb * m * 1.6 + u_emission, base.a);
#else
  vec3 diffuse = u_ambient;
  vec3 spec = vec3(0.0);
#if LIGHTS > 0
#if SPECULAR
  vec3 toEye = u_ortho > 0.5 ? -u_forward : normalize(u_camPos - v_world);
#endif
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 l;
    float k = 1.0;
    if (u_lightPos[i].w < 0.5) {
      l = u_lightPos[i].xyz;
    } else {
      vec3 d = u_lightPos[i].xyz - v_world;
      float dist = length(d);
      float range = u_lightColor[i].w;
      if (dist >= range || dist <= 0.0) continue;
      float fall = 1.0 - dist / range;
      k = fall * fall;
      l = d / dist;
    }
    float lambert = max(dot(n, l), 0.0);
    diffuse += u_lightColor[i].rgb * lambert * k;
#if SPECULAR
    if (lambert > 0.0) {
      vec3 h = normalize(l + toEye);
      spec += u_lightColor[i].rgb * pow(max(dot(n, h), 0.0), u_specular.w) * k;
    }
#endif
  }
#endif
  o_color = vec4(base.rgb * diffuse + u_specular.rgb * spec + u_emission, base.a);
#endif
#endif
}
)";

namespace {

// Returns a shader object the caller has to delete, or 0 with the driver's log in error.
unsigned Compile(GLenum type, const char* body, bool desktop, const char* defines, std::string& error) {
  // The version line must come before the defines and the body. GLSL ES gives fragment shaders no
  // default float precision, hence the precision lines.
  std::string src = desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  src += defines;
  // The bodies above open with a line break, so the last define needs none of its own.
  src += body;
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Both stages get the same defines, so the #if blocks of a variant agree on either side. On
// failure nothing stays allocated, and error tells by its prefix whether compiling or linking
// failed.
unsigned Link(const char* vs, const char* fs, bool desktop, std::string& error, const char* defines) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, desktop, defines, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, desktop, defines, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
  // itself.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine::gpu::detail
