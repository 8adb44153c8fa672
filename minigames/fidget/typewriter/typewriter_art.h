#pragma once
// The look and sound of the typewriter, made once per engine: glossy materials for the body,
// the key caps, the type bars and the platen, the darkening backdrop behind a presented sheet,
// the typewriter face, and the sounds (key clacks, the line feed with its bell, the paper).

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace Tranquo::MiniGame::Typewriter {

class TypewriterArt : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  explicit TypewriterArt(engine::Engine&) {}
  static TypewriterArt& Get();

  // Glossy body, cream key caps, dark key rims, chrome bars, rubber platen, paper, desk.
  const engine::MaterialPtr& Body();
  const engine::MaterialPtr& BodyDark();
  const engine::MaterialPtr& KeyCap();
  const engine::MaterialPtr& KeyRim();
  const engine::MaterialPtr& Chrome();
  const engine::MaterialPtr& Rubber();
  const engine::MaterialPtr& Ribbon();
  const engine::MaterialPtr& Paper();
  const engine::MaterialPtr& Desk();
  // A soft dark vignette drawn behind a presented sheet.
  const engine::SpritePtr& Backdrop();
  // A monospaced face when the system has one, else the default face.
  const engine::FontPtr& TypeFace();

  const std::vector<Clip>& KeyClacks();
  const Clip& LineFeed();   // the bell, then the platen's ratchet
  const Clip& PaperRoll();  // a sheet being fed in

 private:
  engine::MaterialPtr body_, bodyDark_, keyCap_, keyRim_, chrome_, rubber_, ribbon_, paper_, desk_;
  engine::SpritePtr backdrop_;
  engine::FontPtr face_;
  bool faceLooked_ = false;
  std::vector<Clip> clacks_;
  Clip lineFeed_, paperRoll_;
};

}  // namespace Tranquo::MiniGame::Typewriter
