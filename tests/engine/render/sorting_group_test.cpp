// Sorting groups: the members of a group draw as one unit at the group's layer and order. Checked
// on the draw order the renderer produces, then on pixels; additive particles on pixels too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

// Writes its object's name into a shared list when drawn.
class Probe : public RenderComponent {
 public:
  std::vector<std::string>* log = nullptr;
  void Draw(FrameContext&) override { log->push_back(gameObject().name()); }
};

class SortingGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* cam = engine_.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographic = true;
  }
  Probe* Add(const std::string& name, int order, GameObject* parent = nullptr, float z = 0.0f) {
    GameObject* go = engine_.CreateObject(name, parent);
    go->transform().SetLocalPosition({0, 0, z});
    auto* p = go->AddComponent<Probe>();
    p->log = &log_;
    p->sortingOrder = order;
    return p;
  }
  SortingGroup* Group(const std::string& name, int order, float z = 0.0f) {
    GameObject* go = engine_.CreateObject(name);
    go->transform().SetPosition({0, 0, z});
    auto* g = go->AddComponent<SortingGroup>();
    g->sortingOrder = order;
    return g;
  }
  std::vector<std::string> Order() {
    log_.clear();
    Painter painter;  // draws nothing; the renderer still walks its queue
    engine_.GetModule<Renderer>().Render(painter);
    return log_;
  }
  Engine engine_;
  std::vector<std::string> log_;
};

TEST_F(SortingGroups, MembersDrawAsOneUnitAtTheGroupsOrder) {
  SortingGroup* back = Group("Back", 1);
  SortingGroup* front = Group("Front", 2);
  Add("back.top", 100, &back->gameObject());
  Add("back.low", -3, &back->gameObject());
  Add("front.a", 0, &front->gameObject());
  // Deeper in the tree still belongs to the group above it.
  GameObject* holder = engine_.CreateObject("Holder", &front->gameObject());
  Add("front.nested", 5, holder);
  Add("loose.between", 1);  // order 1, as the back group: farther from the camera, drawn first
  back->transform().SetPosition({0, 0, -1});
  EXPECT_EQ(Order(), (std::vector<std::string>{"loose.between", "back.low", "back.top", "front.a", "front.nested"}));

  // An ungrouped renderer with an order above the back group's draws after all of it, never
  // between its members.
  Add("loose.over", 2);
  front->sortingOrder = 3;
  EXPECT_EQ(Order(), (std::vector<std::string>{"loose.between", "back.low", "back.top", "loose.over", "front.a",
                                               "front.nested"}));

  // A sorting layer on the group wins over its order, as for a renderer.
  engine_.GetModule<Renderer>().AddSortingLayer("Top");
  back->SetSortingLayerName("Top");
  EXPECT_EQ(back->sortingLayerName(), "Top");
  EXPECT_EQ(Order(), (std::vector<std::string>{"loose.between", "loose.over", "front.a", "front.nested", "back.low",
                                               "back.top"}));

  // Switched off, the group lets its members sort on their own again.
  back->SetEnabled(false);
  EXPECT_EQ(Order(), (std::vector<std::string>{"back.low", "loose.between", "loose.over", "front.a", "front.nested",
                                               "back.top"}));
  engine::Destroy(&front->gameObject());
  engine_.Tick(1.0f / 60.0f);
  EXPECT_EQ(Order(), (std::vector<std::string>{"back.low", "loose.between", "loose.over", "back.top"}));
}

// Two plates of overlapping sprites, the way a board stacks its layers: the lower plate's top
// sprite has a huge order, yet the upper plate covers it.
class SortingGroupPixels : public testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    GameObject* go = engine().CreateObject("Main Camera");
    go->transform().SetPosition({0, 0, -10});
    camera_ = go->AddComponent<Camera>();
    camera_->orthographic = true;
    camera_->orthographicSize = 5.0f;
    camera_->backgroundColor = Color::Black();
  }
  SpriteRenderer* Square(GameObject* parent, const char* name, Color color, glm::vec3 at, int order) {
    GameObject* go = engine().CreateObject(name, parent);
    go->transform().SetPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::FromShape(Shape::Rect({200, 200}));
    sr->color = color;
    sr->sortingOrder = order;
    return sr;
  }
  Color PixelAt(const Image& img, glm::vec3 world) {
    glm::vec3 s = camera_->WorldToScreenPoint(world);
    return img.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  Camera* camera_ = nullptr;
};

TEST_F(SortingGroupPixels, TheUpperPlateCoversTheLowerOnesTopPiece) {
  GameObject* lower = engine().CreateObject("Layer1");
  lower->AddComponent<SortingGroup>()->sortingOrder = 1;
  GameObject* upper = engine().CreateObject("Layer2");
  upper->AddComponent<SortingGroup>()->sortingOrder = 2;
  Square(lower, "LowerPlate", Color::Red(), {0, 0, 0}, 0);
  Square(lower, "LowerBolt", Color::Blue(), {0.5f, 0, 0}, 50);
  Square(upper, "UpperPlate", Color::Green(), {1.0f, 0, 0}, 0);
  Image img = Frame();
  EXPECT_TRUE(testing::Near(PixelAt(img, {-0.7f, 0, 0}), Color::Red()));
  EXPECT_TRUE(testing::Near(PixelAt(img, {-0.2f, 0, 0}), Color::Blue()));   // inside its own group: on top
  EXPECT_TRUE(testing::Near(PixelAt(img, {1.2f, 0, 0}), Color::Green()));  // the upper group covers it
}

TEST_F(SortingGroupPixels, AdditiveParticlesAddUp) {
  Square(nullptr, "Green", Color::Green(), {0, 0, 1}, 0);
  GameObject* go = engine().CreateObject("Glow");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.startSpeed = 0.0f;
  ps->main.startSize = 1.0f;
  ps->main.startColor = Color::Red();
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 1}};
  ps->shape.enabled = false;
  ps->sortingOrder = 1;
  ps->sprite = Sprite::FromShape(Shape::Circle(64, Style(Color::White())));
  ps->renderer.blendMode = BlendMode::Additive;
  Image img = Frame();
  EXPECT_TRUE(testing::Near(PixelAt(img, {0, 0, 0}), Color(1, 1, 0, 1)));  // red added to green
  ps->renderer.blendMode = BlendMode::Alpha;
  img = Frame();
  EXPECT_TRUE(testing::Near(PixelAt(img, {0, 0, 0}), Color::Red()));
}

}  // namespace
}  // namespace engine
