/*
 * Carries a finger press through to the page: KeyControll finds the Key under the finger,
 * AuctionControll picks a type bar for it, and the bar's landing appends to Text and calls
 * Knob::KnobMove for a carriage step or a line feed. A feed moves both sheets and then either
 * returns the Roller or has OnClickSheet present the full sheet. The parts reach each other
 * through singletons and share PlayGame's flags: isPlayGame gates input, isSheetOut keeps a
 * carriage arrival from reopening it. Much of the order rests on tween lengths and Invoke delays,
 * so a changed duration has to be checked against the others.
 */
#include "minigames/fidget/typewriter/typewriter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/scene_parts.h"

namespace Tranquo::MiniGame::Typewriter {
namespace {

float Now() { return engine::Time::time(); }

// Callers pass the carriage's own position as fallback, so a missing marker means a move to where
// it already stands.
glm::vec3 WorldOf(const engine::Weak<engine::GameObject>& marker, const glm::vec3& fallback) {
  if (auto* g = marker.get()) return g->transform().position();
  return fallback;
}

bool Live() {
  auto* play = PlayGame::Instance();
  return play && play->isPlayGame;
}

bool SheetOut() {
  auto* play = PlayGame::Instance();
  return play && play->isSheetOut;
}

}  // namespace

// ---- Text

void Text::SetText(const std::string& s) {
  // Every accepted call counts as one character, even the SetText("") that blanks a new sheet;
  // Knob::Init sets the count back to 0 before typing starts.
  if (!isCanText || numberOfWordsPerLine > kCharactersPerLine) return;
  if (auto* t = text.get()) t->text = s;
  ++numberOfWordsPerLine;
  if (numberOfWordsPerLine == kCharactersPerLine) isCanText = false;
}

void Text::DownLine() {
  if (auto* t = text.get()) t->text += "\n";
  // isCanText is left alone here: a line closed by its fifteenth character stays closed until the
  // carriage arrives, although its count is already 0.
  numberOfWordsPerLine = 0;
}

void Text::Init() {
  if (auto* t = text.get()) t->text.clear();
  isCanText = true;
}

std::string Text::Current() const {
  if (auto* t = text.get()) return t->text;
  return {};
}

// ---- Roller

void Roller::RollerMove(const glm::vec3& pos, float time) {
  // Keys go dead for the whole trip; WaitTimeCompleteDownLine decides on arrival whether they come
  // back.
  if (auto* play = PlayGame::Instance()) play->isPlayGame = false;
  engine::Tweens::Kill(transform());
  engine::Weak<Roller> self(this);
  engine::DOMove(transform(), pos, time).SetEase(engine::Ease::InOutSine).OnComplete([self] {
    if (auto* r = self.get()) r->WaitTimeCompleteDownLine();
  });
}

void Roller::RollerMoveX(const glm::vec3& pos, float time) {
  engine::DOMoveX(transform(), pos.x, time);
}

void Roller::WaitTimeCompleteDownLine() {
  auto* front = FrontSheet::Instance();
  if (auto* play = PlayGame::Instance()) {
    // lineCount starts at 1 and grows with each feed, so it is 12 while the last line is typed and
    // 13 after the twelfth feed, when the keys stay off.
    if (front && front->lineCount <= kLinesPerSheet && !play->isSheetOut) play->isPlayGame = true;
  }
  // Reopened even while the sheet is out, because FrontSheet::CreateNewSheet needs SetText to
  // accept the empty string that clears the page.
  if (auto* text = Text::Instance()) text->isCanText = true;
}

// ---- Knob

void Knob::KnobMove() {
  auto* text = Text::Instance();
  if (!text) return;
  const int n = text->numberOfWordsPerLine;
  // Tested before Live(), so a full line is fed even if the keys have gone dead since the strike
  // began.
  if (n == kCharactersPerLine) {
    KnobRotation();
    return;
  }
  if (!Live()) return;
  auto* roller = Roller::Instance();
  if (!roller) return;
  const float initial = WorldOf(positionInitialRoller, roller->transform().position()).x;
  const float final = WorldOf(positionFinalRoller, roller->transform().position()).x;
  // The target comes from the character count, not from the present position, so a step cut short
  // adds no drift. After 5 of 15 characters the carriage heads for a third of the way.
  const float x = initial + (final - initial) * static_cast<float>(n) / static_cast<float>(kCharactersPerLine);
  engine::DOMoveX(roller->transform(), x, 0.1f);
}

void Knob::KnobRotation() {
  Kit::PlayOnce(soundDownLine);
  if (auto* platen = typewriterRullo.get()) {
    engine::Transform& t = platen->transform();
    // Multiplied on the right, the 20 degrees turn about the platen's own X axis, on top of
    // whatever rotation it has now.
    const glm::quat turned = t.localRotation() * glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    engine::DOLocalRotateQuaternion(t, turned, 0.5f);
  }
  if (auto* play = PlayGame::Instance()) play->isPlayGame = false;
  // The back sheet moves first, so its lineCount is already raised when the front sheet's arrival
  // reads it.
  if (auto* back = BackSheet::Instance()) back->SheetMove();
  engine::Weak<Knob> self(this);
  auto arrived = [self] {
    Knob* knob = self.get();
    auto* back = BackSheet::Instance();
    if (!knob || !back) return;
    // True after the twelfth feed: the count has gone from 1 to 13. The sheet is then presented
    // through the same SheetTap as a finger's tap, and the carriage return is left out, since
    // PublishingText sends the carriage to the centre.
    if (back->lineCount == kLinesPerSheet + 1) {
      auto* front = FrontSheet::Instance();
      if (front) {
        if (auto* tap = front->onClickSheet.get()) tap->SheetTap();
      }
    } else if (!SheetOut()) {
      if (auto* roller = Roller::Instance()) {
        roller->RollerMove(WorldOf(knob->positionInitialRoller, roller->transform().position()), 0.5f);
      }
    }
  };
  if (auto* front = FrontSheet::Instance()) front->SheetMove(arrived);
  if (auto* text = Text::Instance()) text->DownLine();
}

void Knob::Init() {
  if (auto* text = Text::Instance()) text->numberOfWordsPerLine = 0;
  if (auto* platen = typewriterRullo.get()) {
    // A turn still running would go on writing the rotation and undo the reset.
    engine::Tweens::Kill(platen->transform());
    platen->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
  getTimePreviousMouseDown = 0.0f;
}

void Knob::Tap() {
  if (!Live()) return;
  if (Now() - getTimePreviousMouseDown < kKnobInterval) return;
  KnobRotation();
  // Only accepted taps restart the clock; a feed caused by a full line does not touch it.
  getTimePreviousMouseDown = Now();
}

void Knob::OnPointerDown(engine::PointerEventData&) { Tap(); }

// ---- Sheets

void BackSheet::SheetMove() {
  if (auto* inserted = positionBackSheetInserted.get()) {
    // Measured from the inserted marker, so positions do not accumulate error: the first feed ends
    // 0.222 below it, the twelfth 2.664. FrontSheet::SheetMove goes up by the same amounts.
    const float y = inserted->transform().position().y - kLinePitch * static_cast<float>(lineCount);
    engine::DOMoveY(transform(), y, 0.2f);
  }
  ++lineCount;
}

void BackSheet::SheetShow() {
  auto* hidden = positionBackSheetHidden.get();
  if (!hidden) return;
  engine::Weak<BackSheet> self(this);
  // Once at the hidden marker the sheet jumps to its resting place, from where CreateNewSheet
  // later slides it in.
  engine::DOMove(transform(), hidden->transform().position(), 0.5f).OnComplete([self] {
    BackSheet* back = self.get();
    if (!back) return;
    if (auto* rest = back->positionBackSheet.get()) back->transform().SetPosition(rest->transform().position());
  });
}

void BackSheet::CreateNewSheet() {
  auto* inserted = positionBackSheetInserted.get();
  if (!inserted) return;
  engine::DOMove(transform(), inserted->transform().position(), 1.0f).SetDelay(0.5f);
}

// Without the inserted marker the line is still counted, but `arrived` never runs, so neither the
// carriage return nor the presentation follows.
void FrontSheet::SheetMove(std::function<void()> arrived) {
  if (auto* inserted = positionFrontSheetInserted.get()) {
    const float y = inserted->transform().position().y + kLinePitch * static_cast<float>(lineCount);
    engine::Tweens::Kill(transform());
    engine::DOMoveY(transform(), y, 0.2f).OnComplete(std::move(arrived));
  }
  ++lineCount;
}

// Runs in two halves of 0.5 s: straight up to the marker above the machine, then, turned to
// kShowRotation, to the show position. The turn and the fade of the backdrop happen between them,
// once the paper is clear of the machine.
void FrontSheet::SheetShow() {
  auto* above = positionFrontSheet.get();
  if (!above) return;
  engine::Tweens::Kill(transform());
  positionFrontSheetShow = kShowPosition;
  engine::Weak<FrontSheet> self(this);
  engine::Sequence s = engine::Tweens::Sequence();
  s.Append(engine::DOMove(transform(), above->transform().position(), 0.5f));
  s.AppendCallback([self] {
    FrontSheet* front = self.get();
    if (!front) return;
    front->transform().SetLocalEulerAngles(kShowRotation);
    if (auto* fade = FadeBackground::Instance()) fade->FadeImage(1);
  });
  s.Append(engine::DOLocalMove(transform(), kShowPosition, 0.5f).SetEase(engine::Ease::OutBack));
  s.SetTarget(gameObject());
}

void FrontSheet::CreateNewSheet() {
  auto* above = positionFrontSheet.get();
  if (!above) return;
  engine::Tweens::Kill(transform());
  engine::Weak<FrontSheet> self(this);
  // The old page leaves first; at the marker above, the same object is blanked, turned upright and
  // moved to the hidden marker, then comes in as the new sheet. With the 0.5 s delay it is in
  // place after 1.5 s.
  engine::DOMove(transform(), above->transform().position(), 0.5f).OnComplete([self] {
    FrontSheet* front = self.get();
    if (!front) return;
    if (auto* text = Text::Instance()) text->SetText("");
    if (auto* fade = FadeBackground::Instance()) fade->FadeImage(0);
    // The unturned rotation also tells PaperFold to clip the paper at the platen again.
    front->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* hidden = front->positionFrontSheetHidden.get()) front->transform().SetPosition(hidden->transform().position());
    if (auto* inserted = front->positionFrontSheetInserted.get()) {
      engine::DOMove(front->transform(), inserted->transform().position(), 0.5f).SetDelay(0.5f);
    }
  });
}

// ---- Sheet taps

void OnClickSheet::Start() {
  // No taps on the sheet until CreateNewText has fed the first one in and enables the box.
  if (auto* box = boxColliderSheet.get()) box->SetEnabled(false);
  isShowOrNewText = true;
  getTimePreviousMouseDown = Now() - kSheetTapInterval;
  // Called directly, not through SheetTap, so isShowOrNewText stays true and the first tap
  // presents. The keys come alive about 3.2 s after the start: 0.6 s here, 2.1 s of feeding and
  // 0.5 s of carriage travel.
  Invoke([this] { CreateNewText(); }, 0.6f);
}

void OnClickSheet::OnPointerDown(engine::PointerEventData&) { SheetTap(); }

void OnClickSheet::SheetTap() {
  // The 3 s outlast both animations, about 2 s for presenting and 2.6 s for a new sheet, so an
  // accepted tap does not cut into the one before.
  if (Now() - getTimePreviousMouseDown < kSheetTapInterval) return;
  if (isShowOrNewText) {
    PublishingText();
  } else {
    CreateNewText();
  }
  isShowOrNewText = !isShowOrNewText;
  getTimePreviousMouseDown = Now();
}

void OnClickSheet::PublishingText() {
  if (auto* play = PlayGame::Instance()) {
    // Set before the carriage leaves: it arrives after 0.5 s, half a second before the sheets
    // start to move, and would otherwise switch the keys back on.
    play->isSheetOut = true;
    play->isPlayGame = false;
  }
  if (auto* roller = Roller::Instance()) {
    roller->RollerMove(WorldOf(positionCentralRoller, roller->transform().position()), 0.5f);
  }
  Invoke(
      [this] {
        if (auto* back = BackSheet::Instance()) back->SheetShow();
        if (auto* front = FrontSheet::Instance()) front->SheetShow();
        if (auto* box = boxColliderSheet.get()) {
          box->SetSize({3.5f, 2.0f, 4.5f});
          box->SetCenter({0.0f, 0.0f, -1.5f});
        }
        if (auto* play = PlayGame::Instance()) play->isPlayGame = false;
      },
      1.0f);
}

// Timeline of a new sheet: the front leaves at 0 s, the back follows at 0.1 s, the paper sound
// plays at 1.1 s as the front starts down from hiding, and at 2.1 s, with both in place, the state
// is reset and the carriage sent home.
void OnClickSheet::CreateNewText() {
  if (auto* front = FrontSheet::Instance()) front->CreateNewSheet();
  Invoke(
      [] {
        if (auto* back = BackSheet::Instance()) back->CreateNewSheet();
      },
      0.1f);
  Invoke([this] { Kit::PlayOnce(soundPaperRoll); }, 1.1f);
  Invoke(
      [this] {
        // Line counts and isSheetOut have to be reset before the carriage arrives, as
        // WaitTimeCompleteDownLine reads them to decide whether the keys come back.
        if (auto* back = BackSheet::Instance()) back->lineCount = 1;
        if (auto* front = FrontSheet::Instance()) front->lineCount = 1;
        if (auto* knob = Knob::Instance()) knob->Init();
        if (auto* play = PlayGame::Instance()) play->isSheetOut = false;
        if (auto* roller = Roller::Instance()) {
          roller->RollerMove(WorldOf(positionInitialRoller, roller->transform().position()), 0.5f);
        }
        if (auto* box = boxColliderSheet.get()) {
          box->SetEnabled(true);
          box->SetSize({2.0f, 2.0f, 2.0f});
          box->SetCenter({0.0f, 0.0f, 0.0f});
        }
      },
      2.1f);
}

// ---- Backdrop

void FadeBackground::FadeImage(int alpha) {
  const float to = alpha > 0 ? 1.0f : 0.0f;
  for (const auto& w : image) {
    engine::SpriteRenderer* r = w.get();
    if (!r) continue;
    // Stops an earlier fade of this sprite, so a fade in and a fade out do not both write its
    // alpha. The new one starts from the alpha reached so far.
    engine::Tweens::Kill(r->gameObject());
    engine::Weak<engine::SpriteRenderer> weak(r);
    engine::Tweens::To([weak] { return weak ? weak->color.a : 0.0f; },
                       [weak](float a) {
                         if (auto* s = weak.get()) s->color.a = a;
                       },
                       to, kFadeTime)
        .SetTarget(r->gameObject());
  }
}

// ---- Type bars

void Ribbon::DORibbon() {
  engine::Tweens::Kill(transform());
  engine::Sequence s = engine::Tweens::Sequence();
  // Up in 0.2 s and down in 0.1 s, together the 0.3 s the type bar needs for its swing. Both
  // heights are absolute, so a restarted bob still ends at rest.
  s.Append(engine::DOMoveY(transform(), posEnd.y, 0.2f));
  s.Append(engine::DOMoveY(transform(), posStart.y, 0.1f));
  s.SetTarget(gameObject());
}

void Auction::DOSquash(Key* key) {
  if (!key) return;
  engine::Weak<Key> k(key);
  // Runs at landing time, so it appends to whatever the sheet holds by then, not to the text as it
  // was when the key went down.
  auto land = [k] {
    Key* typed = k.get();
    auto* text = Text::Instance();
    // A strike that lands once the sheet is on its way out is lost with the keys.
    if (!typed || !text || SheetOut()) return;
    text->SetText(text->Current() + typed->Word());
    if (auto* knob = Knob::Instance()) knob->KnobMove();
  };
  if (key->Word() == key->wSpace) {
    land();
    return;
  }
  // The bar's yaw is kept; only the pitch swings between 0 and 90 degrees.
  const float y = transform().localEulerAngles().y;
  PosEnd = {90.0f, y, 0.0f};
  PosStart = {0.0f, y, 0.0f};
  if (auto* r = ribbon.get()) r->DORibbon();
  // The swing about to be cut short still types its character.
  auto* bars = AuctionControll::Instance();
  // Has to come before the Kill below, which stops the swing whose arrival would have landed the
  // character.
  if (inFlight_ >= 0 && bars) bars->LandThrough(inFlight_);
  inFlight_ = -1;
  engine::Tweens::Kill(transform());
  engine::Weak<Auction> self(this);
  const int strike = bars ? bars->QueueStrike(land) : -1;
  inFlight_ = strike;
  engine::DOLocalRotate(transform(), PosEnd, 0.3f).SetEase(engine::Ease::InQuad).OnComplete([self, land, strike] {
    Auction* bar = self.get();
    // Cleared only if the bar still carries this strike; a newer one keeps its own number.
    if (bar && bar->inFlight_ == strike) bar->inFlight_ = -1;
    // Without a controller there is no queue, so the character lands directly.
    if (strike < 0) {
      land();
    } else if (auto* queue = AuctionControll::Instance()) {
      queue->LandThrough(strike);
    }
    if (bar) engine::DOLocalRotate(bar->transform(), bar->PosStart, 0.2f);
  });
}

int AuctionControll::QueueStrike(std::function<void()> land) {
  pending_.push_back({nextStrike_, std::move(land)});
  return nextStrike_++;
}

// Serials grow in queue order, so the front is the oldest. With 4 and 5 pending, LandThrough(5)
// types both, and the later arrival of 4 finds nothing left to land.
void AuctionControll::LandThrough(int strike) {
  while (!pending_.empty() && pending_.front().serial <= strike) {
    std::function<void()> land = std::move(pending_.front().land);
    // Taken off the queue before it runs, since land() goes on into the text, the knob and perhaps
    // a line feed.
    pending_.pop_front();
    land();
  }
}

void AuctionControll::DOAuction(Key* key) {
  if (auctions.empty()) return;
  index = engine::Random::Range(0, static_cast<int>(auctions.size()));
  if (auto* bar = auctions[static_cast<std::size_t>(index)].get()) bar->DOSquash(key);
}

// ---- Keys

void Key::DOKeyDown() {
  // isTyping stays false until Release, so a key held down types once.
  if (!Live() || !isTyping) return;
  if (auto* cap = mesh.get()) {
    engine::Tweens::Kill(cap->transform());
    engine::DOLocalMove(cap->transform(), posEndKey, kMoveTime);
  }
  isTyping = false;
  // A key whose word is wNull sinks but starts no type bar.
  if (word != wNull) {
    if (auto* bars = AuctionControll::Instance()) bars->DOAuction(this);
  }
}

void Key::Release() {
  // Release does not ask Live(), so a key held while the line ends still comes back up.
  isTyping = true;
  if (auto* cap = mesh.get()) {
    engine::Tweens::Kill(cap->transform());
    engine::DOLocalMove(cap->transform(), posStartKey, kMoveTime).SetDelay(kReleaseDelay).SetEase(engine::Ease::OutBack);
  }
}

void Key::OnPointerUp(engine::PointerEventData&) { Release(); }
void Key::OnPointerExit(engine::PointerEventData&) { Release(); }

void KeyControll::Update() {
  if (!Live()) return;
  if (Now() - getWaitTime < kKeyInterval) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const glm::vec3 mouse = engine::Input::mousePosition();
  ray = cam->ScreenPointToRay({mouse.x, mouse.y});
  if (engine::Input::GetMouseButton(0)) {
    hit = engine::Physics::Raycast(ray);
    if (!hit || !hit->collider || !hit->collider->gameObject().CompareTag(tagKey)) return;
    Key* pressed = hit->collider->GetComponent<Key>();
    if (!pressed) return;
    // Restarted by every hit on a key, even one already down, so the ray is cast about ten times a
    // second while a finger rests there.
    getWaitTime = Now();
    key = pressed;
    // Sound and haptics come before DOKeyDown, which clears isTyping; a held key therefore stays
    // silent.
    if (pressed->isTyping) {
      if (!soundKey.empty()) {
        index = engine::Random::Range(0, static_cast<int>(soundKey.size()));
        Kit::PlayOnce(soundKey[static_cast<std::size_t>(index)]);
      }
      if (auto* haptics = VibrationSystem::Instance()) haptics->PlayVibration(HapticType::LightImpact);
    }
    pressed->DOKeyDown();
  } else if (Key* held = key.get()) {
    held->Release();
    key = engine::Weak<Key>();
  }
}

// ---- Paper

void PaperFold::LateUpdate() {
  engine::GameObject* quad = paper.get();
  if (!quad) return;
  engine::Transform& t = transform();
  const glm::quat q = t.localRotation();
  float visibleBottom = bottom;
  // Hanging in the machine (not turned out): the part below the platen's line is wound round it.
  if (std::abs(q.w) > 0.9999f) {
    // The world height of the platen's line in sheet-local units. With scale 1, foldY 0 and the
    // sheet at y = 1, fold is -1: the quad covers -1 to 0.75, is 1.75 high and is centred at
    // -0.125.
    const float fold = (foldY - t.position().y) / std::max(1e-4f, t.lossyScale().y);
    visibleBottom = std::clamp(fold, bottom, top);
  }
  const float height = top - visibleBottom;
  // Nothing is left to show once the fold reaches the top edge; the scale below still keeps a
  // minimum so it never becomes zero.
  quad->SetActive(height > 1e-3f);
  quad->transform().SetLocalPosition({0.0f, (top + visibleBottom) * 0.5f, 0.0f});
  quad->transform().SetLocalScale({width, std::max(height, 1e-3f), 1.0f});
}

}  // namespace Tranquo::MiniGame::Typewriter
