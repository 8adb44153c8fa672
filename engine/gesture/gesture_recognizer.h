#pragma once
// A point-cloud gesture recogniser. A drawing (one or more strokes) is resampled to a fixed
// number of points, scaled to a unit box and centred, then matched against every named template
// as an unordered cloud of points: the stroke order and direction do not matter, the shape and
// its orientation do. The best template is reported with a score in 0..1 (1 is the template
// itself); below the threshold the result is empty.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::gesture {

using Stroke = std::vector<glm::vec2>;
using Drawing = std::vector<Stroke>;

struct GestureResult {
  std::string name;  // empty when nothing was recognised
  float score = 0.0f;
  explicit operator bool() const { return !name.empty(); }
};

class GestureRecognizer {
 public:
  static constexpr int kPoints = 32;

  float threshold = 0.6f;

  // A template; several templates may share a name (ways of drawing the same symbol).
  void AddTemplate(const std::string& name, const Drawing& drawing);
  void Clear() { templates_.clear(); }
  int templateCount() const { return static_cast<int>(templates_.size()); }
  std::vector<std::string> Names() const;

  // The best template whatever its score.
  GestureResult Best(const Drawing& drawing) const;
  // Best, or the empty result when its score is below the threshold or the drawing is too
  // small to read (under two points, or no extent).
  GestureResult Recognize(const Drawing& drawing) const;

  // The cloud distance of two drawings turned into a score (exposed for tuning tools).
  static float Score(float distance);

 private:
  struct Point {
    glm::vec2 p;
    int stroke;
  };
  struct Template {
    std::string name;
    std::vector<Point> points;
  };
  static bool Normalize(const Drawing& drawing, std::vector<Point>& out);
  static float Match(const std::vector<Point>& a, const std::vector<Point>& b);
  static float CloudDistance(const std::vector<Point>& a, const std::vector<Point>& b, int start);
  std::vector<Template> templates_;
};

}  // namespace engine::gesture
