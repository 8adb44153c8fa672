/*
 * Draws small scenes with the headless renderer and checks the colour of chosen pixels: sprite
 * sorting, cameras, sprite draw modes, lighting, lines, text, particles and trails. A test places
 * objects, has the engine tick so that they are drawn, reads the screen into an image and probes
 * it. PixelAt takes a world position and projects it through the main camera, while direct
 * GetPixel calls use screen pixels. Probes sit well inside or outside an edge, so that edge
 * smoothing does not affect them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::Near;

// An orthographic camera 10 units behind the origin showing 10 units of height, on black.
class SceneRender : public testing::RenderFixture {
 protected:
  // A skip in the base SetUp returns from that function alone, so it has to be tested again here:
  // engine_ is still null then and AddMainCamera would use it. An orthographic size of 5 is half
  // the visible height, so on the 1080x1920 screen a unit is 192 pixels and x is visible from
  // about -2.8 to 2.8.
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    camera_ = AddMainCamera();
    camera_->orthographic = true;
    camera_->orthographicSize = 5.0f;
  }
  // Shapes are sized at 100 pixels per unit, so the default size of 2 spans one unit to either
  // side of the given position.
  SpriteRenderer* Square(const char* name, Color color, glm::vec3 at, float size = 2.0f) {
    GameObject* go = engine().CreateObject(name);
    go->transform().SetPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::FromShape(Shape::Rect({size * 100, size * 100}));
    sr->color = color;
    return sr;
  }
  glm::ivec2 ScreenOf(glm::vec3 world) {
    glm::vec3 s = camera_->WorldToScreenPoint(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
  // The result depends on the main camera's projection at the time of the call; in a perspective
  // view the z of the probe matters too, so it should lie on the surface being checked.
  Color PixelAt(const Image& img, glm::vec3 world) {
    glm::ivec2 p = ScreenOf(world);
    return img.GetPixel(p.x, p.y);
  }
  Camera* camera_ = nullptr;
};

TEST_F(SceneRender, SpritesSortByLayerThenOrderThenDistance) {
  struct Side {
    const char* layer;
    int order;
    float z;
  };
  struct Case {
    const char* name;
    Side red;
    Side green;
    bool redOnTop;
  };
  // The camera is at z = -10 and looks along +Z, so a smaller z is nearer. Layer is compared
  // first, then order, then distance: in the second row red has the higher order and is nearer,
  // yet loses on its layer.
  const Case cases[] = {
      {"later layer wins", {"Front", 0, 0}, {"Default", 5, 0}, true},
      {"earlier layer loses, nearer and higher", {"Default", 9, -5}, {"Back", 0, 0}, false},
      {"higher order wins", {"Default", 2, 0}, {"Default", 1, 0}, true},
      {"nearer wins on ties", {"Default", 0, -1}, {"Default", 0, 1}, true},
      {"farther loses on ties", {"Default", 0, 3}, {"Default", 0, 2}, false},
  };
  auto& renderer = engine().GetModule<Renderer>();
  // Layers rank in the order they are added, whatever their names say: Default comes first, then
  // Back (1), then Front (2), so Back draws over Default.
  renderer.AddSortingLayer("Back");
  EXPECT_EQ(renderer.AddSortingLayer("Front"), 2);
  // Adding a known name gives back its existing index and does not move it to the end.
  EXPECT_EQ(renderer.AddSortingLayer("Back"), 1);
  for (const Case& c : cases) {
    SpriteRenderer* red = Square("Red", Color::Red(), {0, 0, c.red.z});
    SpriteRenderer* green = Square("Green", Color::Green(), {0.5f, 0, c.green.z});
    red->SetSortingLayerName(c.red.layer);
    green->SetSortingLayerName(c.green.layer);
    red->sortingOrder = c.red.order;
    green->sortingOrder = c.green.order;
    Image img = Frame();
    // Red covers x -1 to 1 and green -0.5 to 1.5, so 0.5 lies in both. The probes at -0.8 and 1.3
    // lie in one square each and show that both were drawn.
    Color overlap = PixelAt(img, {0.5f, 0, 0});
    EXPECT_TRUE(Near(overlap, c.redOnTop ? Color::Red() : Color::Green())) << c.name;
    EXPECT_TRUE(Near(PixelAt(img, {-0.8f, 0, 0}), Color::Red())) << c.name;
    EXPECT_TRUE(Near(PixelAt(img, {1.3f, 0, 0}), Color::Green())) << c.name;
    // Both squares must go before the next row, or they would still be in its picture.
    engine::Destroy(&red->gameObject());
    engine::Destroy(&green->gameObject());
  }
}

TEST_F(SceneRender, CullingMaskViewportsAndClearColours) {
  SpriteRenderer* hidden = Square("Hidden", Color::Red(), {0, 0, 0});
  hidden->gameObject().SetLayer(3);
  // Clears the bit of layer 3 for the main camera. The second camera keeps its own mask, which is
  // why it still shows the sprite.
  camera_->cullingMask = ~(1 << 3);
  camera_->backgroundColor = Color::Blue();
  GameObject* go = engine().CreateObject("Overlay Camera");
  go->transform().SetPosition({0, 0, -10});
  Camera* right = go->AddComponent<Camera>();
  right->orthographic = true;
  // The higher depth draws this camera after the main one, so its green covers the blue in the
  // right half, x 540 to 1080.
  right->depth = 1;
  right->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
  right->backgroundColor = Color::Green();
  Image img = Frame();
  EXPECT_TRUE(Near(img.GetPixel(270, 960), Color::Blue()));  // hidden sprite culled
  EXPECT_TRUE(Near(img.GetPixel(810, 100), Color::Green()));
  // The right camera has its own aspect: the sprite is centred in its half.
  EXPECT_TRUE(Near(img.GetPixel(810, 960), Color::Red()));
  right->clearFlags = CameraClearFlags::Nothing;
  // With this camera off, the main camera's blue has to fill the right half again, leaving nothing
  // of the earlier frame.
  right->SetEnabled(false);
  img = Frame();
  EXPECT_TRUE(Near(img.GetPixel(810, 100), Color::Blue()));
}

TEST_F(SceneRender, FlipTileAndSlice) {
  auto tex = Texture::Create(2, 1, Color::Red());
  tex->SetPixel(1, 0, Color::Blue());
  // Point filtering keeps a hard seam between the two texels; blending would mix red and blue near
  // it.
  tex->filterMode = FilterMode::Point;
  GameObject* go = engine().CreateObject("Flip");
  go->transform().SetPosition({-2, 2, 0});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(tex, {0.5f, 0.5f}, 1.0f);  // 2 x 1 units
  GameObject* go2 = engine().CreateObject("Tiled");
  go2->transform().SetPosition({-1, -2, 0});
  auto* tiled = go2->AddComponent<SpriteRenderer>();
  // The pivot is the lower left corner, so the tiled sprite runs from its position (-1, -2) to (2,
  // -1).
  tiled->sprite = Sprite::Create(tex, {0, 0}, 1.0f);
  tiled->drawMode = SpriteDrawMode::Tiled;
  tiled->size = {3.0f, 1.0f};  // a tile is 2 units: red red blue blue | red (cut)
  Image img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {-2.5f, 2, 0}), Color::Red()));
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, 2, 0}), Color::Blue()));
  sr->flipX = true;
  img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {-2.5f, 2, 0}), Color::Blue()));
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, 2, 0}), Color::Red()));
  const float xs[] = {-0.75f, -0.25f, 0.25f, 0.75f, 1.25f};
  const Color want[] = {Color::Red(), Color::Red(), Color::Blue(), Color::Blue(), Color::Red()};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(PixelAt(img, {xs[i], -1.5f, 0}), want[i])) << i;
  // Just past the right edge at x = 2, and on the next line just above the top edge at y = -1: the
  // tiles must not spill over the given size.
  EXPECT_TRUE(Near(PixelAt(img, {2.2f, -1.5f, 0}), Color::Black()));
  EXPECT_TRUE(Near(PixelAt(img, {0.0f, -0.8f, 0}), Color::Black()));

  // 9-slice: a 3x3 texture with a one-pixel red frame keeps the frame 0.5 units wide.
  auto framed = Texture::Create(3, 3, Color::Red());
  framed->SetPixel(1, 1, Color::Blue());
  framed->filterMode = FilterMode::Point;
  GameObject* go3 = engine().CreateObject("Sliced");
  go3->transform().SetPosition({1, 0.5f, 0});
  auto* sliced = go3->AddComponent<SpriteRenderer>();
  // At 2 pixels per unit the one-pixel border is 0.5 units. The sprite spans x 0 to 2 and y -0.25
  // to 1.25, leaving blue from 0.5 to 1.5 and from 0.25 to 0.75. The probe at x = 0.6 tells
  // slicing from plain stretching, which would widen the frame to 2/3 and show red there.
  sliced->sprite = Sprite::Create(framed, {0.5f, 0.5f}, 2.0f, glm::vec4(1.0f));
  sliced->drawMode = SpriteDrawMode::Sliced;
  sliced->size = {2.0f, 1.5f};
  img = Frame();
  struct Probe {
    glm::vec3 at;
    Color want;
  };
  const Probe probes[] = {{{1, 0.5f, 0}, Color::Blue()},  {{0.2f, 0.5f, 0}, Color::Red()}, {{0.6f, 0.5f, 0}, Color::Blue()},
                          {{1.8f, 0.5f, 0}, Color::Red()}, {{1, 1.1f, 0}, Color::Red()},   {{1, 0.7f, 0}, Color::Blue()},
                          {{1, -0.1f, 0}, Color::Red()},   {{1, -0.4f, 0}, Color::Black()}};
  for (const Probe& p : probes) EXPECT_TRUE(Near(PixelAt(img, p.at), p.want)) << p.at.x << "," << p.at.y;
}

TEST_F(SceneRender, LitBoxesShadeAndHideEachOther) {
  camera_->orthographic = false;
  camera_->fieldOfView = 60.0f;
  GameObject* lightObject = engine().CreateObject("Sun");
  lightObject->transform().SetEulerAngles({0, 0, 0});  // shining along +Z, onto the faces we see
  auto* sun = lightObject->AddComponent<Light>();
  sun->intensity = 0.5f;
  engine().GetModule<Renderer>().ambientLight = Color(0.5f, 0.5f, 0.5f);

  GameObject* far = CreatePrimitive(PrimitiveType::Cube);
  // Scaled by 3, the cube has its front face at z = 2.5, from x -1 to 2 and y -1.5 to 1.5; the
  // blue probe lies on that face, clear of the near cube.
  far->transform().SetPosition({0.5f, 0, 4});
  far->transform().SetLocalScale({3, 3, 3});
  far->GetComponent<MeshRenderer>()->material()->SetColor("_BaseColor", Color::Blue());
  GameObject* near = CreatePrimitive(PrimitiveType::Cube);
  near->transform().SetPosition({-0.5f, 0, 0});
  // The tint is set as _Color here and as _BaseColor above; both names must work. The line of
  // sight through this cube's front face goes on to meet the far cube, so red there also shows
  // that the nearer one hides it.
  near->GetComponent<MeshRenderer>()->material()->SetColor("_Color", Color::Red());
  Image img = Frame();
  // Front faces get ambient + the full light: 0.5 + 0.5.
  EXPECT_TRUE(Near(PixelAt(img, {-0.5f, 0, -0.5f}), Color::Red(), 0.05f));
  EXPECT_TRUE(Near(PixelAt(img, {1.5f, 1.0f, 2.5f}), Color::Blue(), 0.05f));
  // Turning the light away leaves the ambient half.
  lightObject->transform().SetEulerAngles({0, 180, 0});
  img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {-0.5f, 0, -0.5f}), Color(0.5f, 0, 0), 0.05f));
  EXPECT_GT(engine().GetModule<Renderer>().stats().triangles, 0);

  // A half-transparent quad in front blends with what is behind it.
  GameObject* glass = CreatePrimitive(PrimitiveType::Quad);
  glass->transform().SetPosition({-0.5f, 0, -1});
  // The light is still turned away, so the cube behind is (0.5, 0, 0). Half white over it gives
  // 0.5 + 0.25 = 0.75 red and 0.5 green and blue.
  glass->GetComponent<MeshRenderer>()->SetMaterial(Material::Create(Color(1, 1, 1, 0.5f), "Unlit/Transparent"));
  img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {-0.5f, 0, -1}), Color(0.75f, 0.5f, 0.5f), 0.05f));
}

TEST_F(SceneRender, LinesTextAndParticlesShowUp) {
  GameObject* lineObject = engine().CreateObject("Line");
  auto* line = lineObject->AddComponent<LineRenderer>();
  line->positions = {{-3, -3, 0}, {3, -3, 0}};
  line->style.startWidth = line->style.endWidth = 0.2f;
  line->style.startColor = line->style.endColor = Color::Green();
  GameObject* textObject = engine().CreateObject("Text");
  textObject->transform().SetPosition({0, 3, 0});
  auto* text = textObject->AddComponent<TextMesh>();
  text->text = "HELLO";
  text->fontSize = 40;
  text->characterSize = 0.5f;
  text->anchor = TextAnchor::MiddleCenter;
  text->color = Color::White();
  GameObject* sparkObject = engine().CreateObject("Sparks");
  sparkObject->transform().SetPosition({0, 0, 0});
  auto* sparks = sparkObject->AddComponent<ParticleSystem>();
  sparks->main.startSpeed = 0.0f;
  sparks->main.startSize = 1.0f;
  sparks->main.startColor = Color::Yellow();
  sparks->emission.rateOverTime = 0.0f;
  sparks->emission.bursts = {{0.0f, 1}};
  // With the shape off and no start speed the particle stays at the object's position, where the
  // probes expect a disc of radius 0.5.
  sparks->shape.enabled = false;
  sparks->sprite = Sprite::FromShape(Shape::Circle(64, Style(Color::White())));
  Image img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {0, -3, 0}), Color::Green()));
  EXPECT_TRUE(Near(PixelAt(img, {0, -3.3f, 0}), Color::Black()));
  EXPECT_TRUE(Near(PixelAt(img, {0, 0, 0}), Color::Yellow()));
  EXPECT_TRUE(Near(PixelAt(img, {0.7f, 0, 0}), Color::Black()));
  glm::vec2 textSize = text->localSize();
  // Expects one line of text to be 0.5 * 0.1 * 40 * 1.2 = 2.4 units high, with a wide margin for
  // the font.
  EXPECT_NEAR(textSize.y, 0.5f * 0.1f * 40 * 1.2f, 0.5f);
  // Glyph outlines are hard to predict pixel by pixel, so this counts bright pixels in a 400x80
  // window around the text's centre.
  int lit = 0;
  glm::ivec2 c = ScreenOf({0, 3, 0});
  for (int y = c.y - 40; y < c.y + 40; ++y) {
    for (int x = c.x - 200; x < c.x + 200; ++x) lit += img.GetPixel(x, y).r > 0.5f;
  }
  EXPECT_GT(lit, 500);

  // Drawn by a canvas instead: the camera leaves it out, the overlay draws it at a given place.
  sparks->drawInWorld = false;
  glm::mat4 toScreen(1.0f);
  // Scales a unit to 100 pixels, and the last column moves the origin to (200, 200). The particle
  // then covers about x 150 to 250, which leaves 270 black.
  toScreen[0][0] = toScreen[1][1] = 100.0f;
  toScreen[3] = glm::vec4(200, 200, 0, 1);
  // The pass holds sparks and toScreen by reference, so both must still exist when a frame runs
  // it.
  engine().GetModule<Renderer>().AddOverlayPass(0, [&](Painter& p) { sparks->DrawParticles(p, toScreen); });
  img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {0, 0, 0}), Color::Black()));
  EXPECT_TRUE(Near(img.GetPixel(200, 200), Color::Yellow()));
  EXPECT_TRUE(Near(img.GetPixel(270, 200), Color::Black()));
}

TEST_F(SceneRender, TrailsFollowAndFade) {
  GameObject* go = engine().CreateObject("Comet");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->style.startWidth = trail->style.endWidth = 0.3f;
  trail->style.startColor = trail->style.endColor = Color::Cyan();
  // Moves 0.2 units per frame from -3 to 0.8. The 20 frames take 0.33 s, less than the trail's 0.5
  // s, so its oldest points are still there to probe.
  for (int i = 0; i < 20; ++i) {
    go->transform().SetPosition({-3.0f + 0.2f * static_cast<float>(i), 0, 0});
    engine().Tick(1.0f / 60.0f);
  }
  EXPECT_GT(trail->positionCount(), 10);
  // Reads what the last tick drew; Frame would run one more tick first.
  Image img = display().ReadPixels();
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, 0, 0}), Color::Cyan()));
  EXPECT_TRUE(Near(PixelAt(img, {-1.5f, 0.5f, 0}), Color::Black()));
  trail->emitting = false;
  // 40 frames are 0.67 s, longer than the 0.5 s a point lasts, so with emission off the trail runs
  // empty.
  for (int i = 0; i < 40; ++i) engine().Tick(1.0f / 60.0f);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  engine().Tick(1.0f / 60.0f);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace engine
