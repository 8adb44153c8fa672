#pragma once
// Keeps the paint tools and paintable surfaces of a scene together: each frame every enabled
// tool paints the surfaces it touches, and every changed surface hands its pixels to its
// texture once. ClearAll brings every surface back to how it started.

#include <memory>
#include <vector>

#include "engine/painting/paint_surface.h"

namespace engine {

class PaintManager {
 public:
  std::shared_ptr<PaintTool> AddTool(PaintTool tool = {});
  void AddSurface(std::shared_ptr<PaintSurface> surface);
  void RemoveTool(const std::shared_ptr<PaintTool>& tool);
  void RemoveSurface(const std::shared_ptr<PaintSurface>& surface);
  const std::vector<std::shared_ptr<PaintTool>>& tools() const { return tools_; }
  const std::vector<std::shared_ptr<PaintSurface>>& surfaces() const { return surfaces_; }

  // Every enabled tool paints at its position: a sphere on meshes, a disc on sprites. Then each
  // changed surface is flushed to its texture. Returns how many surfaces changed.
  int Step();
  // Sets the colour of every tool.
  void SetColor(Color c);
  // Restores every surface and flushes it.
  void ClearAll();
  // Mean covered fraction over the surfaces (0 without any).
  float CoveredFraction() const;

 private:
  std::vector<std::shared_ptr<PaintTool>> tools_;
  std::vector<std::shared_ptr<PaintSurface>> surfaces_;
};

}  // namespace engine
