/*
 * Drives a result screen, two timed displays and a cover slide through weakly held interface
 * objects, skipping those that are gone. The game-over popup leads on to home or a reload through
 * the flow and loader singletons. The countdown and turn banner start routines that switch their
 * display off after a wait, while the cover chains two tweens with the caller's callback between
 * them.
 */
#include "shell/home/game_popups.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "shell/game_manager.h"
#include "shell/home/home_ads.h"
#include "shell/home/ui_manager.h"
#include "shell/kit/two_player.h"
#include "shell/load_scene_manager.h"
#include "toolkit/strings_safe_access.h"
#include "toolkit/text_format.h"

namespace Tranquo::UI {

// ---------------------------------------------------------------- game over

void PopupGameOver::ShowAndSetScore(int score, int bestScore) {
  if (engine::ui::Text* t = txtScore.get()) t->text = std::to_string(score);
  if (engine::ui::Text* t = txtBestScore.get()) t->text = std::to_string(bestScore);
  Show();
}

void PopupGameOver::DoShow(ShowArgs& args) {
  PopupBase::DoShow(args);
  // Set before the isShowInter test, so the home button takes the GameManager route even when this
  // popup asks for no interstitial.
  canShowInter = true;
  if (!isShowInter) return;
  LoadSceneManager* loader = LoadSceneManager::Instance();
  engine::Log::Info("CountReloadGameScene : ", loader ? loader->CountReloadGameScene() : 0);
  // The ad call's level is the running mini-game's id as a number, or that of None when no loader
  // exists.
  const int level = static_cast<int>(loader ? loader->currentGameScene : MiniGameId::None);
  HomeAds::Get().ShowInterAds(0.0f, QuorTools::StringsSafeAccess::INTER_END_GAME_1PLAYER, level, [] {});
}

void PopupGameOver::Init() {
  if (UIManager* ui = UIManager::Instance()) {
    if (auto* bar = ui->miniGameHomePopup.get()) bar->Hide(true);
  }
}

void PopupGameOver::_OnButtonGoHome() {
  if (canShowInter) {
    if (GameManager* flow = GameManager::Instance()) flow->BackHomeButtonOnClick();
  } else if (LoadSceneManager* loader = LoadSceneManager::Instance()) {
    loader->UnloadCurrentMiniGameScene();
  }
  Hide(true);
}

void PopupGameOver::_OnButtonReStart() {
  if (UIManager* ui = UIManager::Instance()) {
    // Brings back the home bar that Init hid, since the player is returning to play.
    if (auto* bar = ui->miniGameHomePopup.get()) bar->Show();
  }
  if (LoadSceneManager* loader = LoadSceneManager::Instance()) loader->ReLoadMiniGameScene();
  UIFeedback();
  Hide(true);
}

// ---------------------------------------------------------------- countdown

std::string PopupCountDown::FormatSeconds(float seconds) {
  // The shortest text that reads back as the same number, in the player's language: "3", "2.5"
  // ("2,5" where the comma is the decimal separator).
  return QuorTools::FormatWith(QuorTools::NumberCulture::Current(), "{0}", seconds);
}

void PopupCountDown::Show(float _time) {
  time = _time;
  gameObject().SetActive(true);
  // Both runs would count the same time field down, so an earlier countdown is stopped before a
  // new one starts.
  StopRoutine(running_);
  running_ = StartRoutine(Hide());
}

engine::Routine PopupCountDown::Hide() {
  // Starting from 2.5 this shows 2.5, 1.5 and 0.5 with a tick each, then whistles after three
  // seconds; a start of 0 or less goes straight to the whistle.
  while (time > 0.0f) {
    if (engine::ui::Text* t = txtTime.get()) {
      t->text = FormatSeconds(time);
      t->gameObject().SetActive(true);
    }
    if (SoundSystem* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(soundTimeCount);
    co_await engine::WaitForSeconds(1.0f);
    if (engine::ui::Text* t = txtTime.get()) t->gameObject().SetActive(false);
    time -= 1.0f;
  }
  if (SoundSystem* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(soundWhistle);
  gameObject().SetActive(false);
}

// ---------------------------------------------------------------- turn banner

void PopupSetTurn::SetTurnPlay(bool _isPlayerRed) {
  engine::Log::Info("isPlayerRed : ", _isPlayerRed ? "True" : "False");
  const engine::Color side = _isPlayerRed ? colorRed : colorBlue;
  if (engine::ui::Image* banner = image.get()) banner->color = side;
  if (engine::ui::Image* back = backGround.get()) {
    // The side's colour with its own channel lowered by 50 (so it draws as 0), opaque.
    engine::Color tint = side;
    if (_isPlayerRed) {
      tint.r = std::max(0.0f, tint.r - 50.0f);
    } else {
      tint.b = std::max(0.0f, tint.b - 50.0f);
    }
    tint.a = 1.0f;
    back->color = tint;
  }
  // The running match says whether the blue side is the computer; without one, both are people.
  TwoPlayerMiniGameManager* match = TwoPlayerMiniGameManager::Instance();
  const bool twoPlayers = !match || match->is2Player;
  // The background has been tinted by now, so the computer's turn still changes the colours; only
  // the texts, the banner's place and its timed display are skipped.
  if (!_isPlayerRed && !twoPlayers) return;  // no banner for the computer's turn
  if (engine::GameObject* t = txtTurnPlayerRed.get()) t->SetActive(_isPlayerRed);
  if (engine::GameObject* t = txtTurnPlayerBlue.get()) t->SetActive(!_isPlayerRed);
  engine::ui::Image* banner = image.get();
  if (!banner) return;
  // Without a marker object for this side the banner still shows, at the place it last had.
  if (engine::GameObject* at = (_isPlayerRed ? playerRed : playerBlue).get()) {
    banner->transform().SetPosition(at->transform().position());
  }
  banner->gameObject().SetActive(true);
  StartRoutine(Active());
}

engine::Routine PopupSetTurn::Active() {
  co_await engine::WaitForSeconds(timeActive);
  if (engine::ui::Image* banner = image.get()) banner->gameObject().SetActive(false);
}

// ---------------------------------------------------------------- cover wipe

void CoverPopup::ShowCover(std::function<void()> _onCompleteAction) {
  engine::ui::Image* cover = coverImage.get();
  if (!cover) {
    // With no cover to slide, the callback runs at once, so the caller's reset still happens.
    if (_onCompleteAction) _onCompleteAction();
    return;
  }
  auto* rect = cover->rectTransform();
  // Ends a slide still moving this cover, in either direction, so that two tweens do not write its
  // position at once. Both slides name the cover's object as target, which is how they are found
  // here.
  engine::Tweens::Kill(&cover->gameObject());
  rect->SetAnchoredPosition(hidePos);
  // Held weakly because the callback may destroy this popup; HideCover then runs only if it still
  // exists.
  engine::Weak<CoverPopup> self(this);
  engine::Tweens::To([rect] { return rect->anchoredPosition(); }, [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); },
                     glm::vec2(0.0f), 0.3f)
      .SetTarget(&cover->gameObject())
      .OnComplete([self, done = std::move(_onCompleteAction)] {
        if (done) done();
        if (CoverPopup* p = self.get()) p->HideCover();
      });
}

// Slides from wherever the cover stands, which after ShowCover is (0, 0), out to hidePos.
void CoverPopup::HideCover() {
  engine::ui::Image* cover = coverImage.get();
  if (!cover) return;
  auto* rect = cover->rectTransform();
  engine::Tweens::To([rect] { return rect->anchoredPosition(); }, [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); },
                     hidePos, 0.3f)
      .SetTarget(&cover->gameObject());
}

}  // namespace Tranquo::UI
