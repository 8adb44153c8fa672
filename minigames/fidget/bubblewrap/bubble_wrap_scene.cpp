/*
 * Assembles the playable scene in code when the registry calls the builder. The camera comes first
 * because the fit, the density and the pictures are all worked out from it. The bubbles are then
 * laid out at full size as children of the sheet, and only after that is the sheet moved and
 * scaled, which carries them along. The manager and the looks component each get a handle to every
 * bubble, one to track the round and the other to swap sprites.
 */
#include "minigames/fidget/bubblewrap/bubble_wrap_scene.h"

#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/bubblewrap/bubble.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_art.h"
#include "minigames/fidget/bubblewrap/bubble_wrap_manager.h"
#include "minigames/fidget/bubblewrap/sheet_fit.h"
#include "minigames/fidget/bubblewrap/sheet_looks.h"
#include "shell/home/sound_bank.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::BubblWrap {
namespace {

constexpr float kSheetY = -1.0f;  // world units, with the whole screen free (SheetFit places it)

void BuildCounter(engine::Engine& engine, BubbleWrapManager& manager) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "BubbleWrapCanvas", 10);
  Image* panel = CreatePanel(*canvas, "ScorePanel", Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {340, 156}, {-28, -44}),
                             engine::Color::White().WithAlpha(0.9f), 78.0f);
  // The counter is display only; with raycasts off on the panel and both texts, it doesn't catch
  // touches in the interface.
  panel->raycastTarget = false;
  Text* label = CreateText(panel->gameObject(), "ScoreLabel", "POPPED", Place::At({0.5f, 1.0f}, {300, 50}, {0, -14}),
                           30.0f, engine::Color::FromRGB(0x7A8FB0));
  label->raycastTarget = false;
  Tranquo::Settings::TermText::Show(label->gameObject(), "bubblewrap.score");
  Text* score = CreateText(panel->gameObject(), "ScoreText", "0", Place::At({0.5f, 0.0f}, {300, 96}, {0, 10}), 76.0f,
                           engine::Color::FromRGB(0x3F6FB5));
  score->raycastTarget = false;
  manager.scoreText = score;
}

}  // namespace

void BuildBubbleWrapScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  auto& art = BubbleWrapArt::Get();

  engine::GameObject* camObject = scene.CreateObject("BubbleWrapCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  // This is half the visible height, so the view is 19.2 units tall.
  cam->orthographicSize = 9.6f;  // 100 pixels a unit on the 1920-pixel-high screen
  cam->backgroundColor = engine::Color::FromRGB(0xF3E9F7);

  engine::GameObject* managerObject = scene.CreateObject("BubbleWrapManager");
  auto* manager = managerObject->AddComponent<BubbleWrapManager>();
  manager->applauseAudioClip = SoundBank::Get().Applause();

  engine::GameObject* sheet = scene.CreateObject("Sheet");
  sheet->transform().SetPosition({0.0f, kSheetY, 0.0f});
  auto* plastic = sheet->AddComponent<engine::SpriteRenderer>();
  plastic->sortingOrder = 0;
  manager->bubblePlacement = sheet;
  auto* fit = sheet->AddComponent<SheetFit>();
  fit->camera = cam;
  auto* looks = sheet->AddComponent<SheetLooks>();
  looks->camera = cam;
  looks->plastic = plastic;
  // The pictures for the size the sheet will show at on the screen of now (a banner included).
  const float density = SheetLooks::PixelsPerUnit(*cam) * fit->PlaceIn(PlayArea::WorldRect(*cam)).scale;
  // The scale above comes from PlaceIn, which moves nothing, so the sheet is still at scale 1
  // while the grid is built.
  const BubbleWrapArt::Looks& pictures = art.LooksFor(density);

  // Rows packed like real bubble wrap: every other row is one shorter and sits in the gaps.
  const float rowPitch = kBubblePitch * 0.8660254f;
  // The row pitch is the bubble pitch times half the root of three, about 1.178, which also puts
  // diagonal neighbours 1.36 apart. Twelve rows then run from about 5.48 down to -7.48, centred on
  // kSheetY.
  const float top = kSheetY + rowPitch * (kRows - 1) * 0.5f;
  for (int row = 0; row < kRows; ++row) {
    const int count = row % 2 == 0 ? kColumns : kColumns - 1;
    // Centres each row on x = 0: seven bubbles start at -4.08 and six at -3.4, a shift of half a
    // pitch.
    const float left = -kBubblePitch * (count - 1) * 0.5f;
    for (int col = 0; col < count; ++col) {
      engine::GameObject* g =
          engine.CreateObject("Bubble_" + std::to_string(row) + "_" + std::to_string(col), sheet);
      auto* renderer = g->AddComponent<engine::SpriteRenderer>();
      renderer->sortingOrder = 1;
      // Two radii make 1.2 against a pitch of 1.36, so neighbouring colliders stay 0.16 apart at
      // full size.
      g->AddComponent<engine::CircleCollider2D>()->SetRadius(kBubbleRadius);
      auto* bubble = g->AddComponent<Bubble>();
      bubble->spriteRenderer = renderer;
      bubble->unpopSpriteList = pictures.whole;
      bubble->poppedSpriteList = pictures.popped;
      bubble->popAudioClipList = art.Pops();
      bubble->Init({left + kBubblePitch * col, top - rowPitch * row, 0.0f}, &sheet->transform());
      manager->bubbleList.push_back(bubble);
      looks->bubbles.push_back(bubble);
    }
  }
  // Fit must come before Apply, which reads the sheet's scale to choose the density. Apply also
  // gives the plastic its first sprite.
  fit->Fit();
  looks->Apply();
  BuildCounter(engine, *manager);
}

void Register() { SceneRegistry::Add(kSceneName, BuildBubbleWrapScene); }

}  // namespace Tranquo::MiniGame::BubblWrap
