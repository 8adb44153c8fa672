#pragma once
// The lamp's meshes, materials and sounds, made once per run.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Tranquo::MiniGame::ButtonLamp {

class ButtonLampArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  explicit ButtonLampArt(engine::Engine&) {}
  static ButtonLampArt& Get();

  // Meshes (built once).
  engine::MeshPtr Floor();
  engine::MeshPtr Wall();
  engine::MeshPtr LampBase();
  engine::MeshPtr Stem();
  engine::MeshPtr Shade();
  engine::MeshPtr Bulb();
  engine::MeshPtr Halo();
  engine::MeshPtr Board();
  engine::MeshPtr SwitchHousing();
  engine::MeshPtr Rocker();
  engine::MeshPtr ButtonRing();
  // A soft dome with its two shapes: squashed flat and wide, stretched tall and thin.
  engine::MeshPtr Dome();
  std::vector<glm::vec3> DomeSquashed();
  std::vector<glm::vec3> DomeStretched();
  engine::MeshPtr Plunger();

  // Materials.
  static engine::MaterialPtr Glossy(engine::Color color, float gloss = 0.8f);
  static engine::MaterialPtr Matte(engine::Color color);
  static engine::MaterialPtr Glowing(engine::Color color);  // the lit bulb
  static engine::MaterialPtr HaloMaterial();

  // Sounds.
  const Clip& SwitchOn();
  const Clip& SwitchOff();
  const Clip& Squish();
  const Clip& Push();

 private:
  engine::MeshPtr floor_, wall_, base_, stem_, shade_, bulb_, halo_, board_, housing_, rocker_, ring_, dome_, plunger_;
  Clip on_, off_, squish_, push_;
};

}  // namespace Tranquo::MiniGame::ButtonLamp
