#pragma once
// The look and sound of the keyboard, made once per engine: glossy key caps in a few colours, the
// case, the desk, and the down and up clicks (several down clicks, so neighbouring keys differ).

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/material.h"

namespace Tranquo::MiniGame::KeyBoard {

enum class CapColor { Letter, Digit, Sign, Modifier, Action, Space, Pad, PadAction };

class KeyBoardArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  explicit KeyBoardArt(engine::Engine&) {}
  static KeyBoardArt& Get();

  const engine::MaterialPtr& Cap(CapColor color);
  const engine::MaterialPtr& Case();
  const engine::MaterialPtr& CaseTrim();
  const engine::MaterialPtr& Desk();
  const engine::FontPtr& Mono();

  const std::vector<Clip>& DownClicks();
  const Clip& UpClick();

 private:
  std::vector<engine::MaterialPtr> caps_;
  engine::MaterialPtr case_, trim_, desk_;
  engine::FontPtr mono_;
  bool monoLooked_ = false;
  std::vector<Clip> downs_;
  Clip up_;
};

}  // namespace Tranquo::MiniGame::KeyBoard
