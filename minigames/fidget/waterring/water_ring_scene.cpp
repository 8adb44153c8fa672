#include "minigames/fidget/waterring/water_ring_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "minigames/fidget/waterring/water_ring.h"
#include "minigames/fidget/waterring/water_ring_art.h"
#include "shell/kit/hint_hand.h"
#include "shell/kit/scene_parts.h"
#include "shell/play_area.h"
#include "shell/scenes.h"
#include "toolkit/object_pool.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::MiniGame::Watering {
namespace {

using engine::Color;

constexpr float kFrameW = 10.2f, kFrameH = 15.4f;  // the tank with its base
constexpr float kFrameY = 0.0f;
constexpr float kContentTop = kFrameY + kFrameH * 0.5f;
constexpr float kContentBottom = kFrameY - kFrameH * 0.5f;
constexpr float kTopRoom = 250.0f;  // screen pixels kept for the home bar
constexpr float kButtonX = 3.0f, kButtonY = -6.55f;
constexpr int kPoolSize = 6;
constexpr float kBurstRadius = 1.5f;
constexpr float kNozzleX = 3.2f;
constexpr float kRestX[] = {-3.45f, -0.95f, 0.95f, 3.45f};  // where the rings lie at the start

struct PegLayout {
  float x;
  float height;
};
constexpr PegLayout kPegs[] = {{-2.1f, 5.2f}, {2.1f, 4.2f}};

// The current around a peg: a ring sinking over a peg's tip is drawn toward the peg's axis and
// levelled, as the water flowing past a real peg carries it. It reaches this high above the tip
// and this far either side of the axis.
constexpr float kCurrentReach = 3.5f;
constexpr float kCurrentWidth = 2.3f;
constexpr float kCurrentPull = 4.5f;     // rad/s: how briskly a ring swings in toward the axis
constexpr float kCurrentDamping = 0.9f;  // of the critical damping: it settles without swaying across
constexpr float kLevelPull = 5.0f;       // rad/s: how briskly a ring tips back flat

// Along the floor the pumps draw water in: a ring lying low drifts toward the nearer nozzle, so
// none lies out of the bursts' reach for good.
constexpr float kIntakeHeight = 1.2f;
constexpr float kIntakeSpeed = 1.6f;
constexpr float kIntakeGrip = 3.0f;  // 1/s: how fast a low ring takes up the drift

// The water's currents: sinking rings are drawn toward the pegs they sink over, low rings toward
// the pumps.
class WaterCurrents : public engine::Component {
 public:
  struct Tip {
    float x, y;
  };
  std::vector<Tip> tips;
  std::vector<float> nozzles;  // the pumps' x
  std::vector<engine::Weak<engine::Rigidbody2D>> rings;

 protected:
  void FixedUpdate() override {
    const float dt = engine::Time::fixedDeltaTime();
    for (const engine::Weak<engine::Rigidbody2D>& weak : rings) {
      engine::Rigidbody2D* body = weak.get();
      if (!body) continue;
      const glm::vec2 at = body->position();
      glm::vec2 v = body->velocity();
      if (at.y < kFloorY + kIntakeHeight && !nozzles.empty()) {
        float to = nozzles.front() - at.x;
        for (float n : nozzles) {
          if (std::abs(n - at.x) < std::abs(to)) to = n - at.x;
        }
        const float want = std::clamp(to, -1.0f, 1.0f) * kIntakeSpeed;
        v.x += (want - v.x) * std::min(1.0f, kIntakeGrip * dt);
        body->SetVelocity(v);
        continue;
      }
      if (v.y >= 0.0f) continue;  // only a sinking ring rides the peg current
      // The nearest tip the ring sinks over, if any.
      const Tip* over = nullptr;
      for (const Tip& tip : tips) {
        const float dx = tip.x - at.x, above = at.y - tip.y;
        if (above < 0.0f || above > kCurrentReach || std::abs(dx) > kCurrentWidth) continue;
        if (!over || std::abs(dx) < std::abs(over->x - at.x)) over = &tip;
      }
      if (!over) continue;
      const float dx = over->x - at.x;
      v.x += (kCurrentPull * kCurrentPull * dx - 2.0f * kCurrentDamping * kCurrentPull * v.x) * dt;
      body->SetVelocity(v);
      // Flat is any multiple of half a turn: a ring has no up side.
      const float tilt = std::remainder(body->rotation(), 180.0f);
      const float spin = body->angularVelocity();
      body->SetAngularVelocity(spin + (-kLevelPull * kLevelPull * tilt - 2.0f * kLevelPull * spin) * dt);
    }
  }
};

// Keeps the tank whole in the free screen (above the banner, below the home bar).
class TankView : public engine::Component {
 public:
  engine::Weak<engine::Camera> camera;

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit() {
    engine::Camera* cam = camera.get();
    if (!cam) return;
    const engine::Rect area = PlayArea::ScreenRect();
    const float free = std::max(area.height - kTopRoom, 400.0f);
    const float ppu = std::min(1080.0f / (kFrameW + 0.5f), free / (kFrameH + 0.4f));
    cam->orthographicSize = 960.0f / ppu;
    const float centreScreen = area.y + (area.height - kTopRoom) * 0.5f;
    const float centreWorld = (kContentTop + kContentBottom) * 0.5f;
    glm::vec3 p = cam->transform().position();
    p.y = centreWorld - (centreScreen - 960.0f) / ppu;
    cam->transform().SetPosition(p);
  }
};

engine::GameObject* StaticBox(engine::Scene& scene, const std::string& name, glm::vec2 at, glm::vec2 size) {
  engine::GameObject* g = scene.CreateObject(name);
  g->transform().SetPosition({at.x, at.y, 0.0f});
  g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  return g;
}

engine::Template RocketTemplate() {
  return engine::Template("Rocket", [](engine::GameObject& root) {
    root.SetLayer(kRocketLayer);
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->SetUseAutoMass(false);
    body->SetMass(1.0f);
    body->SetGravityScale(0.0f);
    body->SetDrag(1.5f);
    body->SetFreezeRotation(true);
    auto* col = root.AddComponent<engine::CircleCollider2D>();
    col->SetRadius(kBurstRadius);
    col->SetFriction(0.0f);
    auto* rocket = root.AddComponent<Rocket>();
    rocket->myBody = body;
  });
}

void BuildScore(engine::Engine& engine, ScoreText& score) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "WaterRingCanvas", 10);
  Image* panel = CreatePanel(*canvas, "ScorePanel", Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {300, 150}, {-28, -44}),
                             Color::White().WithAlpha(0.9f), 75.0f);
  panel->raycastTarget = false;
  Text* label = CreateText(panel->gameObject(), "ScoreLabel", "RINGS", Place::At({0.5f, 1.0f}, {260, 50}, {0, -14}), 30.0f,
                           Color::FromRGB(0x5C86C2));
  label->raycastTarget = false;
  Tranquo::Settings::TermText::Show(label->gameObject(), "waterring.score");
  Text* text = CreateText(panel->gameObject(), "ScoreText", "0", Place::At({0.5f, 0.0f}, {260, 96}, {0, 8}), 76.0f,
                          Color::FromRGB(0xE0245A));
  text->raycastTarget = false;
  score.scoreText = text;
}

engine::ParticleSystem* MakeBubbles(engine::GameObject& parent, glm::vec3 at) {
  engine::GameObject* g = engine::Engine::Get().CreateObject("Bubbles", &parent);
  g->transform().SetPosition(at);
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->main.loop = false;
  ps->main.playOnAwake = false;
  ps->main.duration = 0.4f;
  ps->main.startLifetime = engine::MinMaxCurve(0.7f, 1.4f);
  ps->main.startSpeed = engine::MinMaxCurve(3.0f, 8.0f);
  ps->main.startSize = engine::MinMaxCurve(0.12f, 0.4f);
  ps->main.startColor = engine::MinMaxGradient(Color(1, 1, 1, 0.9f), Color(0.8f, 0.95f, 1.0f, 0.8f));
  ps->main.gravityModifier = -0.3f;  // bubbles rise
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {engine::ParticleBurst{0.0f, 26, 1, 0.01f}};
  ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
  ps->shape.angle = 14.0f;
  ps->shape.radius = 0.4f;
  // The cone's axis is +Z: turn it to point up the tank.
  g->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = engine::Gradient({{0.0f, Color::White()}, {0.75f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
  ps->sprite = WaterRingArt::Get().BubbleDot();
  ps->sortingOrder = 9;
  return ps;
}

}  // namespace

void BuildWaterRingScene(engine::Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  WaterRingArt& art = WaterRingArt::Get();

  engine::GameObject* camObject = scene.CreateObject("WaterRingCamera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0xFFD9BF);
  camObject->AddComponent<TankView>()->camera = cam;
  engine::GameObject* wall = engine.CreateObject("Wall", camObject);
  wall->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  wall->transform().SetLocalScale({1.3f, 1.3f, 1.0f});
  Kit::AddSprite(*wall, art.Backdrop(), -20);

  // Bursts meet only the rings: they pass the walls, the pegs, the sensors and each other.
  engine::Physics2D::IgnoreLayerCollision(kRocketLayer, 0, true);
  engine::Physics2D::IgnoreLayerCollision(kRocketLayer, kRocketLayer, true);

  engine::GameObject* scoreObject = scene.CreateObject("ScoreText");
  auto* score = scoreObject->AddComponent<ScoreText>();
  score->soundScore = art.Chimes();
  BuildScore(engine, *score);

  // The tank: water behind everything, the plastic frame in front, glass glare on top.
  const float innerW = kWallX * 2.0f, innerH = kCeilingY - kFloorY;
  const float innerY = (kCeilingY + kFloorY) * 0.5f;
  engine::GameObject* water = scene.CreateObject("Water");
  water->transform().SetPosition({0.0f, innerY, 0.0f});
  Kit::AddSprite(*water, art.Water(innerW + 0.2f, innerH + 0.2f), -5);
  engine::GameObject* frame = scene.CreateObject("TankFrame");
  frame->transform().SetPosition({0.0f, kFrameY, 0.0f});
  Kit::AddSprite(*frame, art.TankFrame(kFrameW, kFrameH), 12);
  engine::GameObject* glare = scene.CreateObject("Glare");
  glare->transform().SetPosition({0.0f, innerY, 0.0f});
  Kit::AddSprite(*glare, art.Glare(innerW, innerH), 11);

  StaticBox(scene, "Floor", {0.0f, kFloorY - 0.5f}, {innerW + 2.0f, 1.0f});
  StaticBox(scene, "Ceiling", {0.0f, kCeilingY + 0.5f}, {innerW + 2.0f, 1.0f});
  StaticBox(scene, "WallLeft", {-kWallX - 0.5f, innerY}, {1.0f, innerH + 2.0f});
  StaticBox(scene, "WallRight", {kWallX + 0.5f, innerY}, {1.0f, innerH + 2.0f});

  // The pegs, each with its three sensors along it.
  int p = 0;
  for (const PegLayout& peg : kPegs) {
    const std::string n = std::to_string(p++);
    engine::GameObject* stick = scene.CreateObject("Peg_" + n);
    stick->transform().SetPosition({peg.x, kFloorY, 0.0f});
    Kit::AddSprite(*stick, art.Peg(peg.height), 2);
    auto* col = stick->AddComponent<engine::BoxCollider2D>();
    col->SetSize({kPegWidth, peg.height});
    col->SetOffset({0.0f, peg.height * 0.5f});
    const float top = kFloorY + peg.height;
    struct Sensor {
      const char* tag;
      float y0, y1;
    };
    const Sensor sensors[] = {
        {kTagTop, top + 0.2f, top + 0.6f},  // above the tip: only a ring clear of the peg meets it
        {kTagCenter, kFloorY + peg.height * 0.55f - 0.2f, kFloorY + peg.height * 0.55f + 0.2f},
        {kTagBottom, kFloorY + 0.3f, kFloorY + 1.5f},
    };
    for (const Sensor& s : sensors) {
      engine::GameObject* g = engine.CreateObject(s.tag, stick);
      g->SetTag(s.tag);
      g->transform().SetPosition({peg.x, (s.y0 + s.y1) * 0.5f, 0.0f});
      auto* box = g->AddComponent<engine::BoxCollider2D>();
      box->SetSize({kSensorWidth, s.y1 - s.y0});
      box->SetIsTrigger(true);
    }
  }

  auto* current = scene.CreateObject("WaterCurrents")->AddComponent<WaterCurrents>();
  for (const PegLayout& peg : kPegs) current->tips.push_back({peg.x, kFloorY + peg.height});
  current->nozzles = {-kNozzleX, kNozzleX};

  // The rings, resting in a jumble on the floor.
  for (int i = 0; i < kRingCount; ++i) {
    const std::string n = std::to_string(i);
    engine::GameObject* ring = scene.CreateObject("Ring_" + n);
    ring->SetLayer(kRingLayer);
    // In the gaps between the walls and the pegs (none starts on a peg), two deep.
    const float x = kRestX[i % 4] + engine::Random::Range(-0.15f, 0.15f);
    ring->transform().SetPosition({x, kFloorY + 0.25f + 0.45f * static_cast<float>(i / 4), 0.0f});
    ring->transform().SetLocalEulerAngles({0.0f, 0.0f, engine::Random::Range(-8.0f, 8.0f)});
    auto* body = ring->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0.32f);  // sinks slowly through the water
    body->SetDrag(1.3f);
    body->SetAngularDrag(1.6f);
    body->SetBullet(true);
    for (float side : {-1.0f, 1.0f}) {
      engine::GameObject* rim = engine.CreateObject(side < 0 ? "RimLeft" : "RimRight", ring);
      rim->SetLayer(kRingLayer);
      rim->transform().SetLocalPosition({side * kRimOffset, 0.0f, 0.0f});
      auto* c = rim->AddComponent<engine::CircleCollider2D>();
      c->SetRadius(kRimRadius);
      c->SetDensity(3.0f);
      c->SetFriction(0.2f);
      c->SetBounciness(0.1f);
    }
    engine::GameObject* back = engine.CreateObject("Back", ring);
    Kit::AddSprite(*back, art.RingBack(i), 1);
    engine::GameObject* front = engine.CreateObject("Front", ring);
    Kit::AddSprite(*front, art.RingFront(i), 4);
    engine::GameObject* centre = engine.CreateObject("Sphere", ring);
    centre->SetLayer(kRingLayer);
    auto* sensor = centre->AddComponent<engine::CircleCollider2D>();
    sensor->SetRadius(0.06f);
    sensor->SetIsTrigger(true);
    auto* sphere = centre->AddComponent<Sphere>();
    sphere->myBody = body;
    current->rings.push_back(body);
  }

  // The pool of water bursts.
  engine::GameObject* poolObject = scene.CreateObject("ObjectPool");
  poolObject->AddComponent<QuorTools::ObjectPool>();
  const engine::Template rocket = RocketTemplate();
  QuorTools::ObjectPool::CreatePool(rocket, kPoolSize);

  // The two water buttons in the base, each with its nozzle and bubbles.
  engine::GameObject* hint = scene.CreateObject("TapHint");
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    engine::GameObject* housing = scene.CreateObject(left ? "ButtonLeft" : "ButtonRight");
    housing->transform().SetPosition({side * kButtonX, kButtonY, 0.0f});
    Kit::AddSprite(*housing, art.ButtonBase(), 13);
    engine::GameObject* button = engine.CreateObject("SmallButton", housing);
    button->transform().SetLocalPosition({0.0f, 0.0f, SmallButton::kRestZ});
    button->AddComponent<engine::CircleCollider2D>()->SetRadius(1.05f);
    engine::GameObject* cap = engine.CreateObject("Cap", button);
    Kit::AddSprite(*cap, art.ButtonCap(left), 14);
    engine::GameObject* nozzle = scene.CreateObject(left ? "NozzleLeft" : "NozzleRight");
    // Under the floor: a burst rises into the rings from below instead of starting inside one.
    nozzle->transform().SetPosition({side * kNozzleX, kFloorY - kBurstRadius - 0.1f, 0.0f});
    nozzle->AddComponent<Holder>();
    engine::GameObject* bubbleObject = scene.CreateObject(left ? "BubbleLeft" : "BubbleRight");
    auto* bubble = bubbleObject->AddComponent<Bubble>();
    bubble->particleSystem = MakeBubbles(*bubbleObject, {side * kNozzleX, kFloorY + 0.2f, 0.0f});
    auto* small = button->AddComponent<SmallButton>();
    small->rocket = rocket;
    small->bubble = bubble;
    small->soundButton = art.Whooshes();
    small->pos = nozzle;
    small->cap = cap;
    small->hint = hint;
  }

  // The hand taps the left button until a button is pressed.
  engine::GameObject* hand = engine.CreateObject("Hand", hint);
  hint->AddComponent<TapHint>()->rest = {-kButtonX + 0.15f, kButtonY - 0.2f, 0.0f};
  hint->transform().SetPosition({-kButtonX + 0.15f, kButtonY - 0.2f, 0.0f});
  Kit::AddSprite(*hand, HintHandSprite(), 20);
}

void Register() { SceneRegistry::Add(kSceneName, BuildWaterRingScene); }

}  // namespace Tranquo::MiniGame::Watering
