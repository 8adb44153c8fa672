/*
 * Runs the OpenGL side of drawing: brings a context up and down, keeps the screen framebuffer and
 * a stack of texture targets, and presents or reads back frames. Init has to succeed first, then
 * EnsureScreen makes the framebuffer that BeginFrame and EndFrame work on. Draws are batched, so
 * whatever changes the target, scissor or camera calls Flush first, while the old state still
 * holds. Members such as blend_, depth_, cull_, program_ and scissorOn_ mirror the GL state to
 * skip repeated calls, and code that changes GL directly has to update or invalidate them.
 */
#include "engine/render/gpu.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gpu_internal.h"
#include "engine/render/texture.h"

namespace engine::gpu {

namespace {

Device* g_device = nullptr;
// Counts successful Init calls over all devices, so a context made later gets a new number and 0
// stays free to mean no context.
std::uint64_t g_generation = 0;

}  // namespace

using detail::kMaxLights;
using detail::kColorFragment;
using detail::kMeshFragment;
using detail::kMeshVertex;
using detail::kScreenFragment;
using detail::kScreenVertex;
using detail::Link;
using detail::MakeTexture;

namespace {

// Storage for the bound renderbuffer, multisampled when samples > 1.
void RenderbufferStorage(int samples, GLenum format, int width, int height) {
  if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

}  // namespace

namespace detail {

// The caller owns the returned name, and the texture stays bound to the active unit. Null pixels
// allocate storage with undefined contents. The minifying filter has to be set, because GL's
// default expects mipmaps and none are made here.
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

}  // namespace detail

namespace {

// Swaps rows from both ends towards the middle. With h = 5, rows 0 and 4 then 1 and 3 change
// places, and row 2 stays where it is.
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

namespace detail {
// CPU time of the calling thread, so time it spends asleep waiting for the GPU is not counted. For
// example, 2 s and 500000 ns give 2000.5.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
}  // namespace detail
using detail::ThreadCpuMs;

// Clocks may nest, as one timed method can call another, and the outermost alone adds its time: a
// 3 ms span holding a 1 ms span adds 3, not 4.
Device::DriverClock::DriverClock(Device& device) : device_(device) {
  if (!device_.measureDriver_) return;
  counted_ = true;
  outer_ = device_.driverDepth_++ == 0;
  if (outer_) start_ = ThreadCpuMs();
}

Device::DriverClock::~DriverClock() {
  // Goes by what the constructor did, not by measureDriver_ as it is now, so switching measuring
  // on or off inside a span keeps driverDepth_ balanced.
  if (!counted_) return;
  --device_.driverDepth_;
  if (outer_) device_.stats_.driverCpuMs += ThreadCpuMs() - start_;
}

// Null until an Init succeeds, and null again once that device shuts down.
Device* Current() { return g_device; }

ScreenBounds BoundsOf(std::span<const ScreenVertex> vertices) {
  if (vertices.empty()) return {};
  // Starts from the first vertex rather than from zero, so a shape away from the origin does not
  // stretch to it: x values 5, 2 and 9 give x0 = 2 and x1 = 9.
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

// Needs a current GL context. ready_ and g_device are set at the very end, so after a failure
// Current() does not return a device that is half built.
bool Device::Init(std::string& error) {
  texturedUniforms_ = colorUniforms_ = ScreenUniforms{};  // new programs hold nothing yet
  desktop_ = epoxy_is_desktop_gl();
  int version = epoxy_gl_version();
  // epoxy gives the version as ten times the major plus the minor, so the least accepted is 3.3 on
  // desktop and 3.0 on GL ES.
  if ((desktop_ && version < 33) || (!desktop_ && version < 30)) {
    error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is too old";
    return false;
  }
  screenProgram_ = Link(kScreenVertex, kScreenFragment, desktop_, error);
  // Linked only after the first program succeeded, so the error text of a failed first link is not
  // replaced.
  colorProgram_ = screenProgram_ ? Link(kScreenVertex, kColorFragment, desktop_, error) : 0;
  if (!screenProgram_ || !colorProgram_) return false;
  // The plainest mesh variant is built now, so a context that cannot run them says so at once.
  for (MeshProgram& m : meshPrograms_) m = MeshProgram{};
  MeshState plain;
  plain.shading = Shading::Unlit;
  if (!ProgramFor(plain)) {
    error = "the mesh shader does not build";
    return false;
  }
  uColorSize_ = glGetUniformLocation(colorProgram_, "u_size");
  uColorDepth_ = glGetUniformLocation(colorProgram_, "u_depth");
  // A sampler object bound to a texture unit overrides the filter and wrap stored in the texture,
  // so a texture can be read unfiltered without changing its own parameters.
  glGenSamplers(1, &nearestSampler_);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  uScreenSize_ = glGetUniformLocation(screenProgram_, "u_size");
  uScreenDepth_ = glGetUniformLocation(screenProgram_, "u_depth");
  uScreenTex_ = glGetUniformLocation(screenProgram_, "u_tex");
  // glUniform1i writes to the program in use, so the program is bound first. Unbinding it
  // afterwards agrees with program_ = 0 below.
  glUseProgram(screenProgram_);
  glUniform1i(uScreenTex_, 0);
  glUseProgram(0);

  glGenVertexArrays(1, &screenVao_);
  glGenBuffers(1, &screenVbo_);
  glGenBuffers(1, &screenIbo_);
  // The vertex array records the index buffer binding and, for each attribute, the array buffer
  // bound when glVertexAttribPointer is called. Both buffers therefore have to be bound before the
  // pointers are set.
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIbo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, x)));
  // The four colour bytes are normalized, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, r)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<void*>(offsetof(ScreenVertex, u)));

  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &orderIbo_);
  // Unbound so that a later index buffer binding does not alter the screen's vertex array.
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
  // -1 matches no real state, so the first Apply call of each kind sets GL whatever the context
  // held before.
  blend_ = depth_ = cull_ = frontFace_ = -1;
  program_ = 0;
  g_device = this;
  return true;
}

// The context must still be current, since the GL objects are deleted here. Calling it again does
// no GL work, which lets the destructor call it after an explicit Shutdown.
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
  // Without multisampling both members hold the same framebuffer, which must be deleted once.
  if (resolveFbo_ && resolveFbo_ != drawFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (drawColor_) glDeleteRenderbuffers(1, &drawColor_);
  if (drawDepth_) glDeleteRenderbuffers(1, &drawDepth_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  drawFbo_ = resolveFbo_ = drawColor_ = drawDepth_ = resolveColor_ = 0;
  screenW_ = screenH_ = 0;
  glDeleteProgram(screenProgram_);
  glDeleteProgram(colorProgram_);
  glDeleteSamplers(1, &nearestSampler_);
  for (MeshProgram& m : meshPrograms_) {
    if (m.program) glDeleteProgram(m.program);
    m = MeshProgram{};
  }
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    GLuint mb[2] = {m.vbo, m.ibo};
    glDeleteBuffers(2, mb);
  }
  meshes_.clear();
  instances_.clear();
  pending_ = Pending::None;
  glDeleteVertexArrays(1, &screenVao_);
  GLuint bufs[4] = {screenVbo_, screenIbo_, instanceVbo_, orderIbo_};
  glDeleteBuffers(4, bufs);
  glDeleteTextures(1, &white_);
  if (matcap_) glDeleteTextures(1, &matcap_);
  matcap_ = 0;
  ready_ = false;
  // Textures of this context are gone with it; they notice by the generation.
  generation_ = 0;
  if (g_device == this) g_device = nullptr;
}

// Makes or remakes the screen framebuffer when its size or sample count changes. The old contents
// are lost, and so is the depth buffer, until EnsureScreenDepth makes a new one.
bool Device::EnsureScreen(int width, int height, int samples) {
  if (samples > 1) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Clamped before the comparison below: a request for 8 samples where 4 is the limit becomes 4
    // and matches the existing buffer, instead of rebuilding it on every call.
    samples = std::min(samples, static_cast<int>(most));
  }
  if (width == screenW_ && height == screenH_ && samples == samples_ && drawFbo_) return true;
  // Waiting draws belong to the old framebuffer and have to go out before it is deleted.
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
    // A multisampled buffer cannot be read with glReadPixels or scaled in a blit, so a
    // single-sampled buffer of the same size receives the resolved image.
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

// Does nothing when a depth buffer exists or there is no screen yet. The sample count has to equal
// that of the colour buffer, or the framebuffer would be incomplete. The scissor is lifted for the
// clear, which would otherwise reach no further than its box.
void Device::EnsureScreenDepth() {
  if (drawDepth_ || !drawFbo_) return;
  glGenRenderbuffers(1, &drawDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
  RenderbufferStorage(samples_, GL_DEPTH24_STENCIL8, screenW_, screenH_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
  // Nothing drew depth yet this frame: start as a clear would.
  if (scissorOn_) glDisable(GL_SCISSOR_TEST);
  // glClear obeys the depth mask, so writing has to be on. The mask may now differ from what
  // depth_ recorded, and -1 makes the next ApplyDepth set it again.
  glDepthMask(GL_TRUE);
  depth_ = -1;
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (scissorOn_) glEnable(GL_SCISSOR_TEST);
}

void Device::BindTarget(const Target& t) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  // The viewport belongs to the context, not to the framebuffer, so it has to follow each change
  // of target.
  glViewport(0, 0, t.width, t.height);
}

void Device::BeginFrame() {
  DriverClock clock(*this);
  targets_.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, screenW_, screenH_);
  ClearScissor();
  // Resetting camera_ would throw away the vector's storage, so the lights are moved out, emptied
  // and moved back.
  auto lights = std::move(camera_.lights);  // keeps its room for the next camera
  lights.clear();
  camera_ = {};
  camera_.lights = std::move(lights);
  ++cameraSerial_;
}

// Resolves, presents and fences the frame. A window size of zero skips the presenting, while the
// fence and mesh upkeep still run.
void Device::EndFrame(int windowW, int windowH) {
  DriverClock clock(*this);
  Flush();
  if (resolveFbo_ != drawFbo_) {
    // Blits are clipped by the scissor too, so it is switched off to copy the whole picture.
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
    // The smaller ratio keeps the whole picture visible, with black bars over the rest. A 1280x720
    // screen in a 1000x1000 window has scale 0.78125, giving 1000x563 at x = 0, y = 218.
    float scale = std::min(static_cast<float>(windowW) / static_cast<float>(screenW_),
                           static_cast<float>(windowH) / static_cast<float>(screenH_));
    int w = static_cast<int>(std::lround(screenW_ * scale)), h = static_cast<int>(std::lround(screenH_ * scale));
    int x = (windowW - w) / 2, y = (windowH - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, screenW_, screenH_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  // At most two frames in flight: wait for the one before the last, then fence this one.
  int slot = frameIndex_ & 1;
  // Slots alternate, so frame 5 uses slot 1 and finds the fence of frame 3 there. The wait ends
  // after 5 seconds at the latest, so a stalled GPU does not hang the program for good.
  if (fenceSync_[slot]) {
    glClientWaitSync(static_cast<GLsync>(fenceSync_[slot]), GL_SYNC_FLUSH_COMMANDS_BIT, 5000000000ull);
    glDeleteSync(static_cast<GLsync>(fenceSync_[slot]));
  }
  fenceSync_[slot] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  ++frameIndex_;
  ForgetUnusedMeshes();
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, screenW_, screenH_);
}

// Can be called in mid-frame: it flushes and resolves by itself, then binds the current target
// again. The thread waits until the GPU has finished the drawing, so it is costly.
bool Device::ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  DriverClock clock(*this);
  if (!drawFbo_) return false;
  Flush();
  if (resolveFbo_ != drawFbo_) {
    glDisable(GL_SCISSOR_TEST);
    // Recording the change matters: a later SetScissor with the same box then sees a difference
    // and enables the test again.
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

// Finds a texture's framebuffer by the texture's address, and drops an entry whose size no longer
// matches. The pointer points into renderTargets_, so it holds only until that list next changes.
Device::RenderTarget* Device::FindTarget(const Texture& t, bool make) {
  for (auto& r : renderTargets_) {
    if (r.texture == &t) {
      if (r.width == t.width() && r.height == t.height()) return &r;
      glDeleteFramebuffers(1, &r.fbo);
      glDeleteRenderbuffers(1, &r.depth);
      // The last entry fills the gap: with A, B, C and a stale A, the list becomes C, B. Order is
      // free to change because lookup scans the whole list.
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
  // The enclosing target is bound again before the result is checked, so a failure also leaves the
  // binding as targets_ describes it.
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.empty() ? drawFbo_ : targets_.back().fbo);
  if (!ok) {
    glDeleteFramebuffers(1, &r.fbo);
    glDeleteRenderbuffers(1, &r.depth);
    return nullptr;
  }
  renderTargets_.push_back(r);
  return &renderTargets_.back();
}

// Call PopTarget only after this returned true: a failed push leaves the stack unchanged, and
// popping then would remove the enclosing target.
bool Device::PushTarget(const Texture& texture) {
  DriverClock clock(*this);
  Flush();
  RenderTarget* r = FindTarget(texture, true);
  if (!r) return false;
  // The values are copied, because entries of renderTargets_ can move while the target is on the
  // stack.
  targets_.push_back({r->fbo, r->width, r->height});
  BindTarget(targets_.back());
  return true;
}

void Device::PopTarget() {
  DriverClock clock(*this);
  // Waiting draws belong to the target being left, so they go out while it is still bound.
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
  // Makes the framebuffer when there is none, so a texture that was not drawn into through
  // PushTarget can be read as well.
  RenderTarget* r = FindTarget(texture, true);
  if (!r) return false;
  rgba.resize(static_cast<std::size_t>(r->width) * static_cast<std::size_t>(r->height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, r->width, r->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.empty() ? drawFbo_ : targets_.back().fbo);
  return true;  // already top row first
}

// A negative width turns clipping off, while a width of zero keeps it on and lets nothing through.
// On a screen 720 high, y = 10 and h = 100 give gy = 610.
void Device::SetScissor(int x, int y, int w, int h) {
  bool on = w >= 0;
  int th = targets_.empty() ? screenH_ : targets_.back().height;
  // GL counts rows from the bottom; render textures keep their top row first.
  int gx = x, gy = targets_.empty() ? th - y - h : y;
  // An unchanged box returns before the Flush, so repeated calls do not split a batch.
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
  // Earlier draws must reach the target before the clear, or they would appear on top of it. This
  // also happens when the clear itself is then skipped.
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
  // Draws still waiting were issued under the old camera, so they go out before camera_ is
  // replaced.
  Flush();
  camera_ = camera;
  ++cameraSerial_;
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
    // Blending is enabled when the recorded state is unknown (-1) or zero. Between two blending
    // modes just the factors change.
    if (blend_ <= 0) glEnable(GL_BLEND);
    switch (b) {
      // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
      // 0.75, where using the colour factors would give 0.5.
      case Blend::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
      case Blend::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
      // Adds light to the colour and leaves the target's alpha as it was.
      case Blend::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
      // The result is target * (source + 1 - source alpha). An opaque 0.5 over 0.8 gives 0.4, and
      // a source of zero colour and zero alpha leaves the target unchanged.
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
      // The mask can stay as it is, because GL writes no depth while the test is disabled.
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthMask(d == Depth::TestWrite ? GL_TRUE : GL_FALSE);
    }
    depth_ = v;
  }
  // Tracked apart from the depth mode, so either can change without setting the other again. The
  // one value serves as both the slope factor and the constant units of the polygon offset.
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

}  // namespace engine::gpu
