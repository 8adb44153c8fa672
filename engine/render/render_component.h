#pragma once
// The base of everything a camera draws in the world: sprites, meshes, lines, trails, 3D text,
// particles. A renderer draws when its object's layer is in the camera's culling mask; the
// transparent queue sorts by sorting layer, then sorting order, then distance (far first).

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace engine {

class Painter;
class Renderer;
struct FrameContext;

class RenderComponent : public Component {
 public:
  RenderComponent() = default;
  ~RenderComponent() override;

  int sortingLayerID = 0;  // an id from Renderer::AddSortingLayer; 0 is "Default"
  int sortingOrder = 0;    // within the layer, higher draws later (on top)
  // Looks the layer up by name ("Default" when unknown, with a warning).
  void SetSortingLayerName(std::string_view name);
  std::string sortingLayerName() const;

  // ---- called by the renderer for each camera
  // Opaque 3D geometry goes into the frame's shared triangle list; true when that was all.
  virtual bool CollectOpaque(FrameContext& /*frame*/) { return false; }
  // The distance used to sort this among the transparent queue.
  virtual float SortDepth(const CameraView& view) const;
  virtual void Draw(FrameContext& frame) = 0;
  // Per-frame work after LateUpdate on scaled time (particles, trails); false: none needed.
  virtual bool wantsSimulation() const { return false; }
  virtual void Simulate(float /*deltaTime*/) {}

  long serial() const { return serial_; }
  Renderer* owner() const { return renderer_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;
  long serial_ = 0;
};

}  // namespace engine
