#pragma once
// The look and sound of the pop-it toys, made once per engine and per toy on first use: each toy
// is a silhouette (round, octagon, heart, animal heads, robots, a dinosaur ...) in its own colours,
// laid out with bubbles packed inside it; a glossy dome and a shaded dimple serve every bubble,
// tinted with the toy's colour at that place.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/art/path.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "toolkit/game_ids.h"

namespace Tranquo::MiniGame::PopIt {

class PopItArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  static constexpr int kBoardPixels = 512;   // a toy's painting, square
  static constexpr float kToyWorld = 8.6f;   // world units across a toy's painting

  // One bubble of a toy: its place on the toy (world units, toy centre at 0), radius and colour.
  struct BubbleSpot {
    glm::vec2 position{0.0f};
    float radius = 0.5f;
    engine::Color color = engine::Color::White();
  };

  explicit PopItArt(engine::Engine&) {}
  static PopItArt& Get();

  // The toy's bubbles, in rows from the top, left to right.
  static std::vector<BubbleSpot> Layout(QuorTools::PopItFidgetId id);
  // The toy's silhouette in painting pixels (kBoardPixels square, y up): its parts one contour
  // each as drawn, and the outline that is filled and packed with bubbles, their union.
  static engine::art::Path OutlineParts(QuorTools::PopItFidgetId id);
  static engine::art::Path Outline(QuorTools::PopItFidgetId id);
  // The toy ready to instantiate: the board with its bubbles and the components that play it.
  static engine::Template ToyTemplate(QuorTools::PopItFidgetId id);

  const engine::SpritePtr& Board(QuorTools::PopItFidgetId id);
  const engine::SpritePtr& Icon(QuorTools::PopItFidgetId id);
  const engine::SpritePtr& Dome();
  const engine::SpritePtr& Dimple();
  const engine::SpritePtr& Shadow();
  const engine::SpritePtr& Hand();
  // Faces of the stress meter, calm first.
  const std::vector<engine::SpritePtr>& Emojis();
  const std::vector<Clip>& Pops();
  const Clip& FlipSound();

 private:
  std::vector<engine::SpritePtr> boards_;
  std::vector<engine::SpritePtr> icons_;
  engine::SpritePtr dome_, dimple_, shadow_, hand_;
  std::vector<engine::SpritePtr> emojis_;
  std::vector<Clip> pops_;
  Clip flip_;
};

}  // namespace Tranquo::MiniGame::PopIt
