#pragma once
// The shell's sounds, synthesised on first use: the interface click, the favourite pair, win
// and lose jingles, the countdown tick and whistle, applause, and the music themes (the calm
// default theme, two festive ones and a sea theme), each loop seamless. The samples of each
// sound are made once per run and shared by every engine's bank.
//
//   auto& bank = engine.GetModule<Tranquo::SoundBank>();
//   SoundSystem::Instance()->PlaySoundOneShot(bank.Favorite());
//
// A theme is a long loop, slow to make: each one is made the first time it is asked for, or
// ahead of that on a worker thread (Prepare), so the start of the game makes none on the main
// thread.

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace Tranquo {

class SoundBank : public engine::Module {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  enum class Theme : int { Default = 0, Festive1 = 1, Festive2 = 2, Sea = 3 };
  static constexpr int kFestiveThemeCount = 2;

  explicit SoundBank(engine::Engine&) {}
  ~SoundBank();  // waits for a theme still being made
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;
  static SoundBank& Get();

  const Clip& UIClick();
  const Clip& Favorite();
  const Clip& Unfavorite();
  const Clip& Win();
  const Clip& Lose();
  const Clip& Tick();
  const Clip& Whistle();
  const Clip& Applause();

  // The theme's clip, made now unless it is made already (waiting for a worker that makes it).
  const Clip& ThemeClip(Theme theme);
  const Clip& DefaultTheme() { return ThemeClip(Theme::Default); }
  const Clip& FestiveTheme(int index);  // 0 .. kFestiveThemeCount - 1
  const std::vector<Clip>& FestiveThemes();  // makes every festive theme
  const Clip& SeaTheme() { return ThemeClip(Theme::Sea); }

  // Starts making the theme on a worker thread unless it is made or being made already.
  void Prepare(Theme theme);
  // Whether ThemeClip would return at once, without making anything.
  bool IsReady(Theme theme) const;

  // The sounds synthesised so far in this run, in the order they were finished (each once), and
  // the thread that made each.
  struct Made {
    std::string name;
    std::thread::id thread;
  };
  static std::vector<Made> Synthesised();
  // Drops every made sound, so the next use makes it again (tests); waits for one being made.
  // Clips handed out stay valid.
  static void Forget();

 private:
  Clip uiClick_, favorite_, unfavorite_, win_, lose_, tick_, whistle_, applause_;
  Clip themes_[4];
  std::vector<Clip> festive_;
  std::vector<std::future<void>> workers_;
};

}  // namespace Tranquo
