#pragma once
// A deformable 2D blob (slime): a ring of particles held by edge springs, a pressure that keeps
// its area, and a pull back towards its rest shape (wherever the blob now is and however it is
// turned). Fingers act on it in two ways:
//  - a finger that lands outside the blob is a round pusher: moving it into the blob presses a
//    dent that springs back when the finger leaves;
//  - a finger that lands on or inside the blob grabs the rim near it: dragging stretches and
//    pulls the blob along, two grabbing fingers pinch or stretch it.
// The blob keeps to its home point (see anchor). Positions are in any 2D units (world or screen); the solver runs position-based steps.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace engine::softbody {

class SoftBlob {
 public:
  SoftBlob(glm::vec2 center, float radius, int points = 64);

  int pointCount() const { return static_cast<int>(points_.size()); }
  const std::vector<glm::vec2>& points() const { return points_; }
  float radius() const { return radius_; }
  float restArea() const { return restArea_; }
  float Area() const;
  glm::vec2 Centroid() const;
  // Largest distance of a rim point from where the rest shape would put it (0 at rest).
  float Deformation() const;

  // Tuning.
  float edgeStiffness = 0.6f;    // 0..1 per iteration
  float shapeStiffness = 0.04f;  // pull towards the rest shape per iteration
  float pressure = 1.0f;         // target area = rest area x pressure
  float damping = 0.08f;         // share of velocity lost per step
  int iterations = 8;
  float fingerRadius = 0.0f;     // 0: a fifth of the blob's radius
  float grabRadius = 0.0f;       // 0: half the blob's radius
  // Share of the rest-shape pull aimed at the home point instead of where the blob is now: the
  // slime sits in its place, presses dent it and drags stretch it; 0 lets it be pushed around.
  float anchor = 1.0f;
  glm::vec2 home() const { return home_; }
  void SetHome(glm::vec2 home) { home_ = home; }

  // Fingers (any ids; a finger down twice is moved).
  void FingerDown(int id, glm::vec2 at);
  void FingerMove(int id, glm::vec2 to);
  void FingerUp(int id);
  void ReleaseAll() { fingers_.clear(); }
  int fingerCount() const { return static_cast<int>(fingers_.size()); }
  bool Contains(glm::vec2 p) const;

  void Step(float dt);

  // The rim as a smooth closed curve (Catmull-Rom through the particles).
  std::vector<glm::vec2> SmoothOutline(int perSegment = 3) const;
  // A filled glossy shape in the XY plane at z: body colour towards the rim, a soft highlight
  // up and to the left, dome normals so lit materials shine.
  MeshPtr BuildMesh(Color body, Color highlight = Color(1, 1, 1, 1), float z = 0.0f, int perSegment = 3) const;

 private:
  struct Grab {
    int index;
    glm::vec2 offset;  // from the finger to the point when grabbed
    float weight;
  };
  struct Finger {
    int id;
    glm::vec2 at;
    bool pusher;
    std::vector<Grab> grabs;
  };
  Finger* FindFinger(int id);
  void SolveEdges();
  void SolveArea();
  void SolveShape();
  void SolveFingers();

  float radius_;
  glm::vec2 home_;
  float restArea_ = 0.0f;
  float restEdge_ = 0.0f;
  std::vector<glm::vec2> points_;
  std::vector<glm::vec2> previous_;
  std::vector<glm::vec2> rest_;  // about the rest centroid
  std::vector<Finger> fingers_;
};

}  // namespace engine::softbody
