#pragma once
// The piano scene's manager: the background music is silent while the piano is open and comes
// back to its usual volume when the scene goes.

#include "engine/core/game_object.h"

namespace Tranquo::MiniGame::Piano {

class PianoGameManager : public engine::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tranquo::MiniGame::Piano
