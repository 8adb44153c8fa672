// The roll's part that drives its animator (kept apart from the tweens of the sheet).
#include "engine/animator/animator.h"
#include "minigames/fidget/boxtissues/box_tissues.h"

namespace Bopple::MiniGame::BoxTissues {

void Scroll::SetSpriteScroll(int index) {
  if (index < 0 || index >= static_cast<int>(_scrolls.size())) return;
  if (auto* r = _spriteRenderer.get()) r->sprite = _scrolls[static_cast<std::size_t>(index)];
}

void Scroll::ScrollRotation() {
  if (auto* a = _animator.get()) a->Play("ScrollRotation");
}

}  // namespace Bopple::MiniGame::BoxTissues
