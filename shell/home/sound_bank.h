#pragma once
// The shell's sounds, synthesised once per engine on first use: the interface click, the
// favourite pair, win and lose jingles, the countdown tick and whistle, applause, and the music
// themes (the calm default theme, two festive ones and a sea theme), each loop seamless.
//
//   auto& bank = engine.GetModule<Tranquo::SoundBank>();
//   SoundSystem::Instance()->PlaySoundOneShot(bank.Favorite());

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace Tranquo {

class SoundBank : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  explicit SoundBank(engine::Engine&) {}
  static SoundBank& Get();

  const Clip& UIClick();
  const Clip& Favorite();
  const Clip& Unfavorite();
  const Clip& Win();
  const Clip& Lose();
  const Clip& Tick();
  const Clip& Whistle();
  const Clip& Applause();
  const Clip& DefaultTheme();
  const std::vector<Clip>& FestiveThemes();
  const Clip& SeaTheme();

 private:
  Clip uiClick_, favorite_, unfavorite_, win_, lose_, tick_, whistle_, applause_, defaultTheme_, seaTheme_;
  std::vector<Clip> festive_;
};

}  // namespace Tranquo
