/*
 * Builds the camera, backdrop, music manager and a keyboard of two rows, in which a row is a case
 * sprite with twelve key objects as children. Register hands the builder to the scene registry
 * under the scene's name. Rows and keys are placed from their top edges downwards, because the
 * case and key sprites have their pivots there. Sorting orders run backdrop, case, white keys,
 * black keys.
 */
#include "minigames/fidget/piano/piano_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/fidget/piano/piano_art.h"
#include "minigames/fidget/piano/piano_game_manager.h"
#include "minigames/fidget/piano/piano_key.h"
#include "shell/play_area.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::Piano {
namespace {

constexpr float kCaseHeight = PianoArt::kCaseH / 100.0f - 0.18f;  // less the shadow room below
constexpr float kRowGap = 0.5f;
// This is 132 of the case picture's pixels, the lower edge of its felt strip, and must move with
// it.
constexpr float kKeysBelowCaseTop = 1.32f;  // the keys hang from the felt strip
// Each black key sits on the line after this white key of the octave (C D _ F G A _).
constexpr int kWhiteIndex[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};

void AddKey(engine::Engine& engine, engine::GameObject& row, int rowIndex, int key) {
  auto& art = PianoArt::Get();
  const bool black = IsBlack(key);
  const int midi = KeyMidi(rowIndex, key);
  // Index 3, the F, sits at x = 0. C# has index 0 plus half a pitch: 1.44 * -3 + 0.72 = -3.6,
  // midway between C at -4.32 and D at -2.88.
  const float x = kWhitePitch * (static_cast<float>(kWhiteIndex[key]) - 3.0f) + (black ? kWhitePitch * 0.5f : 0.0f);
  // MIDI 60 gives 60 / 12 - 1 = 4, hence "Key_C4".
  std::string name = std::string("Key_") + NoteName(key) + std::to_string(midi / 12 - 1);
  engine::GameObject* g = engine.CreateObject(name, &row);
  // Black keys stand a little nearer the eye, so a finger over one finds it first.
  g->transform().SetLocalPosition({x, -kKeysBelowCaseTop, black ? -0.1f : 0.0f});
  auto* renderer = g->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = black ? art.BlackKey() : art.WhiteKey();
  renderer->sortingOrder = black ? 3 : 2;
  const float length = black ? kBlackLength : kWhiteLength;
  auto* box = g->AddComponent<engine::BoxCollider2D>();
  // White boxes are 1.40 wide, which leaves 0.04 between neighbours.
  box->SetSize({black ? 0.84f : kWhitePitch - 0.04f, length});
  // The object's origin is the hinge at the back edge, so the box is moved down by half its length
  // to cover the key.
  box->SetOffset({0.0f, -length * 0.5f});
  auto* source = g->AddComponent<engine::AudioSource>();
  // Otherwise all 24 notes could sound as the scene opens.
  source->playOnAwake = false;
  auto* shade = g->AddComponent<KeyShade>();
  shade->pressedDegrees = kPressedDegrees;
  // A depth of 0 keeps black keys at full brightness however far they are turned.
  shade->depth = black ? 0.0f : 0.3f;
  auto* pianoKey = g->AddComponent<PianoKey>();
  pianoKey->pressedAngle = {kPressedDegrees, 0.0f, 0.0f};
  pianoKey->soundAudioClip = art.Note(midi);
  pianoKey->audioSource = source;
  // Set here too, since an OnEnable that ran during AddComponent would have found soundAudioClip
  // still empty.
  source->clip = pianoKey->soundAudioClip;
}

}  // namespace

const char* NoteName(int key) {
  // Numbers outside the octave are clamped: -1 reads as "C" and 12 as "B".
  static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return kNames[std::clamp(key, 0, 11)];
}

void BuildPianoScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = PianoArt::Get();

  engine::GameObject* camObject = scene.CreateObject("PianoCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = engine::Color::FromRGB(0xF7E4D4);

  engine::GameObject* backdrop = scene.CreateObject("Backdrop");
  backdrop->transform().SetPosition({0.0f, 0.0f, 5.0f});
  auto* wall = backdrop->AddComponent<engine::SpriteRenderer>();
  wall->sprite = art.Backdrop();
  wall->sortingOrder = -10;

  scene.CreateObject("PianoGameManager")->AddComponent<PianoGameManager>();

  engine::GameObject* keyboard = scene.CreateObject("Keyboard");
  // The keyboard's origin is its top centre.
  auto* fit = keyboard->AddComponent<FitInPlayArea>();
  // The width is that of the case, 10.8. The lower row starts at -7.52 and ends, without its
  // shadow room, at about -14.54.
  fit->boxMin = {-5.4f, -14.5f};
  fit->boxMax = {5.4f, 0.0f};
  fit->topRoom = 2.4f;
  fit->bottomRoom = 0.3f;
  // The upper row is the higher octave, as a player reading down the screen expects.
  for (int r = kRows - 1; r >= 0; --r) {
    const int slot = kRows - 1 - r;
    engine::GameObject* row = engine.CreateObject("Row" + std::to_string(r), keyboard);
    row->transform().SetLocalPosition({0.0f, -(kCaseHeight + kRowGap) * static_cast<float>(slot), 0.0f});
    auto* body = row->AddComponent<engine::SpriteRenderer>();
    body->sprite = art.Case();
    body->sortingOrder = 1;
    for (int key = 0; key < kKeysPerRow; ++key) AddKey(engine, *row, r, key);
  }
}

void Register() { SceneRegistry::Add(kSceneName, BuildPianoScene); }

}  // namespace Tranquo::MiniGame::Piano
