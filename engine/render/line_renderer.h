#pragma once
// Lines and trails in the world, drawn as anti-aliased strips facing the camera. Widths are world
// units; along the line t runs 0 (first point / trail head) to 1 (last point / trail end).

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/render/curves.h"
#include "engine/render/render_component.h"

namespace engine {

struct LineStyle {
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  AnimationCurve widthCurve;  // when it has keys: width(t) = widthCurve(t) * widthMultiplier
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  std::optional<Gradient> colorGradient;  // when set, replaces startColor..endColor

  float WidthAt(float t) const;
  Color ColorAt(float t) const;
};

class LineRenderer : public RenderComponent {
 public:
  std::vector<glm::vec3> positions;
  bool loop = false;
  bool useWorldSpace = true;  // false: positions are local to this object
  LineStyle style;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }

  float SortDepth(const CameraView& view) const override;
  void Draw(FrameContext& frame) override;
};

class TrailRenderer : public RenderComponent {
 public:
  float time = 5.0f;               // seconds a point lives
  float minVertexDistance = 0.1f;  // world units between recorded points
  bool emitting = true;            // false: no new points (old ones still fade)
  LineStyle style;

  // Drops every recorded point.
  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  glm::vec3 GetPosition(int index) const;

  bool wantsSimulation() const override { return true; }
  void Simulate(float deltaTime) override;
  void Draw(FrameContext& frame) override;

 private:
  struct Point {
    glm::vec3 position;
    double born;
  };
  std::vector<Point> points_;  // oldest first
  double now_ = 0.0;
};

}  // namespace engine
