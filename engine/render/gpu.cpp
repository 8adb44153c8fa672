#include "engine/render/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>

#include <glm/common.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine::gpu {

namespace {

Device* g_device = nullptr;
std::uint64_t g_generation = 0;

constexpr int kMaxLights = 8;

const char* kScreenVertex = R"(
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

const char* kScreenFragment = R"(
uniform sampler2D u_tex;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
  o_color = texture(u_tex, v_uv) * v_color;
}
)";

// Plain colour (shapes, lines): no texture to sample.
const char* kColorFragment = R"(
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec3 a_normal;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
  v_world = a_pos;
  v_normal = a_normal;
  v_color = a_color;
  v_uv = a_uv;
}
)";

const char* kMeshFragment = R"(
#define MAX_LIGHTS 8
uniform sampler2D u_tex;
uniform sampler2D u_matcap;
uniform mat4 u_view;
uniform vec3 u_camPos;
uniform vec3 u_forward;
uniform float u_ortho;
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec4 u_lightPos[MAX_LIGHTS];
uniform vec4 u_lightColor[MAX_LIGHTS];
uniform int u_shading;  // 0 unlit, 1 lit, 2 matcap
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
  if (base.a < u_cutoff) discard;
  if (u_shading == 0) {
    o_color = vec4(base.rgb + u_emission, base.a);
    return;
  }
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  if (u_shading == 2) {
    vec3 vn = normalize(mat3(u_view) * n);
    vec3 m = texture(u_matcap, vec2(vn.x, vn.y) * 0.49 + 0.5).rgb;
    o_color = vec4(base.rgb * m * 1.6 + u_emission, base.a);
    return;
  }
  vec3 toEye = u_ortho > 0.5 ? -u_forward : normalize(u_camPos - v_world);
  vec3 diffuse = u_ambient;
  vec3 spec = vec3(0.0);
  for (int i = 0; i < MAX_LIGHTS; ++i) {
    if (i >= u_lightCount) break;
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
    if (lambert > 0.0) {
      vec3 h = normalize(l + toEye);
      spec += u_lightColor[i].rgb * pow(max(dot(n, h), 0.0), u_specular.w) * k;
    }
  }
  o_color = vec4(base.rgb * diffuse + u_specular.rgb * spec + u_emission, base.a);
}
)";

unsigned Compile(GLenum type, const char* body, bool desktop, std::string& error) {
  std::string src = desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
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

unsigned Link(const char* vs, const char* fs, bool desktop, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, desktop, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, desktop, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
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

// Storage for the bound renderbuffer, multisampled when samples > 1.
void RenderbufferStorage(int samples, GLenum format, int width, int height) {
  if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

GLuint MakeTexture(int w, int h, const void* pixels, bool linear, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  return t;
}

void FlipRows(std::vector<std::uint8_t>& rgba, int w, int h) {
  std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(h - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace

namespace {
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
}  // namespace

Device::DriverClock::DriverClock(Device& device) : device_(device) {
  if (!device_.measureDriver_) return;
  counted_ = true;
  outer_ = device_.driverDepth_++ == 0;
  if (outer_) start_ = ThreadCpuMs();
}

Device::DriverClock::~DriverClock() {
  if (!counted_) return;
  --device_.driverDepth_;
  if (outer_) device_.stats_.driverCpuMs += ThreadCpuMs() - start_;
}

Device* Current() { return g_device; }

ScreenBounds BoundsOf(std::span<const ScreenVertex> vertices) {
  if (vertices.empty()) return {};
  ScreenBounds b{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (const ScreenVertex& v : vertices) {
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

Device::Device() = default;
Device::~Device() { Shutdown(); }

bool Device::Init(std::string& error) {
  texturedUniforms_ = colorUniforms_ = ScreenUniforms{};  // new programs hold nothing yet
  desktop_ = epoxy_is_desktop_gl();
  int version = epoxy_gl_version();
  if ((desktop_ && version < 33) || (!desktop_ && version < 30)) {
    error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is too old";
    return false;
  }
  screenProgram_ = Link(kScreenVertex, kScreenFragment, desktop_, error);
  colorProgram_ = screenProgram_ ? Link(kScreenVertex, kColorFragment, desktop_, error) : 0;
  meshProgram_ = colorProgram_ ? Link(kMeshVertex, kMeshFragment, desktop_, error) : 0;
  if (!screenProgram_ || !colorProgram_ || !meshProgram_) return false;
  uColorSize_ = glGetUniformLocation(colorProgram_, "u_size");
  uColorDepth_ = glGetUniformLocation(colorProgram_, "u_depth");
  glGenSamplers(1, &nearestSampler_);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  uScreenSize_ = glGetUniformLocation(screenProgram_, "u_size");
  uScreenDepth_ = glGetUniformLocation(screenProgram_, "u_depth");
  uScreenTex_ = glGetUniformLocation(screenProgram_, "u_tex");
  uViewProj_ = glGetUniformLocation(meshProgram_, "u_viewProj");
  uView_ = glGetUniformLocation(meshProgram_, "u_view");
  uCamPos_ = glGetUniformLocation(meshProgram_, "u_camPos");
  uForward_ = glGetUniformLocation(meshProgram_, "u_forward");
  uOrtho_ = glGetUniformLocation(meshProgram_, "u_ortho");
  uAmbient_ = glGetUniformLocation(meshProgram_, "u_ambient");
  uLightCount_ = glGetUniformLocation(meshProgram_, "u_lightCount");
  uLightPos_ = glGetUniformLocation(meshProgram_, "u_lightPos");
  uLightColor_ = glGetUniformLocation(meshProgram_, "u_lightColor");
  uShading_ = glGetUniformLocation(meshProgram_, "u_shading");
  uSpecular_ = glGetUniformLocation(meshProgram_, "u_specular");
  uEmission_ = glGetUniformLocation(meshProgram_, "u_emission");
  uCutoff_ = glGetUniformLocation(meshProgram_, "u_cutoff");
  uMeshTex_ = glGetUniformLocation(meshProgram_, "u_tex");
  uMatcap_ = glGetUniformLocation(meshProgram_, "u_matcap");
  glUseProgram(screenProgram_);
  glUniform1i(uScreenTex_, 0);
  glUseProgram(meshProgram_);
  glUniform1i(uMeshTex_, 0);
  glUniform1i(uMatcap_, 1);
  glUseProgram(0);

  glGenVertexArrays(1, &screenVao_);
  glGenBuffers(1, &screenVbo_);
  glGenBuffers(1, &screenIbo_);
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIbo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, x)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, r)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, u)));

  glGenVertexArrays(1, &meshVao_);
  glGenBuffers(1, &meshVbo_);
  glGenBuffers(1, &meshIbo_);
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
  for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, r)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false, false);
  glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_DITHER);

  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  name_ = std::string(ver ? ver : "GL") + " (" + (renderer ? renderer : "?") + ")";
  generation_ = ++g_generation;
  ready_ = true;
  blend_ = depth_ = cull_ = -1;
  program_ = 0;
  g_device = this;
  return true;
}

void Device::Shutdown() {
  if (!ready_) {
    if (g_device == this) g_device = nullptr;
    return;
  }
  for (int i = 0; i < 2; ++i) {
    if (fenceSync_[i]) glDeleteSync(static_cast<GLsync>(fenceSync_[i]));
    fenceSync_[i] = nullptr;
  }
  for (auto& t : renderTargets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
  }
  renderTargets_.clear();
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolveFbo_ && resolveFbo_ != drawFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (drawColor_) glDeleteRenderbuffers(1, &drawColor_);
  if (drawDepth_) glDeleteRenderbuffers(1, &drawDepth_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  drawFbo_ = resolveFbo_ = drawColor_ = drawDepth_ = resolveColor_ = 0;
  screenW_ = screenH_ = 0;
  glDeleteProgram(screenProgram_);
  glDeleteProgram(colorProgram_);
  glDeleteSamplers(1, &nearestSampler_);
  glDeleteProgram(meshProgram_);
  glDeleteVertexArrays(1, &screenVao_);
  glDeleteVertexArrays(1, &meshVao_);
  GLuint bufs[4] = {screenVbo_, screenIbo_, meshVbo_, meshIbo_};
  glDeleteBuffers(4, bufs);
  glDeleteTextures(1, &white_);
  if (matcap_) glDeleteTextures(1, &matcap_);
  matcap_ = 0;
  ready_ = false;
  // Textures of this context are gone with it; they notice by the generation.
  generation_ = 0;
  if (g_device == this) g_device = nullptr;
}

bool Device::EnsureScreen(int width, int height, int samples) {
  if (samples > 1) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::min(samples, static_cast<int>(most));
  }
  if (width == screenW_ && height == screenH_ && samples == samples_ && drawFbo_) return true;
  Flush();
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolveFbo_ && resolveFbo_ != drawFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (drawColor_) glDeleteRenderbuffers(1, &drawColor_);
  if (drawDepth_) glDeleteRenderbuffers(1, &drawDepth_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  drawFbo_ = resolveFbo_ = drawColor_ = drawDepth_ = resolveColor_ = 0;
  screenW_ = width;
  screenH_ = height;
  samples_ = samples;
  glGenFramebuffers(1, &drawFbo_);
  glGenRenderbuffers(1, &drawColor_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
  RenderbufferStorage(samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
  // The depth buffer comes with the first mesh (EnsureScreenDepth): 2D scenes never need it.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("The screen framebuffer could not be made");
    return false;
  }
  if (samples > 1) {
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  } else {
    resolveFbo_ = drawFbo_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width, height);
  return true;
}

void Device::EnsureScreenDepth() {
  if (drawDepth_ || !drawFbo_) return;
  glGenRenderbuffers(1, &drawDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
  RenderbufferStorage(samples_, GL_DEPTH24_STENCIL8, screenW_, screenH_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
  // Nothing drew depth yet this frame: start as a clear would.
  if (scissorOn_) glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  depth_ = -1;
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (scissorOn_) glEnable(GL_SCISSOR_TEST);
}

void Device::BindTarget(const Target& t) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, t.width, t.height);
}

void Device::BeginFrame() {
  DriverClock clock(*this);
  targets_.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, screenW_, screenH_);
  ClearScissor();
  camera_ = {};
  cameraDirty_ = true;
}

void Device::EndFrame(int windowW, int windowH) {
  DriverClock clock(*this);
  Flush();
  if (resolveFbo_ != drawFbo_) {
    glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (windowW > 0 && windowH > 0) {
    glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW, windowH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    float scale = std::min(static_cast<float>(windowW) / static_cast<float>(screenW_),
                           static_cast<float>(windowH) / static_cast<float>(screenH_));
    int w = static_cast<int>(std::lround(screenW_ * scale)), h = static_cast<int>(std::lround(screenH_ * scale));
    int x = (windowW - w) / 2, y = (windowH - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, screenW_, screenH_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  // At most two frames in flight: wait for the one before the last, then fence this one.
  int slot = frameIndex_ & 1;
  if (fenceSync_[slot]) {
    glClientWaitSync(static_cast<GLsync>(fenceSync_[slot]), GL_SYNC_FLUSH_COMMANDS_BIT, 5000000000ull);
    glDeleteSync(static_cast<GLsync>(fenceSync_[slot]));
  }
  fenceSync_[slot] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  ++frameIndex_;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, screenW_, screenH_);
}

bool Device::ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  DriverClock clock(*this);
  if (!drawFbo_) return false;
  Flush();
  if (resolveFbo_ != drawFbo_) {
    glDisable(GL_SCISSOR_TEST);
    scissorOn_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  width = screenW_;
  height = screenH_;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.empty() ? drawFbo_ : targets_.back().fbo);
  // GL rows run bottom up; images top down.
  FlipRows(rgba, width, height);
  return true;
}

Device::RenderTarget* Device::FindTarget(const Texture& t, bool make) {
  for (auto& r : renderTargets_) {
    if (r.texture == &t) {
      if (r.width == t.width() && r.height == t.height()) return &r;
      glDeleteFramebuffers(1, &r.fbo);
      glDeleteRenderbuffers(1, &r.depth);
      r = renderTargets_.back();
      renderTargets_.pop_back();
      break;
    }
  }
  if (!make) return nullptr;
  GLuint color = TextureName(t);
  if (!color) return nullptr;
  RenderTarget r{&t, 0, 0, t.width(), t.height()};
  glGenFramebuffers(1, &r.fbo);
  glGenRenderbuffers(1, &r.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, r.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, r.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, r.width, r.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, r.depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.empty() ? drawFbo_ : targets_.back().fbo);
  if (!ok) {
    glDeleteFramebuffers(1, &r.fbo);
    glDeleteRenderbuffers(1, &r.depth);
    return nullptr;
  }
  renderTargets_.push_back(r);
  return &renderTargets_.back();
}

bool Device::PushTarget(const Texture& texture) {
  DriverClock clock(*this);
  Flush();
  RenderTarget* r = FindTarget(texture, true);
  if (!r) return false;
  targets_.push_back({r->fbo, r->width, r->height});
  BindTarget(targets_.back());
  return true;
}

void Device::PopTarget() {
  DriverClock clock(*this);
  Flush();
  if (!targets_.empty()) targets_.pop_back();
  if (targets_.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, screenW_, screenH_);
  } else {
    BindTarget(targets_.back());
  }
}

bool Device::ReadTarget(const Texture& texture, std::vector<std::uint8_t>& rgba) {
  DriverClock clock(*this);
  Flush();
  RenderTarget* r = FindTarget(texture, true);
  if (!r) return false;
  rgba.resize(static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, r->width, r->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.empty() ? drawFbo_ : targets_.back().fbo);
  return true;  // already top row first
}

void Device::SetScissor(int x, int y, int w, int h) {
  bool on = w >= 0;
  int th = targets_.empty() ? screenH_ : targets_.back().height;
  // GL counts rows from the bottom; render textures keep their top row first.
  int gx = x, gy = targets_.empty() ? th - y - h : y;
  if (on == scissorOn_ && (!on || (scissor_[0] == gx && scissor_[1] == gy && scissor_[2] == w && scissor_[3] == h))) return;
  DriverClock clock(*this);
  Flush();
  ++stats_.stateChanges;
  if (on) {
    if (!scissorOn_) glEnable(GL_SCISSOR_TEST);
    glScissor(gx, gy, w, h);
    scissor_[0] = gx;
    scissor_[1] = gy;
    scissor_[2] = w;
    scissor_[3] = h;
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  scissorOn_ = on;
}

void Device::Clear(float r, float g, float b, float a, bool color, bool depth) {
  DriverClock clock(*this);
  Flush();
  if (discardScreen_ && targets_.empty()) return;
  GLbitfield bits = 0;
  if (color) {
    glClearColor(r, g, b, a);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    depth_ = -1;
    glClearDepthf(1.0f);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

void Device::SetCamera(const CameraData& camera) {
  Flush();
  camera_ = camera;
  cameraDirty_ = true;
}

void Device::UseProgram(unsigned program) {
  if (program_ != program) {
    glUseProgram(program);
    program_ = program;
  }
}

void Device::ApplyBlend(Blend b) {
  int v = static_cast<int>(b);
  if (blend_ == v) return;
  ++stats_.stateChanges;
  if (b == Blend::Opaque) {
    glDisable(GL_BLEND);
  } else {
    if (blend_ <= 0) glEnable(GL_BLEND);
    switch (b) {
      case Blend::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
      case Blend::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
      case Blend::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
      case Blend::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
      case Blend::Opaque: break;
    }
  }
  blend_ = v;
}

void Device::ApplyDepth(Depth d, float offset) {
  int v = static_cast<int>(d);
  if (depth_ != v) {
    if (d == Depth::Off) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthMask(d == Depth::TestWrite ? GL_TRUE : GL_FALSE);
    }
    depth_ = v;
  }
  if (offset != offset_) {
    if (offset != 0.0f) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(offset, offset);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    offset_ = offset;
  }
}

void Device::ApplyCull(bool cull) {
  int v = cull ? 1 : 0;
  if (cull_ == v) return;
  if (cull) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  cull_ = v;
}

void Device::DrawScreen(const ScreenState& state, std::span<const ScreenVertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  if (pending_ == Pending::Mesh) Flush();
  pending_ = Pending::Screen;
  const auto [x0, y0, x1, y1] = BoundsOf(vertices);
  // The area drawn: corners clamped to the target's edges and the scissor's (exact for the
  // upright quads most draws are), so what lies beyond them is not counted.
  const int targetH = targets_.empty() ? screenH_ : targets_.back().height;
  glm::vec2 low{0.0f}, high{static_cast<float>(targets_.empty() ? screenW_ : targets_.back().width),
                            static_cast<float>(targetH)};
  if (scissorOn_) {
    const int top = targets_.empty() ? targetH - scissor_[1] - scissor_[3] : scissor_[1];  // rows from the top
    low = glm::max(low, glm::vec2(static_cast<float>(scissor_[0]), static_cast<float>(top)));
    high = glm::max(low, glm::min(high, glm::vec2(static_cast<float>(scissor_[0] + scissor_[2]),
                                                  static_cast<float>(top + scissor_[3]))));
  }
  auto on = [&](int index) {
    const ScreenVertex& v = vertices[static_cast<std::size_t>(index)];
    return glm::clamp(glm::vec2(v.x, v.y), low, high);
  };
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec2 a = on(indices[i]), b = on(indices[i + 1]), c = on(indices[i + 2]);
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  stats_.pixels += area;
  if (state.blend == Blend::Opaque) stats_.opaquePixels += area;
  if (state.texture == 0) stats_.plainPixels += area;
  else if (state.nearest) stats_.nearestPixels += area;
  // Nearest sampling only speeds up quads shown at their size, which filtered sampling draws the
  // same: a batch mixing both is drawn filtered.
  auto joins = [&](const ScreenState& batch) {
    return batch.texture == state.texture && batch.blend == state.blend && batch.depth == state.depth;
  };
  // Look back for a batch of the same state that nothing queued since overlaps (touching counts).
  constexpr std::size_t kLookBack = 32;
  constexpr std::size_t kMostVertices = 60000;
  ScreenBatch* into = nullptr;
  for (std::size_t k = screenCount_, seen = 0; k > 0 && seen < kLookBack; --k, ++seen) {
    ScreenBatch& b = screenBatches_[k - 1];
    if (joins(b.state) && b.vertices.size() + vertices.size() <= kMostVertices) {
      into = &b;
      break;
    }
    if (b.x0 <= x1 && x0 <= b.x1 && b.y0 <= y1 && y0 <= b.y1) break;
  }
  if (!into) {
    if (screenCount_ == screenBatches_.size()) screenBatches_.emplace_back();
    into = &screenBatches_[screenCount_++];
    into->state = state;
    into->vertices.clear();
    into->indices.clear();
    into->x0 = x0;
    into->y0 = y0;
    into->x1 = x1;
    into->y1 = y1;
  } else {
    into->state.nearest = into->state.nearest && state.nearest;
    into->x0 = std::min(into->x0, x0);
    into->y0 = std::min(into->y0, y0);
    into->x1 = std::max(into->x1, x1);
    into->y1 = std::max(into->y1, y1);
  }
  auto base = static_cast<std::uint32_t>(into->vertices.size());
  into->vertices.insert(into->vertices.end(), vertices.begin(), vertices.end());
  for (int i : indices) into->indices.push_back(base + static_cast<std::uint32_t>(i));
}

void Device::CountMesh(const MeshState& state, std::span<const MeshVertex> vertices,
                       std::span<const std::uint32_t> indices) {
  const double start = ThreadCpuMs();
  const Target* target = targets_.empty() ? nullptr : &targets_.back();
  const double halfW = 0.5 * (target ? target->width : screenW_), halfH = 0.5 * (target ? target->height : screenH_);
  // Each corner on the screen (clamped to its edges); behind the camera: none.
  auto corner = [&](std::uint32_t i, glm::vec2& out) {
    const glm::vec4 c = camera_.viewProj * glm::vec4(vertices[i].position, 1.0f);
    if (c.w <= 1e-6f) return false;
    out = glm::clamp(glm::vec2(c) / c.w, glm::vec2(-1.0f), glm::vec2(1.0f));
    return true;
  };
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    glm::vec2 a, b, c;
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) continue;
    if (!corner(indices[i], a) || !corner(indices[i + 1], b) || !corner(indices[i + 2], c)) continue;
    const double twice = static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    if (state.cull && twice > 0.0) continue;  // fronts wind clockwise on the screen
    if (twice == 0.0) continue;
    area += std::abs(twice) * 0.5 * halfW * halfH;
    ++stats_.meshFacing;
  }
  stats_.meshTriangles += static_cast<long>(indices.size() / 3);
  stats_.meshPixels += area;
  stats_.countCpuMs += ThreadCpuMs() - start;
}

void Device::DrawMesh(const MeshState& state, std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices) {
  if (vertices.empty() || indices.empty()) return;
  if (countMeshes_) CountMesh(state, vertices, indices);
  if (pending_ != Pending::Mesh || !(state == meshState_)) {
    Flush();
    meshState_ = state;
    pending_ = Pending::Mesh;
  }
  auto base = static_cast<std::uint32_t>(meshVerts_.size());
  meshVerts_.insert(meshVerts_.end(), vertices.begin(), vertices.end());
  for (std::uint32_t i : indices) meshIdx_.push_back(base + i);
}

void Device::Flush() {
  // Cleared first: a flush may upload a texture, which must not flush again.
  Pending p = pending_;
  pending_ = Pending::None;
  if (p == Pending::Screen) FlushScreen();
  else if (p == Pending::Mesh) FlushMesh();
}

void Device::Finish() {
  Flush();
  glFinish();
}

void Device::FlushScreen() {
  std::size_t count = screenCount_;
  screenCount_ = 0;
  if (count == 0 || (discardScreen_ && targets_.empty())) return;
  // Every queued batch goes up in one buffer and is drawn from its own range of it.
  screenVerts_.clear();
  screenIdx_.clear();
  for (std::size_t k = 0; k < count; ++k) {
    const ScreenBatch& b = screenBatches_[k];
    auto base = static_cast<std::uint32_t>(screenVerts_.size());
    screenVerts_.insert(screenVerts_.end(), b.vertices.begin(), b.vertices.end());
    for (std::uint32_t i : b.indices) screenIdx_.push_back(base + i);
  }
  DriverClock clock(*this);
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(screenVerts_.size() * sizeof(ScreenVertex)), screenVerts_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(screenIdx_.size() * sizeof(std::uint32_t)), screenIdx_.data(),
               GL_STREAM_DRAW);
  int tw = targets_.empty() ? screenW_ : targets_.back().width, th = targets_.empty() ? screenH_ : targets_.back().height;
  std::size_t first = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const ScreenBatch& b = screenBatches_[k];
    const ScreenState& s = b.state;
    bool textured = s.texture != 0;
    UseProgram(textured ? screenProgram_ : colorProgram_);
    float mode = 0.0f;
    if (s.depth != Depth::Off && camera_.active) mode = camera_.orthographic ? 2.0f : 1.0f;
    // Uniforms are set only when they change: each change makes the driver validate again.
    ScreenUniforms u{static_cast<float>(tw), static_cast<float>(th), targets_.empty() ? 1.0f : -1.0f, mode, camera_.depthA, camera_.depthB};
    ScreenUniforms& last = textured ? texturedUniforms_ : colorUniforms_;
    if (!(last == u)) {
      glUniform3f(textured ? uScreenSize_ : uColorSize_, u.w, u.h, u.flip);
      glUniform3f(textured ? uScreenDepth_ : uColorDepth_, u.mode, u.a, u.b);
      last = u;
    }
    ApplyBlend(s.blend);
    ApplyDepth(mode > 0.0f ? s.depth : Depth::Off, 0.0f);
    ApplyCull(false);
    if (textured) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, s.texture);
      glBindSampler(0, s.nearest ? nearestSampler_ : 0);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    first += b.indices.size();
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(b.indices.size() / 3);
  }
}

unsigned Device::MatcapDefault() {
  if (matcap_) return matcap_;
  // A glossy studio sphere: soft key light from the upper left, a rim, a bright highlight.
  constexpr int n = 64;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) / n * 2.0f - 1.0f, v = (y + 0.5f) / n * 2.0f - 1.0f;
      float r2 = std::min(u * u + v * v, 1.0f);
      float z = std::sqrt(1.0f - r2);
      glm::vec3 nrm(u, v, z);
      glm::vec3 l = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.65f));
      float diff = std::max(0.0f, glm::dot(nrm, l));
      glm::vec3 h = glm::normalize(l + glm::vec3(0, 0, 1));
      float spec = std::pow(std::max(0.0f, glm::dot(nrm, h)), 60.0f);
      float rim = std::pow(1.0f - z, 3.0f) * 0.35f;
      float c = std::clamp(0.22f + 0.5f * diff + rim + spec * 0.9f, 0.0f, 1.0f);
      std::size_t i = (static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4;
      auto b = static_cast<std::uint8_t>(std::lround(c * 255.0f));
      px[i] = px[i + 1] = px[i + 2] = b;
      px[i + 3] = 255;
    }
  }
  matcap_ = MakeTexture(n, n, px.data(), true, false);
  return matcap_;
}

void Device::FlushMesh() {
  DriverClock clock(*this);
  if (meshIdx_.empty() || (discardScreen_ && targets_.empty())) {
    meshVerts_.clear();
    meshIdx_.clear();
    return;
  }
  // Screen draws tested against depth before the first mesh pass everywhere, as against a cleared
  // buffer: only meshes write depth.
  if (targets_.empty()) EnsureScreenDepth();
  UseProgram(meshProgram_);
  if (cameraDirty_) {
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(camera_.viewProj));
    glUniformMatrix4fv(uView_, 1, GL_FALSE, glm::value_ptr(camera_.worldToCamera));
    glUniform3fv(uCamPos_, 1, glm::value_ptr(camera_.position));
    glUniform3fv(uForward_, 1, glm::value_ptr(camera_.forward));
    glUniform1f(uOrtho_, camera_.orthographic ? 1.0f : 0.0f);
    glUniform3fv(uAmbient_, 1, glm::value_ptr(camera_.ambient));
    int n = std::min(static_cast<int>(camera_.lights.size()), kMaxLights);
    glUniform1i(uLightCount_, n);
    if (n > 0) {
      // The shader takes two arrays; the lights hold position and colour side by side.
      std::array<glm::vec4, kMaxLights> positions{}, colors{};
      for (int i = 0; i < n; ++i) {
        positions[static_cast<std::size_t>(i)] = camera_.lights[static_cast<std::size_t>(i)].position;
        colors[static_cast<std::size_t>(i)] = camera_.lights[static_cast<std::size_t>(i)].color;
      }
      glUniform4fv(uLightPos_, n, glm::value_ptr(positions[0]));
      glUniform4fv(uLightColor_, n, glm::value_ptr(colors[0]));
    }
    cameraDirty_ = false;
  }
  const MeshState& s = meshState_;
  glUniform1i(uShading_, static_cast<int>(s.shading));
  glUniform4f(uSpecular_, s.specular.x, s.specular.y, s.specular.z, s.shininess);
  glUniform3fv(uEmission_, 1, glm::value_ptr(s.emission));
  glUniform1f(uCutoff_, s.cutoff);
  ApplyBlend(s.blend);
  ApplyDepth(s.depth, s.depthOffset);
  ApplyCull(s.cull);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, s.shading == Shading::Matcap ? (s.matcap ? TextureName(*s.matcap) : MatcapDefault()) : white_);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);
  unsigned tex = s.texture ? TextureName(*s.texture) : 0;
  glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshVerts_.size() * sizeof(MeshVertex)), meshVerts_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshIdx_.size() * sizeof(std::uint32_t)), meshIdx_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(meshIdx_.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long>(meshIdx_.size() / 3);
  meshVerts_.clear();
  meshIdx_.clear();
}

unsigned Device::TextureName(const Texture& t) {
  if (!ready_ || t.width() <= 0 || t.height() <= 0) return 0;
  if (t.gpuGeneration_ != generation_) {
    t.gpuName_ = 0;  // made by an older context, gone with it
    t.gpuGeneration_ = generation_;
    t.gpuVersion_ = 0;
  }
  bool linear = t.filterMode != FilterMode::Point;
  bool repeat = t.wrapMode == WrapMode::Repeat;
  if (t.gpuName_ && t.gpuVersion_ == t.version_ && t.gpuLinear_ == linear && t.gpuRepeat_ == repeat &&
      t.gpuWidth_ == t.width() && t.gpuHeight_ == t.height()) {
    return t.gpuName_;  // up to date: the common case, no GL call
  }
  DriverClock clock(*this);
  if (t.gpuName_ && (t.gpuWidth_ != t.width() || t.gpuHeight_ != t.height())) {
    // What is batched may still draw from the old texture.
    if (pending_ != Pending::None) Flush();
    for (auto& r : renderTargets_) {
      if (r.texture == &t) FindTarget(t, false);
    }
    glDeleteTextures(1, &t.gpuName_);
    t.gpuName_ = 0;
  }
  if (!t.gpuName_ && t.onDevice()) {
    // Made clear; the blocks written so far go up below.
    if (pending_ != Pending::None) Flush();
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4, 0);
    t.gpuName_ = MakeTexture(t.width(), t.height(), clear.data(), linear, repeat);
    t.gpuWidth_ = t.width();
    t.gpuHeight_ = t.height();
    t.gpuVersion_ = 0;
    t.gpuLinear_ = linear;
    t.gpuRepeat_ = repeat;
  }
  if (!t.gpuName_) {
    if (pending_ != Pending::None) Flush();
    t.gpuName_ = MakeTexture(t.width(), t.height(), t.renderTexture() ? nullptr : t.pixels().data(), linear, repeat);
    t.gpuWidth_ = t.width();
    t.gpuHeight_ = t.height();
    t.gpuVersion_ = t.version_;
    t.gpuLinear_ = linear;
    t.gpuRepeat_ = repeat;
    t.dirtyAll_ = false;
    t.dirty_[0] = t.dirty_[1] = t.dirty_[2] = t.dirty_[3] = 0;
    if (t.renderTexture()) {
      // Start as the CPU pixels say (clear unless filled).
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    }
    t.LetPixelsGo();
    return t.gpuName_;
  }
  if (t.gpuVersion_ != t.version_ || t.gpuLinear_ != linear || t.gpuRepeat_ != repeat) {
    if (pending_ != Pending::None) Flush();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.gpuName_);
    if (t.gpuVersion_ != t.version_ && t.onDevice()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      for (const Texture::Block& b : t.blocks_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, b.x, b.row, b.w, b.h, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
      std::vector<Texture::Block>().swap(t.blocks_);
    } else if (t.gpuVersion_ != t.version_ && !t.renderTexture()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      const int* d = t.dirty_;
      if (!t.dirtyAll_ && d[2] > d[0] && d[3] > d[1]) {
        // Only the block that changed (atlas pages add a glyph at a time).
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
        const std::uint8_t* first = t.pixels().data() + (static_cast<std::size_t>(d[1]) * static_cast<std::size_t>(t.width()) +
                                                         static_cast<std::size_t>(d[0])) * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, d[0], d[1], d[2] - d[0], d[3] - d[1], GL_RGBA, GL_UNSIGNED_BYTE, first);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
      }
      t.dirtyAll_ = false;
      t.dirty_[0] = t.dirty_[1] = t.dirty_[2] = t.dirty_[3] = 0;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    t.gpuVersion_ = t.version_;
    t.gpuLinear_ = linear;
    t.gpuRepeat_ = repeat;
  }
  return t.gpuName_;
}

void Device::ForgetTexture(unsigned name) {
  DriverClock clock(*this);
  if (!ready_ || !name) return;
  Flush();
  for (std::size_t i = 0; i < renderTargets_.size(); ++i) {
    if (renderTargets_[i].texture && renderTargets_[i].texture->gpuName_ == name) {
      glDeleteFramebuffers(1, &renderTargets_[i].fbo);
      glDeleteRenderbuffers(1, &renderTargets_[i].depth);
      renderTargets_.erase(renderTargets_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  glDeleteTextures(1, &name);
}

}  // namespace engine::gpu
