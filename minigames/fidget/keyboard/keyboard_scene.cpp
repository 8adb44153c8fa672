/*
 * Builds the keyboard scene in code, from camera and desk to keys, text screen and hint popup.
 * MainRows and PadRows list the keys from left to right with their widths, and AddKey turns one
 * entry into an object with a collider, a cap, a label and a Key component. BuildKeyBoardScene
 * walks both tables, turning widths into positions. Along the way it fills a single
 * ControllManager, which therefore has to exist before the keys and the text are made.
 */
#include "minigames/fidget/keyboard/keyboard_scene.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/art/mesh_builder.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/keyboard/keyboard_art.h"
#include "shell/home/home_art.h"
#include "shell/home/popup_base.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::KeyBoard {
namespace {

using engine::Color;
using engine::GameObject;
using K = KeyCode;

constexpr float kUnit = 0.62f;     // one key of the main block
constexpr float kPadUnit = 1.05f;   // one key of the keypad
constexpr float kCapHeight = 0.36f;
// The last main row ends at z -1.55 and the first keypad row reaches up to -2.25 + 0.525 = -1.725,
// which leaves 0.175 between the two blocks. A larger kPadUnit eats into that gap.
constexpr float kPadTop = -2.25f;  // z of the keypad's first row

// The label is a bare pointer, so its text must outlive the definition, as string literals and the
// static name tables below do.
struct KeyDef {
  K code;
  const char* label;
  float width;  // in keys
  CapColor color;
};

// Letter codes are the lower-case characters and digit codes the characters themselves, so two
// range tests settle both. Any code not listed in the switch counts as a Sign.
CapColor ColorOf(K code) {
  const int c = static_cast<int>(code);
  if (c >= 'a' && c <= 'z') return CapColor::Letter;
  if (c >= '0' && c <= '9') return CapColor::Digit;
  switch (code) {
    case K::Backspace:
    case K::Return: return CapColor::Action;
    case K::Space: return CapColor::Space;
    case K::Tab:
    case K::CapsLock:
    case K::LeftShift:
    case K::RightShift:
    case K::LeftControl:
    case K::RightControl:
    case K::LeftAlt:
    case K::RightAlt: return CapColor::Modifier;
    default: return CapColor::Sign;
  }
}

KeyDef Def(K code, const char* label, float width = 1.0f) { return {code, label, width, ColorOf(code)}; }

// Takes a capital from A to Z, since the table index is not checked: 'Q' gives index 16, the label
// "Q" and the code of 'q'.
KeyDef Letter(char c) {
  static const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  return Def(static_cast<K>(c - 'A' + 'a'), names[c - 'A']);
}

KeyDef Digit(char c) {
  static const char* names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  return Def(static_cast<K>(c), names[c - '0']);
}

// The widths in each row must add up to 15 keys, the width the case is built for. The second row,
// for instance, is 1.5 + 10 + 1 + 1 + 1.5. Widening one key means narrowing another in the same
// row, or the row runs past the block's edge.
std::vector<std::vector<KeyDef>> MainRows() {
  std::vector<std::vector<KeyDef>> rows(5);
  rows[0].push_back(Def(K::Tilde, "`"));
  for (char c : std::string("1234567890")) rows[0].push_back(Digit(c));
  rows[0].push_back(Def(K::Minus, "-"));
  rows[0].push_back(Def(K::Equals, "="));
  rows[0].push_back(Def(K::Backspace, "Back", 2.0f));
  rows[1].push_back(Def(K::Tab, "Tab", 1.5f));
  for (char c : std::string("QWERTYUIOP")) rows[1].push_back(Letter(c));
  rows[1].push_back(Def(K::LeftBracket, "["));
  rows[1].push_back(Def(K::RightBracket, "]"));
  rows[1].push_back(Def(K::Backslash, "\\", 1.5f));
  rows[2].push_back(Def(K::CapsLock, "Caps", 1.75f));
  for (char c : std::string("ASDFGHJKL")) rows[2].push_back(Letter(c));
  rows[2].push_back(Def(K::Semicolon, ";"));
  rows[2].push_back(Def(K::BackQuote, "'"));
  rows[2].push_back(Def(K::Return, "Enter", 2.25f));
  rows[3].push_back(Def(K::LeftShift, "Shift", 2.25f));
  for (char c : std::string("ZXCVBNM")) rows[3].push_back(Letter(c));
  rows[3].push_back(Def(K::Comma, ","));
  rows[3].push_back(Def(K::Period, "."));
  rows[3].push_back(Def(K::Slash, "/"));
  rows[3].push_back(Def(K::RightShift, "Shift", 2.75f));
  rows[4].push_back(Def(K::LeftControl, "Ctrl", 2.0f));
  rows[4].push_back(Def(K::LeftAlt, "Alt", 1.5f));
  rows[4].push_back(Def(K::Space, "", 8.0f));
  rows[4].push_back(Def(K::RightAlt, "Alt", 1.5f));
  rows[4].push_back(Def(K::RightControl, "Ctrl", 2.0f));
  return rows;
}

// Sets the colours by hand instead of through ColorOf. The digit codes must follow one another
// from Keypad0, as pad(7) is Keypad0 + 7. Each row is 3 keys wide, the last one as 1 + 2.
std::vector<std::vector<KeyDef>> PadRows() {
  auto pad = [](int n) {
    static const char* names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return KeyDef{static_cast<K>(static_cast<int>(K::Keypad0) + n), names[n], 1.0f, CapColor::Pad};
  };
  return {{pad(7), pad(8), pad(9)},
          {pad(4), pad(5), pad(6)},
          {pad(1), pad(2), pad(3)},
          {pad(0), KeyDef{K::KeypadEnter, "Enter", 2.0f, CapColor::PadAction}}};
}

void AddKey(GameObject* keysParent, const KeyDef& def, glm::vec3 at, float unit) {
  auto& art = KeyBoardArt::Get();
  engine::Engine& e = engine::Engine::Get();
  const float w = def.width * unit;
  GameObject* key = e.CreateObject(KeyObjectName(def.code), keysParent);
  key->transform().SetLocalPosition(at);
  auto* box = key->AddComponent<engine::BoxCollider>();
  // The collider is 0.04 smaller than the key's cell and the cap 0.1 smaller. A single main key
  // has a 0.62 cell, a 0.58 collider and a 0.52 cap, so a touch just beside the cap still counts
  // while neighbouring colliders stay apart.
  box->SetSize({w - 0.04f, kCapHeight, unit - 0.04f});
  Kit::AddMesh(*key, "Cap", engine::art::RoundedBox({w - 0.1f, kCapHeight, unit - 0.1f}, 0.09f), art.Cap(def.color), {});
  if (def.label[0] != '\0') {
    GameObject* label = e.CreateObject("Label", key);
    // The cap's top lies at half its height, 0.18. The extra 0.005 keeps the flat text from
    // fighting with that surface for depth.
    label->transform().SetLocalPosition({0.0f, kCapHeight * 0.5f + 0.005f, 0.02f});
    label->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* t = label->AddComponent<engine::TextMesh>();
    t->text = def.label;
    t->font = art.Mono();
    t->fontSize = 48;
    // Labels of three or more characters that begin with a capital, such as Tab, are words: they
    // are drawn smaller and get a term named after them, here keyboard.Tab. Letters, digits and
    // signs keep their literal text.
    const bool word = std::string(def.label).size() > 2 && def.label[0] >= 'A' && def.label[0] <= 'Z';
    t->characterSize = (word ? 0.03f : 0.048f) * unit / kUnit;
    t->anchor = engine::TextAnchor::MiddleCenter;
    t->alignment = engine::TextAlignment::Center;
    t->color = Color::FromRGB(0x3D3A5C);
    if (word) Settings::TermText::Show(*label, std::string("keyboard.") + def.label);
  }
  key->AddComponent<Key>()->keyCode = def.code;
}

void BuildText(engine::Engine& e, ControllManager& manager) {
  using namespace engine::ui;
  GameObject* canvas = CreateCanvas(e, "KeyBoardCanvas", 10);
  // The line the keys type into: a little screen under the home bar; the newest line stays at
  // its bottom and older ones scroll out of the top.
  Image* screen = CreatePanel(*canvas, "Screen", Place::At({0.5f, 1.0f}, {1000, 360}, {0, -230}),
                              Color::FromRGB(0x3D4470), 48.0f);
  screen->raycastTarget = false;
  Image* glass = CreatePanel(screen->gameObject(), "Glass", Place::Stretch({18, 18}, {18, 18}), Color::FromRGB(0xF4F6FF), 34.0f);
  glass->raycastTarget = false;
  glass->gameObject().AddComponent<RectMask2D>();
  Text* text = CreateText(glass->gameObject(), "TxtString", kPromptTerm, Place::Stretch({30, 24}, {30, 24}), 56.0f,
                          Color::FromRGB(0x2E2A4F), engine::TextAnchor::LowerLeft, true);
  text->font = KeyBoardArt::Get().Mono();
  // Lets the text outgrow its box. With the LowerLeft anchor the surplus goes upward, where the
  // mask on the glass hides it.
  text->verticalOverflow = Text::VerticalWrapMode::Overflow;
  text->raycastTarget = false;
  Tranquo::Settings::TermText::Show(text->gameObject(), kPromptTerm);  // until the first key types
  manager._txtString = text;

  // The hint shown at the start, over the screen.
  RectTransform* root = CreateRect(*canvas, "HowToPanel", Place::At({0.5f, 1.0f}, {964, 324}, {0, -248}));
  GameObject& panel = root->gameObject();
  auto* popup = panel.AddComponent<UI::PopupBase>();
  Home::Art::AddController(panel);
  Home::Art::AddGroupFade(panel, 0.25f);
  Image* card = CreatePanel(panel, "Card", Place::Stretch(), Color::FromRGB(0xFFF4F8), 34.0f);
  Text* hint = CreateText(card->gameObject(), "Hint", "keyboard.hint", Place::Stretch({30, 130}, {30, 24}), 44.0f,
                          Color::FromRGB(0x4A4458));
  Tranquo::Settings::TermText::Show(hint->gameObject(), "keyboard.hint");
  Button* ok = CreateButton(card->gameObject(), "OkButton", "OK", Place::At({0.5f, 0.0f}, {260, 90}, {0, 62}),
                            Color::FromRGB(0xFFB3C8), 46.0f);
  Tranquo::Settings::TermText::Show(ok->GetComponentInChildren<Text>(true)->gameObject(), "OK");
  popup->closeButton = ok;
  // Switched off last, so building the scene does not show the hint by itself; the popup handed to
  // the manager is the way to reach it.
  panel.SetActive(false);
  manager._popup = popup;
}

}  // namespace

std::string KeyObjectName(KeyCode code) { return "Key_" + std::to_string(static_cast<int>(code)); }

void BuildKeyBoardScene(engine::Scene& scene) {
  engine::Engine& e = engine::Engine::Get();
  auto& art = KeyBoardArt::Get();

  GameObject* camObject = scene.CreateObject("KeyBoardCamera");
  camObject->SetTag("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 40.0f;
  cam->backgroundColor = Color::FromRGB(0xE9ECFF);
  // The position has to be set before LookAt, which aims from where the camera stands.
  camObject->transform().SetPosition({0.0f, 22.5f, -10.8f});
  camObject->transform().LookAt({0.0f, 0.0f, -0.6f});
  GameObject* sun = scene.CreateObject("Sun");
  sun->AddComponent<engine::Light>()->intensity = 1.0f;
  sun->transform().SetEulerAngles({55.0f, -20.0f, 0.0f});

  Kit::AddMesh(*scene.CreateObject("Desk"), "Top", engine::Mesh::Box({60.0f, 1.0f, 60.0f}), art.Desk(), {0.0f, -0.9f, 0.0f});

  GameObject* board = scene.CreateObject("KeyBoard");
  auto* manager = board->AddComponent<ControllManager>();
  manager->_camera = camObject;
  manager->_deep = -1.15f;
  manager->_timeMove = 0.06f;
  manager->_timeDistance = 0.12f;
  manager->_soundDownVariants = art.DownClicks();
  // front() needs at least one down click, so DownClicks must not return an empty list.
  manager->_soundDown = manager->_soundDownVariants.front();
  manager->_soundUp = art.UpClick();

  // The cases: a touch on them (no key) sends every key back up.
  const float mainWidth = 15.0f * kUnit, mainDepth = 5.0f * kUnit;
  GameObject* mainCase = Kit::AddMesh(*board, "Case", engine::art::RoundedBox({mainWidth + 0.5f, 0.6f, mainDepth + 0.5f}, 0.22f),
                              art.Case(), {0.0f, -0.35f, 0.0f});
  // The case's top is at -0.05 and the keys' tops are at 0.18, so a ray from above meets a key
  // first and reaches this collider only on the rim or in the gaps between keys.
  mainCase->AddComponent<engine::BoxCollider>()->SetSize({mainWidth + 0.5f, 0.6f, mainDepth + 0.5f});
  const float padWidth = 3.0f * kPadUnit, padDepth = 4.0f * kPadUnit;
  // The middle of the four rows, whose centres run from -2.25 to -5.4: -2.25 - 2.1 + 0.525 =
  // -3.825.
  const float padCentreZ = kPadTop - padDepth * 0.5f + kPadUnit * 0.5f;
  GameObject* padCase = Kit::AddMesh(*board, "PadCase", engine::art::RoundedBox({padWidth + 0.5f, 0.6f, padDepth + 0.5f}, 0.22f),
                             art.Case(), {0.0f, -0.35f, padCentreZ});
  padCase->AddComponent<engine::BoxCollider>()->SetSize({padWidth + 0.5f, 0.6f, padDepth + 0.5f});
  Kit::AddMesh(*board, "Trim", engine::art::RoundedBox({mainWidth + 0.7f, 0.2f, mainDepth + 0.7f}, 0.1f), art.CaseTrim(),
       {0.0f, -0.6f, 0.0f});

  GameObject* keys = e.CreateObject("Keys", board);
  manager->keysParent = keys;
  const auto rows = MainRows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Centres the five rows on z 0: the first is at 1.24, the third at 0 and the last at -1.24.
    const float z = (2.0f - static_cast<float>(r)) * kUnit;
    float x = -mainWidth * 0.5f;
    for (const KeyDef& k : rows[r]) {
      const float w = k.width * kUnit;
      // x is the key's left edge while AddKey wants its centre. In the first row Back starts at
      // 3.41, is 1.24 wide and is centred at 4.03, so it ends at the block's edge, 4.65.
      AddKey(keys, k, {x + w * 0.5f, 0.0f, z}, kUnit);
      x += w;
    }
  }
  const auto pad = PadRows();
  for (std::size_t r = 0; r < pad.size(); ++r) {
    const float z = kPadTop - static_cast<float>(r) * kPadUnit;
    float x = -padWidth * 0.5f;
    for (const KeyDef& k : pad[r]) {
      const float w = k.width * kPadUnit;
      AddKey(keys, k, {x + w * 0.5f, 0.0f, z}, kPadUnit);
      x += w;
    }
  }
  BuildText(e, *manager);
}

void Register() { SceneRegistry::Add(kSceneName, BuildKeyBoardScene); }

}  // namespace Tranquo::MiniGame::KeyBoard
