#pragma once
// One bubble of the sheet. A finger that enters it (pressing on it or sliding over it) pops it
// once: it takes a flattened look, the sheet hears of it, and a pop sounds with a light pulse.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace Tranquo::MiniGame::BubblWrap {

class Bubble : public engine::Component, public engine::IPointerEnterHandler {
 public:
  // Looked up on the bubble's own object on first use when unset.
  engine::Weak<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::SpritePtr> unpopSpriteList;   // drawn at random for the whole look
  std::vector<engine::SpritePtr> poppedSpriteList;  // drawn at random for the popped look
  std::vector<std::shared_ptr<engine::AudioClip>> popAudioClipList;

  bool IsPopped() const { return isPopped_; }

  // Pops the bubble; a popped one ignores it.
  void Pop();
  // A random whole look again, not popped.
  void ResetPop();
  // Places the bubble at a world position under a parent with a random whole look.
  void Init(const glm::vec3& position, engine::Transform* parent);
  // The same looks in other pictures (lists in the same order): the bubble keeps its state and
  // the look it shows.
  void SetLooks(std::vector<engine::SpritePtr> unpop, std::vector<engine::SpritePtr> popped);

  void OnPointerEnter(engine::PointerEventData& e) override;

 private:
  engine::SpriteRenderer* Renderer();

  // Shows the look of this index in the list of the bubble's state.
  void Show();

  bool isPopped_ = false;
  int look_ = 0;  // which of the looks of its state it shows
};

}  // namespace Tranquo::MiniGame::BubblWrap
