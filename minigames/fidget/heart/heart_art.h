#pragma once
// The look and sound of the heart table, made once per engine: the two halves of each heart
// (thick glossy pieces split along a jagged line, both with their origin at the heart's centre so
// a finished heart is the two halves at the same place), their materials, the table, the heart
// sparkle for the burst, the cover and the sounds.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "minigames/fidget/heart/heart_game.h"

namespace Tranquo::MiniGame::HeartGame {

class HeartArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kHearts = 4;
  static constexpr float kThickness = 0.5f;  // of a heart at scale 1

  explicit HeartArt(engine::Engine&) {}
  static HeartArt& Get();

  const std::vector<HeartData>& Hearts();
  const std::vector<engine::MaterialPtr>& HeartMaterials();  // one per heart
  engine::MeshPtr TableMesh();
  engine::MaterialPtr TableMaterial();
  const engine::SpritePtr& Sparkle();
  const engine::SpritePtr& CoverHeart();
  const std::vector<Clip>& Hits();
  const Clip& Combine();

 private:
  std::vector<HeartData> hearts_;
  std::vector<engine::MaterialPtr> materials_;
  engine::MeshPtr table_;
  engine::MaterialPtr tableMaterial_;
  engine::SpritePtr sparkle_, cover_;
  std::vector<Clip> hits_;
  Clip combine_;
};

}  // namespace Tranquo::MiniGame::HeartGame
