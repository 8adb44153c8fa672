#pragma once
// The keyboard toy. Fingers on the keys are looked at every scan interval: a touched key sinks
// with its down click and types its character into the text line (which ends in a "|" cursor);
// every other key that is down springs back with its up click. Backspace deletes the last piece,
// Return starts a new line. A key types once per press.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "shell/home/popup_base.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::KeyBoard {

using Clip = std::shared_ptr<engine::AudioClip>;

// The key codes of the keys (printable keys follow ASCII).
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Quote = 39,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Semicolon = 59,
  Equals = 61,
  LeftBracket = 91,
  Backslash = 92,
  RightBracket = 93,
  BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Tilde = 126,
  Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266,
  KeypadEnter = 271,
  CapsLock = 301,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
};

class Key;

class ControllManager : public QuorTools::Singleton<ControllManager> {
 public:
  engine::Weak<engine::GameObject> _camera;  // the object with the camera touches are cast through
  engine::Weak<engine::GameObject> keysParent;
  std::vector<engine::Weak<Key>> keys;
  float _deep = -1.15f;
  float _timeMove = 0.06f;
  float _timeDistance = 0.12f;
  Clip _soundDown;
  Clip _soundUp;
  // Down clicks handed to the keys in turn, so neighbouring keys sound a little different; the
  // first one is _soundDown.
  std::vector<Clip> _soundDownVariants;
  engine::Weak<engine::ui::Text> _txtString;
  engine::Weak<UI::PopupBase> _popup;
  std::vector<std::string> _textList;
  float _raycastInterval = 0.05f;
  float _nextRaycastTime = 0.0f;

  // The static key event: every enabled key hears it.
  static void RaiseClickKey(KeyCode code);
  static void Subscribe(Key* key);
  static void Unsubscribe(Key* key);

  void GetKeys();
  void HandleKeyInput(KeyCode code);
  static std::string ConvertKeyCodeToChar(KeyCode code);
  void SetText();

 protected:
  void Start() override;
  void Update() override;
};

class Key : public engine::Component {
 public:
  Clip _soundDown;
  Clip _soundUp;
  glm::vec3 _originalPosition{0.0f};
  bool isDown = false;
  bool isMove = false;
  float moveY = 0.0f;
  float timeMove = 0.06f;
  KeyCode keyCode = KeyCode::None;
  float lastSoundDownTime = -1.0f;
  float requiredTimeGap = 0.5f;

  void Init(float deep, Clip down, Clip up, float moveTime, float timeDistance);
  // The press: sinks, clicks and types, unless it is down or moving.
  void MoveObjectDown(float unused = 0.0f);
  // The release: springs back (clicking when the down click is old enough), if it is down and
  // still.
  void MoveObjectToOriginalPosition();
  // Another key was touched (or none): back up, if this key is down and still.
  void OnClickedKey(KeyCode code);

 protected:
  void OnEnable() override { ControllManager::Subscribe(this); }
  void OnDisable() override { ControllManager::Unsubscribe(this); }
};

}  // namespace Tranquo::MiniGame::KeyBoard
