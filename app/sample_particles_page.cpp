/*
 * Builds the particle showcase: four effects in the world and one in the interface. The world
 * effects are set up once and then run by themselves; a button can add extra rockets to the first.
 * The interface effect is made anew on each press: a burst of stars is drawn to an icon, each
 * arrival kicks that icon's Pulse, and the last one updates the count and removes the burst. Orbit
 * and Pulse are small components that move or scale the object they sit on every frame.
 */
#include "app/sample_particles_page.h"
#include "app/sample_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/curves.h"
#include "engine/render/particle_system.h"
#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::Gradient;
using engine::MinMaxCurve;
using engine::MinMaxGradient;
using engine::ParticleSystem;
using engine::Shape;
using engine::Style;
namespace ui = engine::ui;

// The colour comes from the shape's own style. Callers use a white fill so that the particle or
// image colour can tint it.
engine::SpritePtr White(const Shape& shape) { return engine::Sprite::FromShape(shape, 100.0f, 2.0f); }

// Four frames of a bubble popping, side by side: a ring that widens, thins and breaks apart.
engine::SpritePtr BubbleSheet() {
  constexpr int kCell = 64;
  auto tex = engine::Texture::Create(kCell * 4, kCell, Color::Clear());
  for (int f = 0; f < 4; ++f) {
    // The radii are 18, 22, 26 and 30 and the widths 5, 4, 3 and 2. The last ring reaches 30 + 2 =
    // 32 pixels, half a cell, so no frame spills into its neighbour.
    const float radius = 18.0f + 4.0f * static_cast<float>(f);
    const float width = 5.0f - static_cast<float>(f);
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // Measured from the pixel's centre to the middle of the cell; the half pixel keeps the
        // ring symmetrical.
        const float dx = static_cast<float>(x) + 0.5f - kCell * 0.5f, dy = static_cast<float>(y) + 0.5f - kCell * 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Full on the ring and falling evenly to 0 at width pixels to either side. In the first
        // frame a pixel at distance 20.5 is 2.5 off the ring and gets 0.5.
        float a = std::clamp(1.0f - std::abs(d - radius) / width, 0.0f, 1.0f);
        // The factor runs between 0 and 1 round the circle, 8 times in the third frame and 12
        // times in the fourth, which cuts the ring into that many pieces.
        if (f >= 2) a *= 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * static_cast<float>(4 * f));  // breaking up
        if (f == 0 && d < radius) a = std::max(a, 0.18f);  // the film, still whole
        // A glint on the top left.
        const float gx = dx + radius * 0.45f, gy = dy - radius * 0.45f;
        // A solid dot of radius 4, set off from the centre by 0.45 of the ring's radius. It is
        // written after the other steps so that it covers both the film and the ring.
        if (f < 2 && gx * gx + gy * gy < 16.0f) a = 1.0f;
        tex->SetPixel(f * kCell + x, y, Color(1.0f, 1.0f, 1.0f, std::clamp(a, 0.0f, 1.0f)));
      }
    }
  }
  // The sprite spans the whole strip; the split into frames is done by numTilesX in Build, which
  // must agree with the four cells here.
  return engine::Sprite::Create(tex);
}

ParticleSystem* AddSystem(engine::Scene& s, const std::string& name, glm::vec3 at, glm::vec3 euler = {-90, 0, 0}) {
  GameObject* g = s.CreateObject(name);
  g->transform().SetPosition(at);
  g->transform().SetEulerAngles(euler);  // (-90, 0, 0): the emission axis points up
  return g->AddComponent<ParticleSystem>();
}

// Swings its object round a circle, for the comet's trail.
class Orbit : public engine::Component {
 public:
  glm::vec3 centre{0.0f};
  float radius = 1.0f;
  float speed = 2.0f;  // radians per second

 protected:
  void Update() override {
    // The angle is summed up frame by frame, so a change of speed takes effect without a jump. At
    // 2.4 radians per second a round takes about 2.6 s.
    angle_ += speed * engine::Engine::Get().time().deltaTime;
    // The height is pressed to 0.7 of the width: a radius of 1.1 goes up and down by 0.77. This
    // overwrites the object's position, so placing the object has no lasting effect; move centre
    // instead.
    transform().SetPosition(centre + glm::vec3(std::cos(angle_) * radius, std::sin(angle_) * radius * 0.7f, 0.0f));
  }

 private:
  float angle_ = 0.0f;
};

// Springs its object's scale back to 1 after a Pulse.
class Pulse : public engine::Component {
 public:
  // Sets the scale instead of adding to it, so arrivals in quick succession cannot grow the icon
  // beyond 1.35.
  void Kick() { scale_ = 1.35f; }

 protected:
  void Update() override {
    // Closes a share of the remaining gap, 10 times the frame time: at 1/60 s a sixth of it, so
    // 1.35 becomes about 1.29. The limit of 1 makes a frame longer than 0.1 s land on the target
    // instead of overshooting.
    scale_ += (1.0f - scale_) * std::min(1.0f, 10.0f * engine::Engine::Get().time().deltaTime);
    transform().SetLocalScale(glm::vec3(scale_));
  }

 private:
  float scale_ = 1.0f;
};

void Build(engine::Scene& s) {
  engine::Engine& e = engine::Engine::Get();
  CreateShowcaseCamera(s, Color::FromRGB(0x1F1A3D));

  // Fireworks: two rockets a second climb as streaks and burst into sparks where they die.
  ParticleSystem* rockets = AddSystem(s, "Fireworks", {0.0f, -0.6f, 0.0f});
  rockets->randomSeed = 21;
  // The length goes with the burst times below. From 0.05 to 0.6 is 0.55 s, and from 0.6 round to
  // the next 0.05 is 0.55 s as well, so the rockets leave at an even beat.
  rockets->main.duration = 1.1f;
  rockets->main.startLifetime = MinMaxCurve(0.75f, 0.95f);
  rockets->main.startSpeed = MinMaxCurve(6.5f, 7.5f);
  rockets->main.startSize = 0.09f;
  rockets->main.startColor = MinMaxGradient(Color::FromRGB(0xFF5FA2), Color::FromRGB(0x5FE3FF));
  rockets->main.gravityModifier = 0.7f;
  rockets->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  // No steady stream; the rockets come from the bursts and from the button's Emit.
  rockets->emission.rateOverTime = 0.0f;
  rockets->emission.bursts = {{0.05f, 1}, {0.6f, 1}};
  rockets->shape.angle = 16.0f;
  rockets->shape.radius = 0.3f;
  rockets->renderer.renderMode = engine::ParticleSystemRenderMode::Stretch;
  rockets->renderer.lengthScale = 1.0f;
  rockets->renderer.velocityScale = 0.06f;
  rockets->renderer.blendMode = engine::BlendMode::Additive;

  GameObject* sparkObject = e.CreateObject("Sparks", &rockets->gameObject());
  auto* sparks = sparkObject->AddComponent<ParticleSystem>();
  sparks->randomSeed = 22;
  // This system does not emit by itself. It serves as the sub-emitter of the rockets and is asked
  // for sparks where one of them dies.
  sparks->emission.rateOverTime = 0.0f;
  // Leaves headroom for the button, whose extra rockets can burst while earlier sparks are still
  // glowing.
  sparks->main.maxParticles = 2000;
  sparks->main.startLifetime = MinMaxCurve(0.8f, 1.3f);
  sparks->main.startSpeed = MinMaxCurve(1.6f, 3.2f);
  sparks->main.startSize = MinMaxCurve(0.07f, 0.11f);
  sparks->main.gravityModifier = 0.25f;
  sparks->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  sparks->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  sparks->shape.radius = 0.05f;
  sparks->limitVelocityOverLifetime.enabled = true;
  sparks->limitVelocityOverLifetime.drag = 1.6f;
  sparks->colorOverLifetime.enabled = true;
  // Stays white for the first 0.15 of the life, then warms and fades to nothing, so a spark does
  // not vanish abruptly.
  sparks->colorOverLifetime.color = Gradient{{0.0f, Color::White()}, {0.15f, Color::White()}, {0.6f, Color(1, 0.9f, 0.7f, 0.9f)},
                                             {1.0f, Color(1, 0.6f, 0.4f, 0.0f)}};
  sparks->sizeOverLifetime.enabled = true;
  sparks->sizeOverLifetime.size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
  sparks->renderer.renderMode = engine::ParticleSystemRenderMode::Stretch;
  sparks->renderer.lengthScale = 1.0f;
  sparks->renderer.velocityScale = 0.05f;
  sparks->renderer.blendMode = engine::BlendMode::Additive;
  rockets->subEmitters.enabled = true;
  rockets->subEmitters.death = {{sparks, 60, true}};

  // Confetti: random shapes in colours between pink and blue, turning and slowed by the air.
  ParticleSystem* confetti = AddSystem(s, "Confetti", {-1.7f, -3.6f, 0.0f}, {-80, 0, 0});
  confetti->randomSeed = 31;
  confetti->main.startLifetime = MinMaxCurve(1.8f, 2.4f);
  confetti->main.startSpeed = MinMaxCurve(5.0f, 7.0f);
  confetti->main.startSize = MinMaxCurve(0.2f, 0.32f);
  confetti->main.startRotation = MinMaxCurve(0.0f, 360.0f);
  confetti->main.startColor = MinMaxGradient(Color::FromRGB(0xFF6F91), Color::FromRGB(0x4EA8DE));
  confetti->main.gravityModifier = 0.9f;
  confetti->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  confetti->emission.rateOverTime = 22.0f;
  confetti->shape.angle = 14.0f;
  confetti->shape.radius = 0.15f;
  confetti->limitVelocityOverLifetime.enabled = true;
  confetti->limitVelocityOverLifetime.drag = 0.8f;
  confetti->rotationOverLifetime.enabled = true;
  confetti->rotationOverLifetime.angularVelocity = MinMaxCurve(-400.0f, 400.0f);
  confetti->velocityOverLifetime.enabled = true;
  confetti->velocityOverLifetime.space = engine::ParticleSystemSimulationSpace::World;
  confetti->velocityOverLifetime.x = MinMaxCurve(-0.8f, 0.8f);  // flutter sideways
  confetti->colorOverLifetime.enabled = true;
  // Opaque for 0.8 of the life, then fading: a piece that lives 2 s goes out over its last 0.4 s.
  confetti->colorOverLifetime.color = Gradient{{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color::White().WithAlpha(0.0f)}};
  auto& pieces = confetti->textureSheetAnimation;
  pieces.mode = engine::ParticleSystemAnimationMode::Sprites;
  const Style white(Color::White());
  // White fills, so the pink to blue start colours decide how a piece looks.
  pieces.sprites = {White(Shape::Star(64, 5, 0.45f, white)), White(Shape::Heart({60, 54}, white)),
                    White(Shape::RoundedRect({70, 36}, 6, white)), White(Shape::Circle(44, white))};
  pieces.RandomFrame();

  // A comet circling on the right: sparks by the distance it covers, fading from gold to red.
  ParticleSystem* comet = AddSystem(s, "Comet", {1.5f, -1.2f, 0.0f}, {0, 0, 0});
  auto* orbit = comet->gameObject().AddComponent<Orbit>();
  // The same point as the system's position above. Orbit places the object from centre alone, so
  // this value is the one that counts once it runs.
  orbit->centre = {1.5f, -1.2f, 0.0f};
  orbit->radius = 1.1f;
  orbit->speed = 2.4f;
  comet->randomSeed = 41;
  comet->main.startLifetime = MinMaxCurve(0.5f, 0.8f);
  comet->main.startSpeed = MinMaxCurve(0.0f, 0.4f);
  comet->main.startSize = MinMaxCurve(0.25f, 0.4f);
  // Sparks stay where they were dropped. In the comet's own space they would travel along with it
  // and leave no trail.
  comet->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  comet->emission.rateOverTime = 0.0f;
  // Emission follows the distance covered, so the trail stays equally dense when Orbit's speed
  // changes. A round is close to 5.9 units long, which gives about 130 sparks.
  comet->emission.rateOverDistance = 22.0f;
  comet->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
  comet->shape.radius = 0.06f;
  comet->colorOverLifetime.enabled = true;
  comet->colorOverLifetime.color = Gradient{{0.0f, Color::FromRGB(0xFFF3B0)}, {0.4f, Color::FromRGB(0xFFB347)},
                                            {1.0f, Color(0.9f, 0.2f, 0.3f, 0.0f)}};
  comet->sizeOverLifetime.enabled = true;
  comet->sizeOverLifetime.size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
  comet->renderer.blendMode = engine::BlendMode::Additive;

  // Soap bubbles drifting up from the bottom right, each popping through the sheet's frames.
  ParticleSystem* bubbles = AddSystem(s, "Bubbles", {1.6f, -3.9f, 0.0f});
  bubbles->randomSeed = 51;
  bubbles->sprite = BubbleSheet();
  bubbles->main.startLifetime = MinMaxCurve(1.1f, 1.6f);
  bubbles->main.startSpeed = MinMaxCurve(0.5f, 0.9f);
  bubbles->main.startSize = MinMaxCurve(0.4f, 0.7f);
  bubbles->main.startColor = MinMaxGradient(Color::FromRGB(0xA8E6FF), Color::FromRGB(0xE3C6FF));
  bubbles->emission.rateOverTime = 5.0f;
  bubbles->shape.shapeType = engine::ParticleSystemShapeType::Box;
  bubbles->shape.boxSize = {1.6f, 0.3f, 0.1f};
  auto& pop = bubbles->textureSheetAnimation;
  pop.enabled = true;
  // Matches the four cells of BubbleSheet. The curve below gives a share of the strip and ends at
  // 0.99, since 0.99 of 4 frames is 3.96 and still falls in the last one, while 1.0 would lie past
  // it.
  pop.numTilesX = 4;
  // Whole for most of the life, then the pop runs through the frames at the end.
  pop.frameOverTime = MinMaxCurve::Curve(AnimationCurve{{0.0f, 0.0f}, {0.7f, 0.0f}, {1.0f, 0.99f}});

  // The interface: a title, a volley button, and stars that fly from a button to a counter.
  GameObject* canvas = ui::CreateCanvas(e, "Canvas");
  ui::CreateText(*canvas, "Title", "Particles", ui::Place::At({0.5f, 1.0f}, {900, 120}, {0, -90}), 72, Color::White());
  auto starSprite = White(Shape::Star(96, 5, 0.48f, Style(Color::White()).WithOutline(Color::FromRGB(0xE08A00), 4)));
  auto* icon = ui::CreateImage(*canvas, "StarCounterIcon", starSprite, ui::Place::At({1.0f, 1.0f}, {0.5f, 0.5f}, {90, 90}, {-430, -250}),
                               Color::FromRGB(0xFFD34E));
  auto* pulse = icon->gameObject().AddComponent<Pulse>();
  auto* count = ui::CreateText(*canvas, "StarCount", "Stars: 0", ui::Place::At({1.0f, 1.0f}, {0.5f, 0.5f}, {280, 80}, {-230, -250}), 46,
                               Color::White());
  auto* arrived = ui::CreateText(*canvas, "ArrivedLabel", "All home!", ui::Place::At({1.0f, 1.0f}, {0.5f, 0.5f}, {300, 60}, {-300, -320}),
                                 36, Color::FromRGB(0xFFD34E));
  // Hidden until the first burst is home; after that it stays visible, as nothing here switches it
  // off again.
  arrived->gameObject().SetActive(false);

  auto* volley = ui::CreateButton(*canvas, "FireworkButton", "Volley", ui::Place::At({0.5f, 0.0f}, {320, 140}, {-220, 170}),
                                  ui::Palette::Secondary());
  // Comes on top of the timed bursts, and these rockets end in sparks like the others.
  volley->onClick.AddListener([rockets] { rockets->Emit(3); });
  auto* gift = ui::CreateButton(*canvas, "GiftButton", "Stars!", ui::Place::At({0.5f, 0.0f}, {320, 140}, {220, 170}),
                                ui::Palette::Warm());
  // A single total shared by all presses, so bursts that overlap add to the same number.
  auto stars = std::make_shared<int>(0);
  // The callbacks below run up to a second after the press, when the button, icon or labels may
  // have been destroyed. A weak reference then tests false, where a raw pointer would dangle.
  engine::Weak<GameObject> giftObject(&gift->gameObject()), iconObject(&icon->gameObject());
  engine::Weak<Pulse> pulseRef(pulse);
  engine::Weak<ui::Text> countRef(count), arrivedRef(arrived);
  gift->onClick.AddListener([giftObject, iconObject, pulseRef, countRef, arrivedRef, starSprite, stars] {
    // Both ends of the flight are needed: the button as the place to start from and the icon as
    // the goal.
    if (!giftObject || !iconObject) return;
    constexpr int kBurst = 10;
    // Interface particles: their world space is screen pixels.
    GameObject* burst = engine::Engine::Get().CreateObject("StarBurst", giftObject.get());
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->sprite = starSprite;
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    // Longer than the attractor's delay and duration together, 0.3 + 0.6 = 0.9 s, so the stars
    // reach the icon before their life runs out. Keep it so when changing either time.
    ps->main.startLifetime = 1.0f;
    ps->main.startSpeed = MinMaxCurve(500.0f, 800.0f);
    ps->main.startSize = MinMaxCurve(56.0f, 80.0f);
    ps->main.startRotation = MinMaxCurve(-30.0f, 30.0f);
    ps->main.startColor = MinMaxGradient(Color::FromRGB(0xFFE066), Color::FromRGB(0xFFA94D));
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, kBurst}};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
    ps->shape.radius = 30.0f;
    ps->limitVelocityOverLifetime.enabled = true;
    // Strong drag brakes the fast start, so the stars spread out and slow down before the pull
    // sets in at 0.3 s.
    ps->limitVelocityOverLifetime.drag = 5.0f;
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = MinMaxCurve(-240.0f, 240.0f);
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.55f);
    auto* attractor = burst->AddComponent<engine::ParticleAttractor>();
    attractor->destination = iconObject.get();
    attractor->delay = 0.3f;
    attractor->duration = 0.6f;
    // Runs for a star that arrives and only kicks the icon; the counting waits for the whole
    // burst.
    attractor->onAttracted = [pulseRef] {
      if (pulseRef) pulseRef->Kick();
    };
    // The callback is stored in a component of this very object, so it refers to it weakly.
    engine::Weak<GameObject> self(burst);
    // Adds the burst in one go once the last star is in, so the label moves from 0 to 10 to 20 and
    // not star by star.
    attractor->onAllAttracted = [self, countRef, arrivedRef, stars] {
      *stars += kBurst;
      if (countRef) countRef->text = "Stars: " + std::to_string(*stars);
      if (arrivedRef) arrivedRef->gameObject().SetActive(true);
      // The burst has done its work; without this every press would leave another object under the
      // button.
      if (self) engine::Destroy(self.get());
    };
  });
}

}  // namespace

// Only records Build under the scene's name; the effects are made when it is called.
void RegisterSampleParticlesPage(engine::Engine& engine) {
  engine.scenes().Register(kSampleParticlesSceneName, Build);
}

}  // namespace app
