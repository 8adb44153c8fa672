/*
 * Turns lists of world points into screen-space strips for the painter. Lines take their points
 * from the caller, while trails record their own in Simulate as the object moves and drop them by
 * age. Both end in DrawWorldLine, which projects each point and asks the style for width and
 * colour at its place along the line.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

float LineStyle::WidthAt(float t) const {
  if (widthCurve.length() > 0) return widthCurve.Evaluate(t) * widthMultiplier;
  return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
}

// Only the plain blend clamps t here; a gradient gets it as given.
Color LineStyle::ColorAt(float t) const {
  if (colorGradient) return colorGradient->Evaluate(t);
  return Color::LerpUnclamped(startColor, endColor, std::clamp(t, 0.0f, 1.0f));
}

namespace {
// Projects world points and draws them as one strip.
void DrawWorldLine(FrameContext& frame, const LineStyle& style, const glm::vec3* pts, std::size_t n, bool loop) {
  thread_local std::vector<LinePoint> screen;
  screen.clear();
  const CameraView& view = frame.view;
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 s = view.WorldToScreen(pts[i]);
    // Points nearer than the near plane are left out, so their neighbours are joined directly. t
    // still counts them, which keeps width and colour in place on the rest.
    if (s.z < view.nearClip) continue;
    float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    screen.push_back({glm::vec2(s), style.WidthAt(t) * view.PixelsPerUnit(s.z), style.ColorAt(t), s.z});
  }
  if (screen.size() >= 2) frame.painter.DrawPolyline(std::span<const LinePoint>(screen), loop);
}
}  // namespace

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
}

// Sorts by the average of the points, or by the object's own position when there are none, which
// also avoids dividing by zero.
float LineRenderer::SortDepth(const CameraView& view) const {
  if (positions.empty()) return view.Depth(transform().position());
  glm::vec3 sum(0.0f);
  for (const auto& p : positions) sum += p;
  glm::vec3 c = sum / static_cast<float>(positions.size());
  return view.Depth(useWorldSpace ? c : transform().TransformPoint(c));
}

void LineRenderer::Draw(FrameContext& frame) {
  if (positions.size() < 2) return;
  if (useWorldSpace) {
    DrawWorldLine(frame, style, positions.data(), positions.size(), loop);
    return;
  }
  thread_local std::vector<glm::vec3> world;
  world.clear();
  glm::mat4 m = transform().localToWorldMatrix();
  for (const auto& p : positions) world.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
  DrawWorldLine(frame, style, world.data(), world.size(), loop);
}

void TrailRenderer::Clear() { points_.clear(); }

glm::vec3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)].position : glm::vec3(0.0f);
}

void TrailRenderer::Simulate(float deltaTime) {
  now_ += deltaTime;
  // Points are stored oldest first, so the first one still young enough ends the run to erase.
  // With time 5 and now_ 12, a point born at 7 goes and one born at 7.5 stays.
  auto dead = std::find_if(points_.begin(), points_.end(), [this](const Point& p) { return now_ - p.born < time; });
  points_.erase(points_.begin(), dead);
  if (!emitting) return;
  glm::vec3 pos = transform().position();
  if (points_.empty() || glm::length(pos - points_.back().position) >= minVertexDistance) points_.push_back({pos, now_});
}

void TrailRenderer::Draw(FrameContext& frame) {
  thread_local std::vector<glm::vec3> pts;
  pts.clear();
  // Head first: t = 0 at the object, 1 at the oldest point.
  if (emitting) {
    glm::vec3 head = transform().position();
    // Joins the strip to the object between recorded points; a head on top of the newest point
    // would add a segment without length.
    if (points_.empty() || glm::length(head - points_.back().position) > 1e-4f) pts.push_back(head);
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) pts.push_back(it->position);
  if (pts.size() >= 2) DrawWorldLine(frame, style, pts.data(), pts.size(), false);
}

}  // namespace engine
