#pragma once
// The desk computer's meshes, materials, sprites and sounds, made once per run.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::ComputerGame {

class ComputerGameArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  explicit ComputerGameArt(engine::Engine&) {}
  static ComputerGameArt& Get();

  engine::MeshPtr Desk();
  engine::MeshPtr Pad();
  engine::MeshPtr Bezel();
  engine::MeshPtr Stand();
  engine::MeshPtr MouseBody();
  engine::MeshPtr MouseButtonMesh();
  engine::MeshPtr Wall();

  static engine::MaterialPtr Glossy(engine::Color color, float gloss = 0.8f);
  static engine::MaterialPtr Matte(engine::Color color);

  engine::SpritePtr Screen();  // the glowing desktop, 6.4 x 4.2 units
  engine::SpritePtr Arrow();   // tip at the pivot
  engine::SpritePtr Hand();    // fingertip at the pivot
  engine::SpritePtr TargetLook();
  engine::SpritePtr Puff();    // a soft round puff for smoke and sparks

  const Clip& ClickDown();
  const Clip& ClickUp();
  const Clip& Burst();

 private:
  engine::MeshPtr desk_, pad_, bezel_, stand_, mouse_, button_, wall_;
  Clip down_, up_, burst_;
};

}  // namespace Tranquo::MiniGame::ComputerGame
