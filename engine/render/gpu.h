#pragma once
// The drawing backend: one OpenGL ES 3.0 (or desktop GL 3.3 core) context made by the display,
// screen-space programs and one mesh program per shading mode and light count (compiled when first
// used), dynamic vertex buffers for the screen, meshes kept on the GPU, and the logical screen as
// a framebuffer object with a depth buffer. Only engine/render uses it; no GL
// header appears here, so everything above stays backend-free.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Texture;

namespace gpu {

enum class Blend : std::uint8_t { Opaque, Alpha, Premultiplied, Additive, Multiply };
enum class Depth : std::uint8_t { Off, Test, TestWrite };

// A screen-space vertex: device pixels (y down) and, for world drawing, the view depth.
struct ScreenVertex {
  float x, y, d;
  std::uint8_t r, g, b, a;
  float u, v;
};

// The box the vertices span, device pixels.
struct ScreenBounds {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};
ScreenBounds BoundsOf(std::span<const ScreenVertex> vertices);

// A mesh vertex in the mesh's own space (placed in the world by each draw's model matrix).
struct MeshVertex {
  glm::vec3 position;
  std::uint8_t r, g, b, a;
  glm::vec2 uv;
  glm::vec3 normal;
};

enum class Shading : std::uint8_t { Unlit, Lit, Matcap };

struct MeshState {
  const Texture* texture = nullptr;
  const Texture* matcap = nullptr;
  Shading shading = Shading::Lit;
  glm::vec3 specular{0.0f};
  float shininess = 32.0f;
  glm::vec3 emission{0.0f};
  float cutoff = -1.0f;  // alpha below this is discarded; negative: none
  bool cull = true;
  Blend blend = Blend::Opaque;
  Depth depth = Depth::TestWrite;
  float depthOffset = 0.0f;  // polygon offset units (negative: towards the camera)
  bool operator==(const MeshState&) const = default;
};

struct LightData {
  glm::vec4 position;  // xyz: towards-the-light direction (w 0) or position (w 1)
  glm::vec4 color;     // rgb: colour times intensity, w: range
};

// What a camera pass needs to place world geometry.
struct CameraData {
  bool active = false;
  bool orthographic = false;
  float depthA = 0.0f, depthB = 0.0f;  // clip z = A * viewDepth + B
  glm::mat4 viewProj{1.0f};            // world to clip, over the whole screen
  glm::mat4 worldToCamera{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 ambient{0.4f};
  std::vector<LightData> lights;
};

struct ScreenState {
  unsigned texture = 0;  // GL name; 0: white
  bool nearest = false;  // sample the nearest texel (drawn at its size)
  Blend blend = Blend::Alpha;
  Depth depth = Depth::Off;
  bool operator==(const ScreenState&) const = default;
};

struct Stats {
  long drawCalls = 0;
  long triangles = 0;
  long stateChanges = 0;
  double pixels = 0.0;  // area of the 2D triangles sent, on the target (overdraw measure)
  double opaquePixels = 0.0;  // the part of it drawn without blending
  double plainPixels = 0.0;   // the part drawn without a texture
  double nearestPixels = 0.0;  // the part sampled with the nearest texel
  double driverCpuMs = 0.0;  // this thread's processor time inside GL calls, while measured
  // While counted (SetCountMeshes): the mesh triangles sent, those of them that face the camera
  // and show on the target, their area there (overdraw measure), and this thread's processor
  // time spent counting them.
  long meshTriangles = 0;
  long meshFacing = 0;
  double meshPixels = 0.0;
  double countCpuMs = 0.0;
};

// The device of the current context (null when there is none).
class Device;
Device* Current();

class Device {
 public:
  Device();
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Needs the context current. False with a reason when the context lacks what we need.
  bool Init(std::string& error);
  // Drops every GL object (the context is about to go).
  void Shutdown();
  bool ready() const { return ready_; }
  std::uint64_t generation() const { return generation_; }
  const std::string& name() const { return name_; }

  // ---- frames: the logical screen is an FBO of width x height (multisampled when samples > 1)
  bool EnsureScreen(int width, int height, int samples);
  void BeginFrame();
  // Resolves the frame; presents into the window (letterboxed) when windowW > 0.
  void EndFrame(int windowW, int windowH);
  // Reads the resolved frame: RGBA rows top first.
  bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

  // ---- render targets (textures drawn into): pushes bind a texture's framebuffer
  bool PushTarget(const Texture& texture);
  void PopTarget();
  bool ReadTarget(const Texture& texture, std::vector<std::uint8_t>& rgba);

  // ---- state
  // Device rectangle (y down); width < 0: none.
  void SetScissor(int x, int y, int w, int h);
  void ClearScissor() { SetScissor(0, 0, -1, -1); }
  void Clear(float r, float g, float b, float a, bool color, bool depth);
  void SetCamera(const CameraData& camera);
  const CameraData& camera() const { return camera_; }

  // ---- drawing (batched: same state in a row becomes one draw call)
  void DrawScreen(const ScreenState& state, std::span<const ScreenVertex> vertices, std::span<const int> indices);

  // ---- meshes: uploaded once under a caller's id, drawn from the GPU by model matrix
  // Whether the mesh id is on the GPU at this version (a mesh not drawn for a while is let go).
  bool MeshCurrent(std::uint64_t id, std::uint64_t version);
  void UploadMesh(std::uint64_t id, std::uint64_t version, std::span<const MeshVertex> vertices,
                  std::span<const std::uint32_t> indices);
  // Draws an uploaded mesh placed by model, its vertex colours times color. Draws in a row of one
  // mesh in one state go out as one instanced call. order: this draw's own index list (a
  // see-through mesh's triangles far to near); empty: the uploaded one.
  void DrawMesh(const MeshState& state, std::uint64_t id, const glm::mat4& model, const glm::vec4& color,
                std::span<const std::uint32_t> order = {});
  void Flush();
  // Flushes and waits for the GPU.
  void Finish();

  // GL name of the texture, uploaded or refreshed as needed.
  unsigned TextureName(const Texture& texture);
  void ForgetTexture(unsigned name);

  const Stats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }
  // Times this thread's processor time inside GL calls into stats().driverCpuMs (off by default:
  // reading a thread's clock is a system call), so a bench can tell our work from the driver's.
  void SetMeasureDriver(bool on) { measureDriver_ = on; }
  // While on, draws and clears aimed at the screen are dropped (a frame nobody reads); those into
  // render targets still run, and textures are uploaded when they are next drawn.
  void SetDiscardScreen(bool on) { discardScreen_ = on; }
  // Counts the mesh triangles sent into stats() (off by default: every vertex is projected again),
  // so a bench can draw a baseline of the same picture.
  void SetCountMeshes(bool on) { countMeshes_ = on; }

 private:
  struct Target {
    unsigned fbo = 0;
    int width = 0, height = 0;
  };
  // Adds the processor time of its scope to stats_.driverCpuMs, once however deeply nested.
  class DriverClock {
   public:
    explicit DriverClock(Device& device);
    ~DriverClock();
    DriverClock(const DriverClock&) = delete;
    DriverClock& operator=(const DriverClock&) = delete;

   private:
    Device& device_;
    double start_ = 0.0;
    bool counted_ = false, outer_ = false;
  };
  bool measureDriver_ = false;
  bool discardScreen_ = false;
  bool countMeshes_ = false;
  int driverDepth_ = 0;
  void FlushScreen();
  void FlushMesh();
  struct MeshProgram;
  MeshProgram* ProgramFor(const MeshState& state);
  void ApplyFrontFace(bool mirrored);
  void ForgetUnusedMeshes();
  void ApplyBlend(Blend b);
  void ApplyDepth(Depth d, float offset);
  void ApplyCull(bool cull);
  void UseProgram(unsigned program);
  unsigned MatcapDefault();
  void BindTarget(const Target& t);
  void EnsureScreenDepth();

  bool ready_ = false;
  std::uint64_t generation_ = 0;
  std::string name_;
  bool desktop_ = false;
  unsigned screenProgram_ = 0, colorProgram_ = 0, nearestSampler_ = 0;
  int uColorSize_ = -1, uColorDepth_ = -1;
  unsigned screenVao_ = 0, screenVbo_ = 0, screenIbo_ = 0;
  unsigned instanceVbo_ = 0, orderIbo_ = 0;
  unsigned white_ = 0, matcap_ = 0;
  // screen FBO: draw (maybe multisampled) and resolved
  unsigned drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
  int screenW_ = 0, screenH_ = 0, samples_ = 0;
  std::vector<Target> targets_;
  struct RenderTarget {
    const Texture* texture;
    unsigned fbo, depth;
    int width, height;
  };
  std::vector<RenderTarget> renderTargets_;
  RenderTarget* FindTarget(const Texture& t, bool make);

  // Screen batches waiting to be drawn, in drawing order. A draw may join an earlier batch of the
  // same state when nothing queued after that batch overlaps it: where nothing overlaps, the
  // order of drawing cannot show, so a frame of interleaved icons and labels stays a few calls.
  struct ScreenBatch {
    ScreenState state;
    std::vector<ScreenVertex> vertices;
    std::vector<std::uint32_t> indices;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // bounds of what it draws, device pixels
  };
  std::vector<ScreenBatch> screenBatches_;  // the first screenCount_ are queued; the rest keep their capacity
  std::size_t screenCount_ = 0;
  std::vector<ScreenVertex> screenVerts_;  // the queued batches in one buffer, at a flush
  std::vector<std::uint32_t> screenIdx_;
  // Meshes on the GPU, by the caller's id.
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    long indexCount = 0;
    int lastUsed = 0;
    // Kept only while meshes are counted (SetCountMeshes): the corners and triangles, model space.
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
  };
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  void CountMesh(const MeshState& state, const GpuMesh& mesh, const glm::mat4& model,
                 std::span<const std::uint32_t> order);
  // The mesh batch waiting to be drawn: one mesh in one state, one instance a draw.
  struct Instance {
    float model[16];
    float normal[12];  // the normal matrix's columns, each padded to four
    float color[4];
  };
  MeshState meshState_;
  std::uint64_t meshId_ = 0;
  bool meshMirrored_ = false;
  std::vector<Instance> instances_;
  std::vector<std::uint32_t> meshOrder_;  // a see-through draw's own triangle order
  bool meshOrdered_ = false;
  enum class Pending { None, Screen, Mesh } pending_ = Pending::None;
  CameraData camera_;

  // applied GL state
  int blend_ = -1, depth_ = -1, cull_ = -1, frontFace_ = -1;
  float offset_ = 0.0f;
  unsigned program_ = 0;
  bool scissorOn_ = false;
  int scissor_[4] = {0, 0, 0, 0};
  void* fenceSync_[2] = {nullptr, nullptr};
  int frameIndex_ = 0;
  Stats stats_;
  struct ScreenUniforms {
    float w = -1.0f, h = 0.0f, flip = 0.0f, mode = 0.0f, a = 0.0f, b = 0.0f;
    bool operator==(const ScreenUniforms&) const = default;
  };
  ScreenUniforms texturedUniforms_, colorUniforms_;  // what the two screen programs hold
  int uScreenSize_ = -1, uScreenDepth_ = -1, uScreenTex_ = -1;
  // One mesh program per shading mode, light count, highlights and cut-out, built when first
  // drawn with.
  struct MeshProgram {
    unsigned program = 0;
    bool failed = false;
    std::uint64_t cameraSerial = 0;  // the camera its uniforms hold
    int uViewProj = -1, uView = -1, uCamPos = -1, uForward = -1, uOrtho = -1, uAmbient = -1, uLightPos = -1,
        uLightColor = -1, uSpecular = -1, uEmission = -1, uCutoff = -1;
  };
  // (unlit, matcap, lit with 0..8 lights without or with highlights) x cut-out
  static constexpr int kMeshVariants = 2 * (2 + 9 * 2);
  MeshProgram meshPrograms_[kMeshVariants];
  std::uint64_t cameraSerial_ = 1;
};

}  // namespace gpu
}  // namespace engine
