/*
 * Runs the salon's state: the brush in use, the current colour, the start-up and the reset. Start
 * spreads its work over three delayed steps. ShowBrush and SetColor first update the brushes and
 * the saved ids, then fire an event on which the chooser rows redraw their ticks. ResetNail chains
 * tweens that take the hand out, wipe the nails and bring it back, with isClick blocking a second
 * run meanwhile. NailPainter keeps the paint surfaces under the moving hand.
 */
#include "minigames/fidget/nails/nail_paint_manager.h"

#include <algorithm>

#include "engine/tween/shortcuts.h"
#include "minigames/fidget/nails/nail_art.h"
#include "minigames/fidget/nails/nail_ui.h"
#include "shell/home/audio_systems.h"
#include "toolkit/static_variables.h"

namespace Tranquo::MiniGame::NailPaint {
namespace {

using QuorTools::StaticVariables;

// A negative id turns into a huge index, so the callers' single upper-bound check rejects it as
// well.
template <class E>
std::size_t Index(E id) {
  return static_cast<std::size_t>(static_cast<int>(id));
}

}  // namespace

// The centres are updated before Step, or paint would be placed by where the hand stood a frame
// earlier while it slides.
void NailPainter::LateUpdate() {
  // The nails ride on the hand: each surface stands where its picture is this frame.
  for (std::size_t i = 0; i < nails.size() && i < nailObjects.size(); ++i) {
    if (engine::GameObject* g = nailObjects[i].get()) {
      const glm::vec3 p = g->transform().position();
      nails[i]->centre = {p.x, p.y};
    }
  }
  paint.Step();
}

bool NailPaintManager::IsColorUnlocked(ColorID id) {
  const auto& list = StaticVariables::ColorBrushUnlockProgressList();
  return std::any_of(list.begin(), list.end(), [id](const auto& r) { return r.id == id; });
}

bool NailPaintManager::IsBrushUnlocked(BrushID id) {
  const auto& list = StaticVariables::BrushUnlockProgressList();
  return std::any_of(list.begin(), list.end(), [id](const auto& r) { return r.id == id; });
}

engine::Color NailPaintManager::GetColor(ColorID id) const {
  const std::size_t i = Index(id);
  return i < colors.size() ? colors[i] : engine::Color::White();
}

Brush* NailPaintManager::GetBrush(BrushID id) const {
  const std::size_t i = Index(id);
  return i < brush.size() ? brush[i].get() : nullptr;
}

engine::SpritePtr NailPaintManager::GetSprite(BrushID id) const {
  const std::size_t i = Index(id);
  return i < sprite.size() ? sprite[i] : nullptr;
}

void NailPaintManager::Init() {
  for (ColorID id : {ColorID::Red, ColorID::Black, ColorID::Yellow}) {
    if (!IsColorUnlocked(id)) StaticVariables::UnlockColor(id);
  }
  // Snapped to its hidden look at once, so the show of the next step slides it in.
  if (UI::ScrollPopup* popup = scrollPopup.get()) {
    popup->PreviewHide();
    popup->Hide(false);
  }
}

// The steps run after 0, 0.01 and 0.02 seconds. Their callbacks hold a weak handle, since the
// manager may be gone when they fire.
void NailPaintManager::Start() {
  engine::Weak<NailPaintManager> self(this);
  Invoke(
      [self] {
        if (self) self->Init();
      },
      0.0f);
  Invoke(
      [self] {
        NailPaintManager* m = self.get();
        if (!m) return;
        // The reset button is armed once the hand has arrived, one second later, or at once when
        // there is no hand to move.
        if (engine::GameObject* f = m->finger.get()) {
          engine::DOMove(f->transform(), m->posStart, kFingerSeconds).SetEase(engine::Ease::OutCubic).OnComplete([self] {
            if (self) self->isClick = true;
          });
        } else {
          m->isClick = true;
        }
        if (UI::ScrollPopup* popup = m->scrollPopup.get()) popup->Show();
      },
      kStepSeconds);
  // The buttons are spawned before the colour and brush are chosen, so the events of those two
  // calls find buttons to tick.
  Invoke(
      [self] {
        NailPaintManager* m = self.get();
        if (!m) return;
        if (UI::ScrollPopup* popup = m->scrollPopup.get()) popup->SpawnButton();
        m->SetColor(ColorID::Red);
        m->ShowBrush(BrushID::LargeBrush);
      },
      2.0f * kStepSeconds);
}

// Brushes are matched by their ID, and an id that matches none leaves them all hidden. The others
// go back to their rest place, so they reappear there when next chosen. The id is saved before the
// event because the listeners read it back for the tick.
void NailPaintManager::ShowBrush(BrushID id) {
  Brush* chosen = nullptr;
  for (auto& w : brush) {
    Brush* b = w.get();
    if (!b) continue;
    if (b->ID == id) {
      chosen = b;
    } else {
      b->ResetPosition();
      b->SetActive(false);
    }
  }
  if (chosen) {
    chosen->SetActive(true);
    chosen->SetColor(currentColor);
  }
  currentBrushID = id;
  StaticVariables::SetCurrentBrushId(id);
  OnChangeBrush.Invoke();
}

// Hidden brushes are coloured too, and GetColor gives white for an id outside the table.
void NailPaintManager::SetColor(ColorID id) {
  currentColor = GetColor(id);
  for (auto& w : brush) {
    if (Brush* b = w.get()) b->SetColor(currentColor);
  }
  StaticVariables::SetCurrentColorId(id);
  OnChangeColor.Invoke();
}

void NailPaintManager::SetTutorial() {
  if (UI::ScrollPopup* popup = scrollPopup.get()) popup->SetActiveTutorialText(false);
}

// With a brush out, the run takes about 2.5 seconds: 0.5 for the brush to return, 1 for the hand
// to leave and 1 to come back. isClick stays false throughout, so further presses are ignored.
void NailPaintManager::ResetNail() {
  if (!isClick) return;
  isClick = false;
  resetRunning_ = true;
  engine::Weak<NailPaintManager> self(this);
  auto handOut = [self] {
    NailPaintManager* m = self.get();
    if (!m) return;
    engine::GameObject* f = m->finger.get();
    if (!f) {
      if (NailPainter* p = m->cwButtonClearAll.get()) p->ClearAll();
      m->isClick = true;
      m->resetRunning_ = false;
      return;
    }
    if (auto* sound = SoundSystem::Instance()) sound->PlaySoundOneShot(NailArt::Get().Whoosh());
    engine::DOMove(f->transform(), m->posTarget, kFingerSeconds).SetEase(engine::Ease::InCubic).OnComplete([self] {
      NailPaintManager* m2 = self.get();
      if (!m2) return;
      // Wiped at the far end of the slide, so the paint vanishes out of view and the hand returns
      // bare.
      if (NailPainter* p = m2->cwButtonClearAll.get()) p->ClearAll();
      if (engine::GameObject* f2 = m2->finger.get()) {
        engine::DOMove(f2->transform(), m2->posStart, kFingerSeconds).SetEase(engine::Ease::OutCubic).OnComplete([self] {
          if (NailPaintManager* m3 = self.get()) {
            m3->isClick = true;
            m3->resetRunning_ = false;
          }
        });
      }
    });
  };
  Brush* active = nullptr;
  for (auto& w : brush) {
    if (Brush* b = w.get(); b && b->isActiveAndEnabled()) {
      active = b;
      break;
    }
  }
  if (active) {
    active->DOLocalMovePosStart().OnComplete(handOut);
  } else {
    handOut();
  }
}

}  // namespace Tranquo::MiniGame::NailPaint
