#pragma once
// Lights shade the flat faces of meshes: ambient plus, per light, a Lambert term. A directional
// light shines along its transform's forward; a point light fades to nothing at `range`.

#include "engine/core/game_object.h"
#include "engine/render/color.h"

namespace engine {

class Renderer;

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  Light() = default;
  ~Light() override;

  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;
};

}  // namespace engine
