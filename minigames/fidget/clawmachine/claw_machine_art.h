#pragma once
// The claw machine's meshes, materials and sounds, made once per run.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::ClawMachine {

class ClawMachineArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  explicit ClawMachineArt(engine::Engine&) {}
  static ClawMachineArt& Get();

  engine::MeshPtr Box(glm::vec3 size, float radius);  // a rounded box, cached by size
  engine::MeshPtr Ball();                              // radius 0.5
  engine::MeshPtr Bunny();                             // a round plush with ears, about 1 unit
  engine::MeshPtr Rod(float length);                   // a thin bar along Y, radius 0.05
  engine::MeshPtr Finger();                            // a hooked claw finger, from its hinge down
  engine::MeshPtr Head();                              // the claw's motor housing
  engine::MeshPtr Drum();                              // the marquee roller, axis along X
  engine::MeshPtr Cap();                               // a round push-button cap
  engine::MeshPtr Knob();                              // the lever's ball

  static engine::MaterialPtr Glossy(engine::Color color, float gloss = 0.8f);
  static engine::MaterialPtr Glass();

  // The joystick's base and handle.
  engine::SpritePtr StickBase();
  engine::SpritePtr StickHandle();

  const Clip& Press(int variant = 0);  // three pitches of the button click
  const Clip& Motor();
  const Clip& Grab();
  const Clip& Tick(int variant);  // three ratchet ticks

 private:
  std::vector<std::pair<glm::vec4, engine::MeshPtr>> boxes_;
  engine::MeshPtr ball_, bunny_, finger_, head_, drum_, cap_, knob_;
  std::vector<std::pair<float, engine::MeshPtr>> rods_;
  engine::SpritePtr base_, handle_;
  Clip press_[3], motor_, grab_, ticks_[3];
};

}  // namespace Tranquo::MiniGame::ClawMachine
