/*
 * Assembles the coin slide from code and shows a moving fingertip until the player drags. The
 * builder goes from camera and table to the drag component, then the band and its trigger box, and
 * last the coins. That order matters: each coin takes a pointer to the band and is entered in the
 * lists of the band and the camera as it is made. The builder names the root but no child, so the
 * hint waits until the band has one. The hint reads the band and the drag each frame and moves
 * only its own object.
 */
#include "minigames/fidget/coinslide/coin_slide_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/fidget/coinslide/coin_slide.h"
#include "minigames/fidget/coinslide/coin_slide_art.h"
#include "shell/kit/hint_hand.h"
#include "shell/kit/scene_parts.h"
#include "shell/scenes.h"

namespace Tranquo::MiniGame::CoinSlide {
namespace {

// Shows a new player what to do: a fingertip on the free coin slides it across the band, again
// and again, until the player first drags a coin.
class DragHint : public engine::Component {
 public:
  static constexpr float kCycle = 1.8f;  // seconds of one slide, pause included
  engine::Weak<Ribbon> ribbon;
  engine::Weak<Coins> coins;

 protected:
  void Update() override {
    // A live joint means a coin is being dragged. Switching the object off also stops this Update,
    // so the hint doesn't come back by itself when the finger lifts.
    if (Coins* drag = coins.get(); drag && drag->targetJoint) {
      gameObject().SetActive(false);
      return;
    }
    Ribbon* band = ribbon.get();
    CoinsCollider* root = band ? band->coinsRoot.get() : nullptr;
    CoinsCollider* child = band ? band->coinsChild.get() : nullptr;
    CoinsCollider* free = nullptr;
    if (band) {
      for (const auto& c : band->listCoins) {
        // The free coin is the list coin that isn't the child. It is looked up each frame because
        // an exchange swaps the two.
        if (c && c.get() != child) free = c.get();
      }
    }
    // The clock stands still until all three coins are known, so the first slide starts from its
    // beginning.
    if (!root || !child || !free) return;
    t_ += engine::Time::deltaTime();
    const float phase = std::fmod(t_, kCycle) / kCycle;
    // The fingertip rests for the first 0.15 of the cycle (0.27 s), travels until 0.75 (1.35 s)
    // and then holds at the end. The next line eases both ends: a move of 0.25 becomes about 0.16,
    // while 0.5 stays 0.5.
    const float move = std::clamp((phase - 0.15f) / 0.6f, 0.0f, 1.0f);
    const float eased = move * move * (3.0f - 2.0f * move);
    const glm::vec3 from = free->transform().position();
    const glm::vec3 middle = (root->transform().position() + child->transform().position()) * 0.5f;
    // Through the band's middle and a little past it.
    const glm::vec3 to = middle + (middle - from) * 0.12f;
    transform().SetPosition(glm::mix(from, to, eased));
    // Opaque until phase 0.85, half faded at 0.925 and gone at 1, so the jump back to the coin
    // isn't seen.
    if (auto* look = GetComponent<engine::SpriteRenderer>()) look->color = engine::Color::White().WithAlpha(phase < 0.85f ? 1.0f : (1.0f - phase) / 0.15f);
  }

 private:
  float t_ = 0.0f;
};

}  // namespace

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
  // Each rail is centred half its thickness outside the felt, so its inner face lies on the
  // table's edge: the left one spans x -9.8 to -9. The extra two thicknesses of length close the
  // corners.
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

  auto* coins = scene.CreateObject("Coins")->AddComponent<Coins>();
  // The drag wants a bit mask, 1 << 8 or 256, while SetLayer below takes the plain index 8. Both
  // come from kCoinLayer and must stay together, or the finger finds no coin.
  coins->layer = 1 << kCoinLayer;

  engine::GameObject* bandObject = scene.CreateObject("Ribbon");
  auto* band = bandObject->AddComponent<Ribbon>();
  auto* line = bandObject->AddComponent<engine::LineRenderer>();
  line->style.startWidth = line->style.endWidth = kBandWidth;
  line->style.startColor = engine::Color::FromRGB(0xE8344E);
  line->style.endColor = engine::Color::FromRGB(0xFF6B7E);
  // Drawn above the felt at -10 and below the coins at 2, which hide the band's ends. The rails at
  // 3 and the hint at 20 come over them.
  line->sortingOrder = 1;
  band->lineRenderer = line;

  engine::GameObject* boxObject = scene.CreateObject("TriggerRibbon");
  // Kinematic, so contacts and gravity don't move the box off the band.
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
    // The table is seen from above, so gravity would pull the coins along it. The drag below
    // brings a released coin to rest instead.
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
      // The root stays out of listCoins, which holds just the two coins that can be the child,
      // CoinA at 0 and CoinB at 1.
      band->coinsRoot = coin;
    } else {
      band->listCoins.push_back(coin);
    }
    follow->listCoinsColliders.push_back(g);
  }

  engine::GameObject* hint = scene.CreateObject("DragHint");
  Kit::AddSprite(*hint, HintHandSprite(), 20);
  auto* dragHint = hint->AddComponent<DragHint>();
  dragHint->ribbon = band;
  dragHint->coins = coins;
}

void Register() { SceneRegistry::Add(kSceneName, BuildCoinSlideScene); }

}  // namespace Tranquo::MiniGame::CoinSlide
