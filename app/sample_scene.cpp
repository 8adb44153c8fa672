/*
 * Builds the sample scene in one pass and registers it, together with four other showcase pages,
 * under their scene names. Build sets up the camera, lights, sprites, meshes, particles and
 * interface in turn, then hands the same scene to AddArtPage for more content. Once built, the
 * code here acts in two ways: Spin turns its object every frame, and the button and slider
 * listeners rewrite their labels on input. The camera helper sits outside the unnamed namespaces
 * because other pages call it too.
 */
#include "app/sample_scene.h"
#include "app/sample_anim_page.h"
#include "app/sample_particles_page.h"
#include "app/sample_paint_page.h"
#include "app/sample_sim_page.h"

#include <memory>
#include <string>

#include "app/sample_art_page.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/factory.h"
#include "engine/ui/layout.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Style;
namespace ui = engine::ui;

// Spins its object slowly.
class Spin : public engine::Component {
 public:
  explicit Spin(glm::vec3 degreesPerSecond) : speed_(degreesPerSecond) {}
  // Scaling by the frame time keeps the turn independent of the frame rate: 35° per second is
  // about 0.58° in a frame of 1/60 s, so a full turn takes a little over 10 s.
  void Update() override { transform().Rotate(speed_ * engine::Time::deltaTime()); }

 private:
  glm::vec3 speed_;
};

// The order settles which sprite covers which: the backdrop passes -1 and the shapes on it pass 1.
GameObject* AddSprite(engine::Scene& s, const char* name, const Shape& shape, glm::vec3 pos, int order) {
  GameObject* g = s.CreateObject(name);
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Sprite::FromShape(shape, 100.0f);
  r->sortingOrder = order;
  g->transform().SetPosition(pos);
  return g;
}

// Drawing needs both components: the filter holds the geometry and the renderer the material. The
// mesh pointer is taken by value and moved, so the filter takes over the reference passed in.
GameObject* AddMesh(engine::Scene& s, const char* name, engine::MeshPtr mesh, Color color, glm::vec3 pos) {
  GameObject* g = s.CreateObject(name);
  g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(engine::Material::Create(color));
  g->transform().SetPosition(pos);
  return g;
}

}  // namespace

// The camera keeps its default rotation and stands at z = -10, so larger z is farther away. At z =
// 0 a 60° field spans 2 × 10 × tan 30°, about 11.5 units, which bounds what a page can show.
void CreateShowcaseCamera(engine::Scene& s, engine::Color background) {
  engine::GameObject* cam = s.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 60.0f;
  camera->backgroundColor = background;
  cam->transform().SetPosition({0, 0, -10});
}

namespace {

void Build(engine::Scene& s) {
  engine::Engine& e = engine::Engine::Get();

  CreateShowcaseCamera(s, Color::FromRGB(0xFFF1E6));

  GameObject* sun = s.CreateObject("Sun");
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = 1.0f;
  sun->transform().SetEulerAngles({40, -30, 0});
  GameObject* lamp = s.CreateObject("Lamp");
  auto* point = lamp->AddComponent<engine::Light>();
  point->type = engine::LightType::Point;
  point->color = Color::FromRGB(0xFFC8A0);
  point->intensity = 1.2f;
  point->range = 8.0f;
  // With a range of 8 the lamp reaches both solids: it is about 2.3 units from the sphere's centre
  // and 4.5 from the box's, so the sphere gets more of the warm tint.
  lamp->transform().SetPosition({2.5f, 2.5f, -2.0f});

  // Sprites: a row of drawn shapes.
  engine::Gradient sky = engine::Gradient::FromStops({{0.0f, Color::FromRGB(0x8EC5FC)}, {1.0f, Color::FromRGB(0xE0C3FC)}});
  AddSprite(s, "Backdrop", Shape::RoundedRect({620, 300}, 60, Style::Linear(sky)), {0, -0.2f, 1}, -1);
  AddSprite(s, "Star", Shape::Star(140, 5, 0.45f, Style(Color::FromRGB(0xFFD166)).WithOutline(Color::FromRGB(0xE09F3E), 6)),
            {-2.2f, 0.3f, 0}, 1);
  AddSprite(s, "Heart", Shape::Heart({140, 130}, Style(Color::FromRGB(0xFF6F91))), {-0.75f, 0.3f, 0}, 1);
  AddSprite(s, "Capsule", Shape::Capsule({90, 170}, Style(Color::FromRGB(0x7BD389))), {0.75f, 0.3f, 0}, 1);
  AddSprite(s, "Circle", Shape::Circle(140, Style::Radial(engine::Gradient::FromStops(
                                          {{0.0f, Color::White()}, {1.0f, Color::FromRGB(0x6EC6FF)}}))),
            {2.2f, 0.3f, 0}, 1);
  AddSprite(s, "Pill", Shape::Ellipse({200, 90}, Style(Color::FromRGB(0xB28DFF))), {-1.2f, -1.0f, 0}, 1);
  AddSprite(s, "Hexagon", Shape::RegularPolygon(120, 6, Style(Color::FromRGB(0xFF9F68))), {1.2f, -1.0f, 0}, 1);

  // 3D: a lit box and sphere that turn.
  GameObject* box = AddMesh(s, "Box", engine::Mesh::Box({1.4f, 1.4f, 1.4f}), Color::FromRGB(0x5DA9E9), {-1.5f, 2.9f, 0});
  box->AddComponent<Spin>(glm::vec3(20, 35, 0));
  AddMesh(s, "Sphere", engine::Mesh::Sphere(0.8f), Color::FromRGB(0xF08CAE), {1.5f, 2.9f, 0});

  GameObject* label = s.CreateObject("Label3D");
  auto* text = label->AddComponent<engine::TextMesh>();
  text->text = "Hello, 3D";
  text->fontSize = 64;
  text->characterSize = 0.12f;
  text->anchor = engine::TextAnchor::MiddleCenter;
  text->alignment = engine::TextAlignment::Center;
  text->color = Color::FromRGB(0x4A4458);
  label->transform().SetPosition({0, 1.55f, 0});

  // Particles: a soft fountain.
  GameObject* fountain = s.CreateObject("Fountain");
  auto* ps = fountain->AddComponent<engine::ParticleSystem>();
  ps->main.startLifetime = 1.6f;
  ps->main.startSpeed = 4.0f;
  ps->main.startSize = 0.22f;
  ps->main.startColor = Color::FromRGB(0x9AD1FF);
  ps->main.gravityModifier = 0.6f;
  // At 40 particles a second, each living 1.6 s, the fountain settles at about 64 alive.
  ps->emission.rateOverTime = 40.0f;
  ps->shape.angle = 18.0f;
  ps->shape.radius = 0.1f;
  fountain->transform().SetPosition({0, -2.3f, 0});
  // Turning -90° about x takes local +z to world +y, so the cone sprays upward.
  fountain->transform().SetEulerAngles({-90, 0, 0});

  // The interface: a title, a button with a counter, a slider with its value, a scroll list.
  GameObject* canvas = ui::CreateCanvas(e, "Canvas");
  ui::CreateText(*canvas, "Title", "Engine sample", ui::Place::At({0.5f, 1.0f}, {900, 120}, {0, -90}), 72);
  auto* count = ui::CreateText(*canvas, "Count", "Taps: 0", ui::Place::At({0.5f, 0.0f}, {400, 80}, {-250, 530}), 44);
  auto* button = ui::CreateButton(*canvas, "TapButton", "Tap me", ui::Place::At({0.5f, 0.0f}, {360, 140}, {-250, 370}));
  // The count lives on the heap because the listener outlives Build; a captured local reference
  // would dangle. The label is held as a plain pointer, so it must last as long as the button;
  // both sit on the same canvas.
  auto taps = std::make_shared<int>(0);
  button->onClick.AddListener([count, taps] { count->text = "Taps: " + std::to_string(++*taps); });
  // The text is written by hand to match the slider's start of 0.5, as the listener is added only
  // after the slider has that value. Change one and the other must follow.
  auto* value = ui::CreateText(*canvas, "SliderValue", "50%", ui::Place::At({0.5f, 0.0f}, {300, 80}, {250, 530}), 44);
  auto* slider = ui::CreateSlider(*canvas, "Slider", ui::Place::At({0.5f, 0.0f}, {420, 80}, {250, 400}), 0.0f, 1.0f, 0.5f);
  // Adding 0.5 before the cast rounds to the nearest percent: 0.678 gives 68.3, shown as 68%. This
  // works because the range starts at 0; the cast would round negative values wrongly.
  slider->onValueChanged.AddListener(
      [value](float v) { value->text = std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + "%"; });

  auto* scroll = ui::CreateScrollView(*canvas, "List", ui::Place::At({0.5f, 0.0f}, {900, 300}, {0, 40}));
  // Without a content object the list stays empty and the rest of the page is still built.
  if (auto* content = scroll->content.get()) {
    auto* layout = content->gameObject().AddComponent<ui::VerticalLayoutGroup>();
    layout->spacing = 12.0f;
    layout->childForceExpandHeight = false;
    layout->padding = {16, 16, 16, 16};
    auto* fit = content->gameObject().AddComponent<ui::ContentSizeFitter>();
    // The content grows to fit its rows: 20 × 90, plus 19 gaps of 12 and 32 of padding, is 2060
    // units against a view 300 high, so there is something to scroll.
    fit->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 1; i <= 20; ++i) {
      // Counting starts at 1, so Row 1 takes the second colour and Row 4 wraps round to the first.
      const Color colors[] = {ui::Palette::Secondary(), ui::Palette::Accent(), ui::Palette::Warm(), ui::Palette::Primary()};
      auto* row = ui::CreatePanel(content->gameObject(), "Row" + std::to_string(i), ui::Place::Center({860, 90}),
                                  colors[i % 4], 24);
      row->gameObject().AddComponent<ui::LayoutElement>()->preferredHeightValue = 90.0f;
      ui::CreateText(row->gameObject(), "Label", "Row " + std::to_string(i), ui::Place::Stretch(), 40);
    }
  }

  AddArtPage(s);
}

}  // namespace

// One call registers all the showcase pages, so a caller needs no separate call for the four
// others.
void RegisterSampleScene(engine::Engine& engine) {
  engine.scenes().Register(kSampleSceneName, Build);
  RegisterSampleAnimPage(engine);
  RegisterSampleParticlesPage(engine);
  RegisterSamplePaintPage(engine);
  RegisterSampleSimPage(engine);
}

}  // namespace app
