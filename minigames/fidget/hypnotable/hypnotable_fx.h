#pragma once
// The pendulum's small motions made with tweens: a ring that swells and fades at each tap, the
// backdrop's slow turn and the hand's nod at the reload control.

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/selectable.h"

namespace Bopple::MiniGame::Hypnotable {

class TapRipple : public engine::Component {
 public:
  engine::Weak<engine::SpriteRenderer> ring;  // found on this object when empty
  void Play();
};

// Turns the object about Z forever, one turn in `secondsPerTurn`.
void SpinForever(engine::Transform& t, float secondsPerTurn);
// Nods an interface object up and down by `pixels`, forever.
void NodForever(engine::GameObject& g, float pixels);

// The controls on their canvas: the whole screen is the swing control, the reload control sits
// low on the right with its hand (hidden) above it, the how-to line at the bottom.
struct Controls {
  engine::ui::Button* swing = nullptr;
  engine::ui::Button* reload = nullptr;
  engine::GameObject* tutorial = nullptr;
  engine::GameObject* hand = nullptr;
};
Controls BuildControls(engine::Engine& engine);

}  // namespace Bopple::MiniGame::Hypnotable
