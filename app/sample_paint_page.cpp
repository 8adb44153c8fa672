/*
 * Builds the painting scene and the component that drives it frame by frame. Build creates a flat
 * canvas and a ball, wraps their textures as paintable surfaces and hands them, with one brush, to
 * the paint manager inside PaintDriver. From then on Update places the brush, lets the manager
 * paint and writes the clean share to a label, while the buttons act on the same manager. The ball
 * gets its stripe once, during Build.
 */
#include "app/sample_paint_page.h"
#include "app/sample_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/painting/paint_manager.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

constexpr float kCanvasSize = 4.0f;         // world units
constexpr glm::vec2 kCanvasCentre{0.0f, 1.4f};
constexpr int kCanvasTexels = 256;

const Color kColours[] = {Color::FromRGB(0xFF5D8F), Color::FromRGB(0x3FA7D6), Color::FromRGB(0x59CD90),
                          Color::FromRGB(0xFAC05E)};

// Paints where the finger is (and, for the first two seconds, along a loop by itself); keeps the
// covered share on screen.
class PaintDriver : public engine::Component {
 public:
  engine::PaintManager manager;
  // Empty until Build assigns the tool returned by AddTool. Update uses it without a check, so it
  // has to be set before the first frame.
  std::shared_ptr<engine::PaintTool> brush;
  ui::Text* label = nullptr;
  float autoTime = 0.0f;

  void Update() override {
    // Off at the start of the frame, so paint is laid only if the loop or a finger places the
    // brush below. The finger is handled second and wins when both are present.
    brush->enabled = false;
    if (autoTime < 2.0f) {
      autoTime += engine::Time::deltaTime();
      float a = autoTime * 3.2f;
      // Traces a figure of eight: y runs at twice the rate of x. Two seconds at 3.2 radians per
      // second make 6.4, just over a full round, so the line closes. Its reach of 1.3 by 0.8 stays
      // within the canvas's half size of 2.
      brush->position = glm::vec3(kCanvasCentre + glm::vec2(std::sin(a) * 1.3f, std::sin(2 * a) * 0.8f), 0.0f);
      brush->enabled = true;
    }
    engine::Camera* camera = engine::Camera::main();
    if (camera && engine::Input::touchCount() > 0) {
      glm::vec2 screen = engine::Input::GetTouch(0).position;
      glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
      brush->position = world;
      brush->enabled = true;
    }
    // Comes after the brush has been placed, so that the stroke uses this frame's position, and
    // before the share is read.
    manager.Step();
    float clean = 0.0f;
    for (const auto& s : manager.surfaces()) {
      // Picks out the canvas by its type; the ball is a PaintableMesh and does not count towards
      // the figure.
      if (std::dynamic_pointer_cast<engine::PaintableSprite>(s)) clean = s->CleanFraction();
    }
    if (label) label->text = "Clean: " + std::to_string(static_cast<int>(std::lround(clean * 100.0f))) + "%";
  }
};

void Build(engine::Scene& s) {
  engine::Engine& e = engine::Engine::Get();
  CreateShowcaseCamera(s, Color::FromRGB(0xF3EEE6));

  // The canvas: a sprite whose texture the brush paints.
  auto canvasTexture = engine::Texture::Create(kCanvasTexels, kCanvasTexels, Color::FromRGB(0xFFFDF7));
  GameObject* canvasObject = s.CreateObject("PaintCanvas");
  canvasObject->transform().SetPosition({kCanvasCentre.x, kCanvasCentre.y, 0.0f});
  canvasObject->AddComponent<engine::SpriteRenderer>()->sprite =
      engine::Sprite::Create(canvasTexture, {0.5f, 0.5f}, kCanvasTexels / kCanvasSize);
  // Paints into the very texture the sprite shows. Centre and size repeat the sprite's placement,
  // 256 texels over 4 units or 64 per unit; if they differed, strokes would land away from the
  // finger.
  auto canvas = std::make_shared<engine::PaintableSprite>(canvasTexture);
  canvas->centre = kCanvasCentre;
  canvas->size = {kCanvasSize, kCanvasSize};

  // The ball: painted through its mesh with a sphere brush where rays meet it.
  auto ballMesh = engine::Mesh::Sphere(1.0f, 32, 20);
  auto ballTexture = engine::Texture::Create(128, 64, Color::FromRGB(0xE8E4F0));
  GameObject* ball = s.CreateObject("PaintBall");
  ball->transform().SetPosition({0, -1.9f, 0});
  ball->AddComponent<engine::MeshFilter>()->sharedMesh = ballMesh;
  // Unlit and white, so the painted colours show without shading or tint.
  auto material = engine::Material::Create(Color::White(), "Unlit");
  material->SetTexture("_MainTex", ballTexture);
  ball->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  auto ballSurface = std::make_shared<engine::PaintableMesh>(ballMesh, ballTexture);
  // Taken once, after the ball has been positioned. If the ball is ever moved, this must be set
  // again before painting on it.
  ballSurface->model = ball->transform().localToWorldMatrix();
  engine::PaintTool stripe;
  stripe.radius = 0.22f;
  stripe.hardness = 0.7f;
  // Forty parallel rays run from x = -1 to 0.95 along a wave about the ball's centre. Ten in a row
  // share a colour: i = 25 gives x = 0.25 and the third colour.
  for (int i = 0; i < 40; ++i) {
    float x = -1.0f + i * 0.05f;
    stripe.color = kColours[(i / 10) % 4];
    ballSurface->PaintRay({x, -1.9f + std::sin(x * 3.0f) * 0.35f, -5.0f}, {0, 0, 1}, stripe);
  }
  ballSurface->Flush();

  GameObject* canvasUi = ui::CreateCanvas(e, "Canvas");
  ui::CreateText(*canvasUi, "Title", "Painting", ui::Place::At({0.5f, 1.0f}, {900, 120}, {0, -90}), 72);
  auto* label = ui::CreateText(*canvasUi, "CleanLabel", "Clean: 100%", ui::Place::At({0.5f, 1.0f}, {600, 70}, {0, -190}), 44);

  auto* driver = canvasObject->AddComponent<PaintDriver>();
  driver->manager.AddSurface(canvas);
  driver->manager.AddSurface(ballSurface);
  engine::PaintTool tool;
  tool.color = kColours[0];
  tool.radius = 0.18f;
  tool.hardness = 0.6f;
  driver->brush = driver->manager.AddTool(tool);
  driver->label = label;

  // Starts at 0 to match the colour the brush was given above; the remainder by 4 leads from the
  // last colour back to the first.
  auto colourIndex = std::make_shared<int>(0);
  auto* colour = ui::CreateButton(*canvasUi, "ColourButton", "Colour", ui::Place::At({0.5f, 0.0f}, {320, 130}, {-200, 330}));
  colour->onClick.AddListener([driver, colourIndex] {
    *colourIndex = (*colourIndex + 1) % 4;
    driver->manager.SetColor(kColours[*colourIndex]);
  });
  auto* clear = ui::CreateButton(*canvasUi, "ClearButton", "Clear", ui::Place::At({0.5f, 0.0f}, {320, 130}, {200, 330}));
  clear->onClick.AddListener([driver] { driver->manager.ClearAll(); });
}

}  // namespace

void RegisterSamplePaintPage(engine::Engine& engine) { engine.scenes().Register(kSamplePaintSceneName, Build); }

}  // namespace app
