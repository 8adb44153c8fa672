#pragma once
// A nail brush: while a finger is down (and not on the panel) it steps a fixed distance each
// frame in the direction the finger moved (no further than the finger moved), inside its bounds, and its paint tools paint the nails
// they touch in the current colour; the brush loop sounds while it paints.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/painting/paint_surface.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::NailPaint {

using QuorTools::BrushID;
using QuorTools::ColorID;

// Plays the brush loop while its object is active.
class BrushLoop : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> clip;
  engine::Weak<engine::AudioSource> source;  // on this object when empty

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class Brush : public engine::Component {
 public:
  bool IsFree = false;
  engine::SpritePtr BrushIcon;
  BrushID ID = BrushID::None;
  engine::Weak<engine::GameObject> dragRuby;  // follows the touch point
  engine::Weak<engine::Camera> mainCamera;
  float speed = 0.3f;                          // most world units a frame while dragged
  glm::vec3 posStart{0.0f};                    // local position at start
  engine::Tween tween;
  engine::Weak<engine::GameObject> musicObject;  // active while the brush paints
  std::vector<std::shared_ptr<engine::PaintTool>> cwPaintSpheres;
  float minX = -5.0f, maxX = 5.0f, minY = -5.0f, maxY = 5.0f, minZ = -5.0f, maxZ = 5.0f;
  engine::Weak<engine::SpriteRenderer> tip;  // the bristles, tinted with the colour
  // The glitter brush sparkles: its tools alternate the colour with light flecks.
  bool sparkle = false;

  void SetColor(engine::Color c);
  bool IsAnyPaintSphereActive() const;
  void SetActive(bool active);
  void ResetPosition();
  engine::Tween DOLocalMovePosStart();
  const std::vector<std::shared_ptr<engine::PaintTool>>& GetCwPaintSpheres() const { return cwPaintSpheres; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void SetMusic(bool on);
  engine::Color color_ = engine::Color(1, 0, 0, 1);
  int frame_ = 0;
};

}  // namespace Tranquo::MiniGame::NailPaint
