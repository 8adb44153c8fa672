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
  cam->backgroundColor = engine::Color::FromRGB(0x1F7A4D);
  auto* follow = rig->AddComponent<CameraControll>();
  follow->myCamera = cam;

  engine::GameObject* table = scene.CreateObject("Table");
  table->transform().SetPosition({0.0f, 0.0f, 5.0f});
  auto* felt = table->AddComponent<engine::SpriteRenderer>();
  felt->sprite = art.Felt();
  felt->drawMode = engine::SpriteDrawMode::Tiled;
  felt->size = {160.0f, 160.0f};
  felt->sortingOrder = -10;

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
