/*
 * Turns drawings into normalised point clouds and finds the stored cloud nearest to a new one.
 * AddTemplate and Best both go through Normalize, so compared clouds have the same scale and
 * exactly kPoints points. Match takes the smallest CloudDistance over several starts, and Score
 * maps it to 0..1. Templates must be added before recognising, otherwise the result is empty.
 */
#include "engine/gesture/gesture_recognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine::gesture {

void GestureRecognizer::AddTemplate(const std::string& name, const Drawing& drawing) {
  Template t{name, {}};
  // A drawing that Normalize rejects is dropped silently, so templateCount may not grow.
  if (Normalize(drawing, t.points)) templates_.push_back(std::move(t));
}

std::vector<std::string> GestureRecognizer::Names() const {
  std::vector<std::string> out;
  for (const Template& t : templates_) {
    if (std::find(out.begin(), out.end(), t.name) == out.end()) out.push_back(t.name);
  }
  return out;
}

bool GestureRecognizer::Normalize(const Drawing& drawing, std::vector<Point>& out) {
  out.clear();
  std::vector<Point> raw;
  for (std::size_t s = 0; s < drawing.size(); ++s) {
    for (const glm::vec2& p : drawing[s]) raw.push_back({p, static_cast<int>(s)});
  }
  if (raw.size() < 2) return false;
  float length = 0.0f;
  for (std::size_t i = 1; i < raw.size(); ++i) {
    if (raw[i].stroke == raw[i - 1].stroke) length += glm::distance(raw[i - 1].p, raw[i].p);
  }
  if (length <= 1e-6f) return false;
  // Resample to kPoints evenly spaced along the strokes (the pen's jumps between strokes do not
  // count).
  float interval = length / static_cast<float>(kPoints - 1);
  // Distance walked since the last emitted point, running on across strokes. With a length of 62
  // the interval is 62 / 31 = 2; a segment ending 1.5 past a point leaves 0.5 to walk on the next.
  float carried = 0.0f;
  out.push_back(raw[0]);
  for (std::size_t i = 1; i < raw.size(); ++i) {
    if (raw[i].stroke != raw[i - 1].stroke) continue;
    glm::vec2 a = raw[i - 1].p;
    glm::vec2 b = raw[i].p;
    float d = glm::distance(a, b);
    while (carried + d >= interval && d > 0.0f) {
      float t = (interval - carried) / d;
      glm::vec2 q = a + (b - a) * t;
      out.push_back({q, raw[i].stroke});
      a = q;
      d = glm::distance(a, b);
      carried = 0.0f;
      if (static_cast<int>(out.size()) == kPoints) break;
    }
    carried += d;
    // Rounding can end the walk short of kPoints; the last raw point then fills the gap.
    if (static_cast<int>(out.size()) == kPoints) break;
  }
  while (static_cast<int>(out.size()) < kPoints) out.push_back(raw.back());
  // Scale by the larger side (keeping the aspect) and centre on the centroid.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Point& p : out) {
    lo = glm::min(lo, p.p);
    hi = glm::max(hi, p.p);
  }
  float size = std::max(hi.x - lo.x, hi.y - lo.y);
  // Guards the division below. out already holds points here, so callers must go by the return
  // value.
  if (size <= 1e-6f) return false;
  glm::vec2 centroid(0.0f);
  for (Point& p : out) {
    p.p = (p.p - lo) / size;
    centroid += p.p;
  }
  centroid /= static_cast<float>(out.size());
  for (Point& p : out) p.p -= centroid;
  return true;
}

// Greedy one-to-one matching: points of a, taken in a circle from start, claim the nearest point
// of b still free. Early claims have the most choice and weigh most: for 32 points the weights
// fall from 1 through 31/32 to 1/32. Both clouds need the same size, at most kPoints.
float GestureRecognizer::CloudDistance(const std::vector<Point>& a, const std::vector<Point>& b, int start) {
  const int n = static_cast<int>(a.size());
  bool matched[kPoints] = {};
  float sum = 0.0f;
  int i = start;
  do {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (int j = 0; j < n; ++j) {
      if (matched[j]) continue;
      float d = glm::distance(a[static_cast<std::size_t>(i)].p, b[static_cast<std::size_t>(j)].p);
      if (d < bestD) {
        bestD = d;
        best = j;
      }
    }
    matched[best] = true;
    float weight = 1.0f - static_cast<float>((i - start + n) % n) / static_cast<float>(n);
    sum += weight * bestD;
    i = (i + 1) % n;
  } while (i != start);
  return sum;
}

// The greedy sum depends on the start and on which cloud chooses, so both directions are tried.
// For 32 points the step is 5: starts 0, 5, up to 30, 14 distances in all.
float GestureRecognizer::Match(const std::vector<Point>& a, const std::vector<Point>& b) {
  const int n = static_cast<int>(a.size());
  int step = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<float>(n)))));
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < n; i += step) {
    best = std::min({best, CloudDistance(a, b, i), CloudDistance(b, a, i)});
  }
  return best;
}

// With 32 points the divisor is 3.2: a distance of 0.8 scores 0.75, and 1.28 scores 0.6.
float GestureRecognizer::Score(float distance) {
  // A cloud distance of 0 is a perfect match; a tenth of the box per point scores 0 (a typical copy drawn by hand scores 0.65..0.95).
  return std::max(0.0f, 1.0f - distance / (0.1f * static_cast<float>(kPoints)));
}

GestureResult GestureRecognizer::Best(const Drawing& drawing) const {
  GestureResult result;
  std::vector<Point> points;
  if (!Normalize(drawing, points)) return result;
  float best = std::numeric_limits<float>::max();
  const Template* bestTemplate = nullptr;
  for (const Template& t : templates_) {
    float d = Match(points, t.points);
    // Strictly less, so on a tie the template added first wins.
    if (d < best) {
      best = d;
      bestTemplate = &t;
    }
  }
  if (bestTemplate) {
    result.name = bestTemplate->name;
    result.score = Score(best);
  }
  return result;
}

GestureResult GestureRecognizer::Recognize(const Drawing& drawing) const {
  GestureResult best = Best(drawing);
  if (best.score < threshold) return {};
  return best;
}

}  // namespace engine::gesture
