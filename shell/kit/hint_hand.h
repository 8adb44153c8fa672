#pragma once
// The hint hand games show to a new player: a pointing hand seen from the back, index finger up,
// its fingertip at the sprite's pivot (so placing the sprite places the fingertip).
//
//   renderer->sprite = Tranquo::MiniGame::HintHandSprite();  // 1.5 x 1.9 units at 100 px a unit

#include "engine/render/sprite.h"

namespace Tranquo::MiniGame {

engine::SpritePtr HintHandSprite(float pixelsPerUnit = 100.0f);

}  // namespace Tranquo::MiniGame
