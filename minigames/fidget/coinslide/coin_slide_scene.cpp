#include "minigames/fidget/coinslide/coin_slide_scene.h"

#include <string>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/fidget/coinslide/coin_slide.h"
#include "minigames/fidget/coinslide/coin_slide_art.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::CoinSlide {

void BuildCoinSlideScene(engine::Scene& scene) {
  auto& art = CoinSlideArt::Get();

  engine::GameObject* rig = scene.CreateObject("CoinSlideCamera");
  rig->SetTag("MainCamera");
  rig->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = rig->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = kStartSize;
  cam->backgroundColor = engine::Color::FromRGB(0x3A2418);
  auto* follow = rig->AddComponent<CameraControll>();
  follow->myCamera = cam;

  const float midX = (kTableLeft + kTableRight) * 0.5f, midY = (kTableBottom + kTableTop) * 0.5f;
  const float width = kTableRight - kTableLeft, height = kTableTop - kTableBottom;
  engine::GameObject* table = scene.CreateObject("Table");
  table->transform().SetPosition({midX, midY, 5.0f});
  auto* felt = table->AddComponent<engine::SpriteRenderer>();
  felt->sprite = art.Felt();
  felt->drawMode = engine::SpriteDrawMode::Tiled;
  felt->size = {width, height};
  felt->sortingOrder = -10;
  // The rails round the felt: the coins bounce off them and stay on the table.
  struct RailLayout {
    const char* name;
    glm::vec2 at, size;
  };
  const RailLayout rails[] = {
      {"RailLeft", {kTableLeft - kRail * 0.5f, midY}, {kRail, height + 2.0f * kRail}},
      {"RailRight", {kTableRight + kRail * 0.5f, midY}, {kRail, height + 2.0f * kRail}},
      {"RailBottom", {midX, kTableBottom - kRail * 0.5f}, {width + 2.0f * kRail, kRail}},
      {"RailTop", {midX, kTableTop + kRail * 0.5f}, {width + 2.0f * kRail, kRail}},
  };
  for (const RailLayout& r : rails) {
    engine::GameObject* g = scene.CreateObject(r.name);
    g->transform().SetPosition({r.at.x, r.at.y, 1.0f});
    auto* look = g->AddComponent<engine::SpriteRenderer>();
    look->sprite = art.Rail();
    look->drawMode = engine::SpriteDrawMode::Sliced;
    look->size = r.size;
    look->sortingOrder = 3;
    auto* wall = g->AddComponent<engine::BoxCollider2D>();
    wall->SetSize(r.size);
    wall->SetBounciness(0.5f);
  }

  scene.CreateObject("Coins")->AddComponent<Coins>()->layer = 1 << kCoinLayer;

  engine::GameObject* bandObject = scene.CreateObject("Ribbon");
  auto* band = bandObject->AddComponent<Ribbon>();
  auto* line = bandObject->AddComponent<engine::LineRenderer>();
  line->style.startWidth = line->style.endWidth = kBandWidth;
  line->style.startColor = engine::Color::FromRGB(0xE8344E);
  line->style.endColor = engine::Color::FromRGB(0xFF6B7E);
  line->sortingOrder = 1;
  band->lineRenderer = line;

  engine::GameObject* boxObject = scene.CreateObject("TriggerRibbon");
  boxObject->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* box = boxObject->AddComponent<engine::BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetSize({kBandWidth, 1.0f});
  auto* trigger = boxObject->AddComponent<TriggerRibbon>();
  trigger->boxCollider = box;
  trigger->ribbon = band;
  band->triggerRibbon = trigger;

  const char* const names[3] = {"CoinRoot", "CoinA", "CoinB"};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* g = scene.CreateObject(names[i]);
    g->SetLayer(kCoinLayer);
    g->transform().SetPosition(kCoinStarts[i]);
    auto* look = g->AddComponent<engine::SpriteRenderer>();
    look->sprite = art.Coin(i == 0);
    look->sortingOrder = 2;
    auto* rb = g->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    rb->SetDrag(1.6f);
    rb->SetAngularDrag(2.0f);
    auto* circle = g->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(CoinSlideArt::kCoinRadius);
    circle->SetBounciness(0.6f);
    auto* coin = g->AddComponent<CoinsCollider>();
    coin->ribbon = band;
    coin->clipCollider = art.Clinks()[static_cast<std::size_t>(i)];
    if (i == 0) {
      band->coinsRoot = coin;
    } else {
      band->listCoins.push_back(coin);
    }
    follow->listCoinsColliders.push_back(g);
  }
}

void Register() { SceneRegistry::Add(kSceneName, BuildCoinSlideScene); }

}  // namespace Tranquo::MiniGame::CoinSlide
