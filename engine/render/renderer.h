#pragma once
// The renderer module: each frame (Phase::Render) it draws every enabled camera in depth order
// into the display's screen, then the overlay passes (the interface's canvases), then presents.
// After LateUpdate (Phase::PostLate) it advances particles and trails on scaled time.
//
// Within a camera: the clear (colour and depth), then the opaque meshes with depth test and depth
// writes (sorted by material, then near to far), then the cut-out ones, then the transparent
// queue (sprites, transparent meshes, lines, trails, 3D text, particles) by sorting layer, sorting
// order, then distance far to near, tested against the depth buffer but not writing it, so what
// stands behind an opaque mesh stays hidden. The interface's canvases follow without depth.
//
// Without a display (or with --no-render) nothing is drawn, but simulation and camera maths work.
// Headless, the screen's pixels are drawn only when something reads them (see Display).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/painter.h"

namespace engine {

class Display;
class Light;
class RenderComponent;
class SortingGroup;

struct SortingLayer {
  int id = 0;
  std::string name;
};

class MeshRenderer;

// An opaque or cut-out mesh waiting for its turn in a camera.
struct OpaqueItem {
  MeshRenderer* renderer = nullptr;
  int queue = 2000;
  std::uint64_t key = 0;  // same key: same material state, drawn in one batch
  std::uint64_t mesh = 0;  // same mesh too: drawn as instances of one call
  float depth = 0.0f;
  int order = 0;  // place in the queue: the last tie-break
};

// What a renderer component sees while a camera draws.
struct FrameContext {
  Painter& painter;
  const CameraView& view;
  Renderer& renderer;
  std::vector<OpaqueItem>& opaque;
};

class Renderer : public Module {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  Engine& engine() const { return engine_; }

  // ---- sorting layers: drawn in list order ("Default", id 0, first)
  // Appends a layer (or returns the id of an existing one of that name).
  int AddSortingLayer(const std::string& name);
  // -1 when there is no layer of that name.
  int SortingLayerId(std::string_view name) const;
  std::string SortingLayerName(int id) const;
  // Position of the layer in the drawing order (unknown ids sort as Default).
  int SortingLayerOrder(int id) const;
  const std::vector<SortingLayer>& sortingLayers() const { return layers_; }

  // ---- overlay passes: run after every camera, lowest order first (ties: first added first)
  int AddOverlayPass(int order, std::function<void(Painter&)> pass);
  void RemoveOverlayPass(int id);

  // Asked before the cameras draw: true when an overlay will paint every pixel opaquely, so the
  // cameras (and the clear) are skipped.
  void SetScreenCovered(std::function<bool()> covered) { screenCovered_ = std::move(covered); }

  // ---- lighting of opaque and transparent meshes
  Color ambientLight = Color(0.42f, 0.42f, 0.46f, 1.0f);

  // ---- cameras
  Camera* mainCamera() const;
  // Enabled cameras in drawing order (depth, then registration).
  const std::vector<Camera*>& camerasInOrder();
  const std::vector<Light*>& lights() const { return lights_; }

  // Draws one frame with this painter (the Render system calls it with the display's).
  void Render(Painter& painter);
  // Advances particles and trails by dt (the PostLate system calls it with scaled time).
  void Simulate(float dt);

  // ---- what the last Render did
  struct Stats {
    int cameras = 0;
    int drawn = 0;      // renderer components drawn (all cameras)
    int triangles = 0;  // triangles drawn (all cameras and the interface)
    int drawCalls = 0;  // draw calls sent to the GPU
  };
  // (reading them draws a frame still waiting for a reader)
  const Stats& stats();

  // ---- registration (used by the components)
  void Add(RenderComponent* c);
  void Remove(RenderComponent* c);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(SortingGroup* g);
  void Remove(SortingGroup* g);
  // The enabled sorting group a renderer draws with (its nearest one above it), or none.
  SortingGroup* SortingGroupOf(const RenderComponent& c) const;

 private:
  struct Pass {
    int id;
    int order;
    std::function<void(Painter&)> fn;
  };
  // The outer key is the renderer's own, or its sorting group's; the inner one orders the
  // members of a group.
  struct Item {
    int layer;
    int order;
    float depth;
    long long unit;  // the renderer's serial, or a group's (after every renderer serial)
    int innerLayer;
    int innerOrder;
    float innerDepth;
    long serial;
    RenderComponent* component;
  };
  void DrawFrame(Display& display, bool again);
  void DrawCamera(Camera& camera, Painter& painter);
  void DrawOpaque(FrameContext& frame);

  Engine& engine_;
  std::vector<SortingLayer> layers_{{0, "Default"}};
  int nextLayerId_ = 1;
  std::vector<Pass> passes_;
  std::function<bool()> screenCovered_;
  int nextPassId_ = 1;
  std::vector<RenderComponent*> components_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<SortingGroup*> groups_;
  std::vector<Camera*> ordered_;
  std::vector<Camera*> cameraSnapshot_;
  std::vector<Item> items_;
  std::vector<OpaqueItem> opaque_;
  gpu::CameraData cameraData_;
  std::vector<RenderComponent*> simulating_;
  long nextSerial_ = 1;
  int renderSystem_ = 0;
  int simulateSystem_ = 0;
  Stats stats_;
  TimeState deferredTime_;  // the clock of the frame waiting for a reader
};

}  // namespace engine
