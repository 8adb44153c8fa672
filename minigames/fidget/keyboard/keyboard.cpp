/*
 * Turns touches into key presses and typed text. At each scan Update casts a ray for each finger,
 * presses the key it hits and raises that key's code; a key with another code takes this as its
 * sign to rise, and None does the same when no finger is down. A press calls back into the
 * manager, which adds to _textList and rebuilds the line. While isMove is set a key ignores both
 * presses and releases, and later scans catch up with it.
 */
#include "minigames/fidget/keyboard/keyboard.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "shell/home/audio_systems.h"
#include "shell/kit/scene_parts.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::KeyBoard {
namespace {

float Now() { return engine::Time::time(); }

// The keys listening to the key event, kept per engine.
class KeyEvent : public engine::Module {
 public:
  explicit KeyEvent(engine::Engine&) {}
  // These are plain pointers, so the list relies on a key taking itself out in OnDisable.
  std::vector<Key*> listeners;
  std::vector<Key*> hearing;  // the copy an event walks, kept so a press allocates nothing
  bool raising = false;
};

std::vector<Key*>& Listeners() { return engine::Engine::Get().GetModule<KeyEvent>().listeners; }

}  // namespace

// ---- the key event

void ControllManager::RaiseClickKey(KeyCode code) {
  // A copy: a key may be switched off while it hears the event. An event raised inside another
  // walks a copy of its own.
  KeyEvent& event = engine::Engine::Get().GetModule<KeyEvent>();
  std::vector<Key*> nested;
  std::vector<Key*>& listeners = event.raising ? nested : event.hearing;
  listeners.assign(event.listeners.begin(), event.listeners.end());
  const bool outer = !event.raising;
  event.raising = true;
  for (Key* k : listeners) {
    // The live list is asked again before each call, because a key earlier in the walk may have
    // switched this one off. Only addresses are compared, so a pointer to a key that has left is
    // not followed.
    if (std::find(Listeners().begin(), Listeners().end(), k) != Listeners().end()) k->OnClickedKey(code);
  }
  // Only the outermost event clears the flag. If a nested one did, a further event would refill
  // hearing while the outer loop is still walking it.
  if (outer) event.raising = false;
}

void ControllManager::Subscribe(Key* key) {
  auto& l = Listeners();
  // A key subscribed twice is listed once, so it hears an event once.
  if (std::find(l.begin(), l.end(), key) == l.end()) l.push_back(key);
}

void ControllManager::Unsubscribe(Key* key) {
  auto& l = Listeners();
  l.erase(std::remove(l.begin(), l.end(), key), l.end());
}

// ---- the manager

void ControllManager::Start() {
  if (auto* popup = _popup.get()) popup->Show();
  GetKeys();
}

// Init records where a key stands as its resting place, so this must run while the keys are up.
// Only accepted keys advance n: with 6 variants, keys 0 to 5 take one each and key 6 starts again
// at the first.
void ControllManager::GetKeys() {
  keys.clear();
  engine::GameObject* parent = keysParent.get();
  if (!parent) return;
  std::size_t n = 0;
  for (Key* k : parent->GetComponentsInChildren<Key>(true)) {
    if (&k->gameObject() == &gameObject()) continue;
    if (!k->transform().IsChildOf(&parent->transform())) continue;
    keys.push_back(k);
    Clip down = _soundDown;
    if (!_soundDownVariants.empty()) down = _soundDownVariants[n % _soundDownVariants.size()];
    ++n;
    k->Init(_deep, down, _soundUp, _timeMove, _timeDistance);
  }
}

void ControllManager::HandleKeyInput(KeyCode code) {
  switch (code) {
    case KeyCode::None:
    case KeyCode::CapsLock:
    case KeyCode::RightControl:
    case KeyCode::LeftControl:
      break;
    case KeyCode::Backspace:
      // One press is one piece, so a single pop takes back a whole press, a line break included.
      if (!_textList.empty()) _textList.pop_back();
      break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      _textList.emplace_back("\n");
      break;
    case KeyCode::Space: _textList.emplace_back(" "); break;
    case KeyCode::Comma: _textList.emplace_back(","); break;
    case KeyCode::Minus: _textList.emplace_back("-"); break;
    case KeyCode::Period: _textList.emplace_back("."); break;
    case KeyCode::Slash: _textList.emplace_back("/"); break;
    case KeyCode::Semicolon: _textList.emplace_back(";"); break;
    case KeyCode::Equals: _textList.emplace_back("="); break;
    case KeyCode::LeftBracket: _textList.emplace_back("["); break;
    case KeyCode::Backslash: _textList.emplace_back("\\"); break;
    case KeyCode::RightBracket: _textList.emplace_back("]"); break;
    case KeyCode::BackQuote: _textList.emplace_back("'"); break;  // the board's apostrophe key
    case KeyCode::Tilde: _textList.emplace_back("`"); break;      // the board's back-quote key
    default:
      _textList.push_back(ConvertKeyCodeToChar(code));
      break;
  }
  SetText();
}

std::string ControllManager::ConvertKeyCodeToChar(KeyCode code) {
  const int c = static_cast<int>(code);
  if (c >= static_cast<int>(KeyCode::A) && c <= static_cast<int>(KeyCode::Z)) {
    // Letter codes are lower case ASCII but type capitals: D is 100, 3 past A, and gives 'D'.
    return std::string(1, static_cast<char>('A' + (c - static_cast<int>(KeyCode::A))));
  }
  if (c >= static_cast<int>(KeyCode::Alpha0) && c <= static_cast<int>(KeyCode::Alpha9)) {
    return std::string(1, static_cast<char>(c));
  }
  if (c >= static_cast<int>(KeyCode::Keypad0) && c <= static_cast<int>(KeyCode::Keypad9)) {
    // Moves the keypad digits onto ASCII: Keypad5 is 261, and 261 - 208 = 53 is '5'.
    return std::string(1, static_cast<char>(c - 208));
  }
  return {};
}

void ControllManager::SetText() {
  std::string s;
  for (const std::string& piece : _textList) s += piece;
  s += "|";
  if (auto* t = _txtString.get()) {
    // The typed line replaces the translated prompt for good.
    if (auto* prompt = t->gameObject().GetComponent<Settings::TermText>()) engine::Destroy(prompt);
    t->text = std::move(s);
  }
}

void ControllManager::Update() {
  const float now = Now();
  if (now < _nextRaycastTime) return;
  if (engine::Input::touchCount() == 0) {
    // Sent at every scan without a finger, not just once on release: a key still sinking ignores
    // it and rises at a later scan.
    RaiseClickKey(KeyCode::None);
  } else {
    engine::Camera* cam = nullptr;
    if (auto* g = _camera.get()) cam = g->GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
    if (cam) {
      for (const engine::Touch& touch : engine::Input::touches()) {
        std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(cam->ScreenPointToRay(touch.position));
        // A finger that hits nothing raises no event, so a key that is down stays down. Hitting
        // something other than a key raises None, which lets it up.
        if (!hit || !hit->collider) continue;
        if (Key* key = hit->collider->GetComponent<Key>()) {
          key->MoveObjectDown(0.0f);
          RaiseClickKey(key->keyCode);
        } else {
          RaiseClickKey(KeyCode::None);
        }
      }
    }
  }
  // Counted from now rather than from the planned time, so a long frame is followed by one scan
  // and not a burst.
  _nextRaycastTime = now + _raycastInterval;
}

// ---- a key

void Key::Init(float deep, Clip down, Clip up, float moveTime, float timeDistance) {
  _originalPosition = transform().localPosition();
  // This is an absolute local height, not a distance from the resting place: a scale of 1 with
  // deep at -1.15 gives -0.15.
  moveY = transform().localScale().y + deep;
  _soundDown = std::move(down);
  _soundUp = std::move(up);
  timeMove = moveTime;
  requiredTimeGap = timeDistance;
  isDown = false;
  isMove = false;
}

void Key::MoveObjectDown(float) {
  if (isDown || isMove) return;
  isMove = true;
  Kit::PlayOnce(_soundDown);
  if (auto* manager = ControllManager::Instance()) manager->HandleKeyInput(keyCode);
  lastSoundDownTime = Now();
  // The key may be destroyed before the tween ends, so the callback holds a weak handle.
  engine::Weak<Key> self(this);
  engine::DOLocalMoveY(transform(), moveY, timeMove).OnComplete([self] {
    if (Key* k = self.get()) {
      k->isDown = true;
      k->isMove = false;
    }
  });
}

void Key::MoveObjectToOriginalPosition() {
  if (!isDown || isMove) return;
  isMove = true;
  // With a gap of 0.12, a key pressed at 1.00 rises silently at 1.10 but clicks at 1.15, so a very
  // short tap gives the down click alone.
  if (Now() - lastSoundDownTime >= requiredTimeGap) Kit::PlayOnce(_soundUp);
  engine::Tweens::Kill(transform());
  engine::Weak<Key> self(this);
  engine::DOLocalMove(transform(), _originalPosition, timeMove).OnComplete([self] {
    if (Key* k = self.get()) {
      k->isDown = false;
      k->isMove = false;
    }
  });
}

void Key::OnClickedKey(KeyCode code) {
  // A key's own code leaves it down. Its keyCode must therefore not be None, or it would not rise
  // when the fingers leave.
  if (!isMove && code != keyCode) MoveObjectToOriginalPosition();
}

}  // namespace Tranquo::MiniGame::KeyBoard
