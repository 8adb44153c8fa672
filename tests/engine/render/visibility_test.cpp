// What hides what in 3D: one row a case, each built in a fresh scene and checked by reading
// pixels of a headless frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::Near;

struct Probe {
  glm::vec3 world;  // a point whose pixel is read
  Color expected;
  float tolerance = 0.04f;
};

// Holds references into one pass of the test loop, so a case must not keep a Scene beyond it. A
// case's build fills probes and, where exact colours are not enough, extra; both are used after
// the frames are drawn.
struct Scene {
  Engine& engine;
  Camera& camera;
  Renderer& renderer;
  std::vector<Probe> probes;
  std::function<void(const Image&)> extra;  // checks beyond the probes
};

// The unlit shader makes the pixel colour equal the material's, whatever lights the scene has, so
// probes can expect exact colours. Each call creates its own material, so changing one object's
// leaves the others alone.
GameObject* Solid(PrimitiveType type, Color color, glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f),
                  glm::vec3 euler = glm::vec3(0.0f)) {
  GameObject* go = CreatePrimitive(type);
  go->transform().SetPosition(at);
  go->transform().SetLocalScale(scale);
  go->transform().SetEulerAngles(euler);
  go->GetComponent<MeshRenderer>()->SetMaterial(Material::Create(color, "Unlit/Color"));
  return go;
}

// The build runs on a new engine that holds only a camera with a black background and a 60 degree
// field of view. Cases that do not move the camera count on it standing at the origin and looking
// along +z.
struct Case {
  const char* name;
  std::function<void(Scene&)> build;
};

const Case kCases[] = {
    {"cube on the far half of a large floor",
     [](Scene& s) {
       s.camera.transform().SetPosition({0, 3, -10});
       s.camera.transform().SetEulerAngles({10, 0, 0});
       Solid(PrimitiveType::Plane, Color::Green(), {0, 0, 0}, {20, 1, 20});  // 200 x 200
       // The cube stands on the floor with its front face at z = 59. The sight line through the
       // first probe falls 2 units in 69 and would meet the floor at z = 93.5, still inside its
       // edge at 100. The floor's centre is nearer the camera than the cube, so drawing whole
       // objects from far to near would paint green over red.
       Solid(PrimitiveType::Cube, Color::Red(), {0, 1, 60}, {2, 2, 2});
       s.probes.push_back({{0, 1, 59}, Color::Red()});
       s.probes.push_back({{6, 0, 20}, Color::Green()});
     }},
    {"a box poking through another",
     [](Scene& s) {
       // Both boxes share one centre, so no order of whole objects gives the right picture; depth
       // has to be settled per pixel. The blue face is at z = 8.5 and the red one at 9.5, but red
       // reaches x = 3.5 where blue ends at 1.5.
       Solid(PrimitiveType::Cube, Color::Blue(), {0, 0, 10}, {3, 3, 3});
       Solid(PrimitiveType::Cube, Color::Red(), {0, 0, 10}, {7, 1, 1});
       s.probes.push_back({{0, 0, 8.5f}, Color::Blue()});    // the big box's face hides the middle
       s.probes.push_back({{2.8f, 0, 9.5f}, Color::Red()});  // the ends stick out
       s.probes.push_back({{-2.8f, 0, 9.5f}, Color::Red()});
     }},
    {"a particle and a world sprite behind an opaque box are hidden",
     [](Scene& s) {
       Solid(PrimitiveType::Cube, Color::Blue(), {0, 0, 6}, {3, 3, 1});
       GameObject* sprite = s.engine.CreateObject("Sprite");
       // The sprite and the particle both sit at z = 12, well behind the box, which spans z 5.5 to
       // 6.5.
       sprite->transform().SetPosition({-0.5f, 0, 12});
       auto* sr = sprite->AddComponent<SpriteRenderer>();
       sr->sprite = Sprite::FromShape(Shape::Rect({800, 800}));
       sr->color = Color::Red();
       GameObject* sparks = s.engine.CreateObject("Sparks");
       sparks->transform().SetPosition({0.5f, 0, 12});
       auto* ps = sparks->AddComponent<ParticleSystem>();
       ps->main.startSpeed = 0.0f;
       ps->main.startSize = 3.0f;
       ps->main.startColor = Color::Yellow();
       // With no rate, the single particle from Emit is the only one, and zero start speed gives
       // it no motion of its own.
       ps->emission.rateOverTime = 0.0f;
       ps->shape.enabled = false;
       ps->Emit(1);
       s.probes.push_back({{-0.5f, 0, 5.4f}, Color::Blue()});
       s.probes.push_back({{0.5f, 0, 5.4f}, Color::Blue()});
       // Beside the box both show.
       s.probes.push_back({{-3.8f, 0, 12}, Color::Red()});
     }},
    {"a decal on a cube seen at 30 degrees does not fight it",
     [](Scene& s) {
       GameObject* cube = Solid(PrimitiveType::Cube, Color::Blue(), {0, 0, 8}, {4, 4, 4}, {0, 30, 0});
       GameObject* decal = Solid(PrimitiveType::Quad, Color::Red(), {0, 0, 0}, {2, 2, 1});
       // Parenting comes first because the position and scale that follow are in the cube's space:
       // a local scale of 0.5 on a cube 4 wide gives a sticker 2 wide. They replace the values
       // passed to Solid.
       decal->transform().SetParent(&cube->transform(), false);
       decal->transform().SetLocalPosition({0, 0, -0.5f});  // exactly on the front face
       decal->transform().SetLocalScale({0.5f, 0.5f, 1});
       // Sticker and face lie in the same plane, so without a bias rounding would choose the
       // winner pixel by pixel. The 25 probes reach 0.2 from the centre in local units, inside the
       // sticker's edge at 0.25.
       decal->GetComponent<MeshRenderer>()->sharedMaterial()->depthOffset = -2.0f;
       // Every pixel of the sticker is the sticker.
       for (float x = -0.8f; x <= 0.81f; x += 0.4f)
         for (float y = -0.8f; y <= 0.81f; y += 0.4f)
           s.probes.push_back({cube->transform().TransformPoint({x * 0.25f, y * 0.25f, -0.5f}), Color::Red()});
     }},
    {"a triangle that crosses the near plane",
     [](Scene& s) {
       GameObject* go = s.engine.CreateObject("Ramp");
       auto mesh = std::make_shared<Mesh>();
       // From behind the camera to far ahead, below the eye; clockwise seen from above.
       mesh->vertices = {{-6, -1, -5}, {0, -1, 30}, {6, -1, -5}};
       // Two corners lie behind the eye and cannot be projected as they are, so the triangle has
       // to be cut at the near plane. At z = 2 what remains is still 4.8 wide to each side of the
       // middle.
       mesh->triangles = {0, 1, 2};
       go->AddComponent<MeshFilter>()->sharedMesh = mesh;
       auto* mr = go->AddComponent<MeshRenderer>();
       mr->SetMaterial(Material::Create(Color::Green(), "Unlit/Color"));
       // With culling off the winding cannot hide the triangle, so a failure points at the
       // clipping.
       mr->backfaceCulling = false;
       s.probes.push_back({{0, -1, 2}, Color::Green()});  // near the bottom edge
       s.probes.push_back({{0, -1, 10}, Color::Green()});
     }},
    {"a checker on a quad tilted 70 degrees keeps straight lines",
     [](Scene& s) {
       auto checker = Texture::Checker(8, 8, 1, Color::White(), Color::Black());
       // Point filtering keeps neighbouring cells from blending, so a cell centre reads pure black
       // or white.
       checker->filterMode = FilterMode::Point;
       GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
       quad->transform().SetPosition({0, -1, 6});
       // Tilted like this, the quad runs from about z = 3.2 to 8.8, enough depth for a wrong
       // mapping to land in another cell.
       quad->transform().SetEulerAngles({70, 0, 0});
       quad->transform().SetLocalScale({6, 6, 1});
       auto mat = Material::Create(Color::White(), "Unlit/Texture");
       mat->SetMainTexture(checker);
       quad->GetComponent<MeshRenderer>()->SetMaterial(mat);
       // The centre of every cell along the middle column pair reads its own colour; an affine
       // (not perspective-correct) mapping drifts by cells towards the far edge.
       for (int j = 0; j < 8; ++j) {
         for (int i = 3; i <= 4; ++i) {
           // Maps a cell index to the quad's local range of -0.5 to 0.5: i = 3 gives 3.5 / 8 - 0.5
           // = -0.0625, just left of the middle.
           glm::vec3 local{(i + 0.5f) / 8.0f - 0.5f, (j + 0.5f) / 8.0f - 0.5f, 0.0f};
           Color c = checker->GetPixel(i, j);
           s.probes.push_back({quad->transform().TransformPoint(local), c, 0.1f});
         }
       }
     }},
    {"a transparent sphere in front of a box shows the box through it",
     [](Scene& s) {
       Solid(PrimitiveType::Cube, Color::Red(), {0, 0, 10}, {4, 4, 1});
       GameObject* sphere = CreatePrimitive(PrimitiveType::Sphere);
       sphere->transform().SetPosition({0, 0, 6});
       sphere->transform().SetLocalScale({2, 2, 2});
       sphere->GetComponent<MeshRenderer>()->SetMaterial(Material::Create(Color(1, 1, 1, 0.5f), "Unlit/Transparent"));
       // Half white over red gives (1, 0.5, 0.5). The sphere must be blended after the box and
       // only once: a second layer, such as its far side, would give 0.75.
       s.probes.push_back({{0, 0, 5}, Color(1.0f, 0.5f, 0.5f), 0.05f});
       s.probes.push_back({{1.8f, 0, 9.5f}, Color::Red()});  // beside the sphere: the box alone
     }},
    {"a render texture drawn on a quad",
     [](Scene& s) {
       auto target = Texture::CreateRenderTexture(64, 64);
       // Drawn into before the cameras of the next frame sample it.
       s.renderer.AddOverlayPass(-1000, [target](Painter& p) {
         if (!p.PushRenderTarget(*target)) return;
         p.Clear(Color::Black());
         p.FillRect(Rect(0, 0, 64, 32), Style::Solid(Color::Green()));  // bottom half
         p.PopRenderTarget();
       });
       GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
       quad->transform().SetPosition({0, 0, 5});
       quad->transform().SetLocalScale({4, 4, 1});
       auto mat = Material::Create(Color::White(), "Unlit/Texture");
       mat->SetMainTexture(target);
       quad->GetComponent<MeshRenderer>()->SetMaterial(mat);
       // The quad spans y from -2 to 2, so these probes fall a quarter and three quarters of the
       // way up the texture, one in each half.
       s.probes.push_back({{0, -1, 5}, Color::Green()});
       s.probes.push_back({{0, 1, 5}, Color::Black()});
       s.extra = [target](const Image&) {
         // GetPixel reads the texture's copy in main memory, so the drawn pixels are fetched
         // first. A failed ASSERT leaves only this lambda.
         ASSERT_TRUE(target->ReadBack());
         EXPECT_TRUE(Near(target->GetPixel(10, 5), Color::Green()));
         EXPECT_TRUE(Near(target->GetPixel(10, 60), Color::Black()));
       };
     }},
    {"two point lights, each colouring only the wall beside it",
     [](Scene& s) {
       // Without ambient light the lamps alone brighten the wall, so the dark checks below can be
       // strict.
       s.renderer.ambientLight = Color::Black();
       GameObject* wall = CreatePrimitive(PrimitiveType::Cube);
       wall->transform().SetPosition({0, 0, 5});
       wall->transform().SetLocalScale({12, 8, 0.2f});
       wall->GetComponent<MeshRenderer>()->SetMaterial(Material::Create(Color::White()));
       struct Lamp {
         glm::vec3 at;
         Color color;
       };
       for (const Lamp& l : {Lamp{{-1, 0, 4.5f}, Color::Red()}, Lamp{{1, 0, 4.5f}, Color::Green()}}) {
         GameObject* g = s.engine.CreateObject("Lamp");
         auto* light = g->AddComponent<Light>();
         light->type = LightType::Point;
         light->color = l.color;
         // The wall's face is at z = 4.9, 0.4 from each lamp. The spot facing the other lamp is
         // about 2.04 away and the point between them about 1.85, both beyond the range of 1.2.
         light->range = 1.2f;
         g->transform().SetPosition(l.at);
       }
       Camera* cam = &s.camera;
       // Brightness depends on falloff, so these checks use bounds instead of a probe's exact
       // colour.
       s.extra = [cam](const Image& img) {
         auto at = [&](glm::vec3 w) {
           glm::vec3 p = cam->WorldToScreenPoint(w);
           return img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
         };
         Color left = at({-1, 0, 4.9f}), right = at({1, 0, 4.9f}), between = at({0, 1.5f, 4.9f});
         EXPECT_GT(left.r, 0.3f);
         EXPECT_LT(left.g + left.b, 0.05f) << left.g << " " << left.b;
         EXPECT_GT(right.g, 0.3f);
         EXPECT_LT(right.r + right.b, 0.05f) << right.r << " " << right.b;
         EXPECT_LT(between.r + between.g + between.b, 0.05f);
       };
     }},
};

class Visibility : public testing::RenderFixture {};

TEST_F(Visibility, EachCaseShowsWhatIsInFront) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The old engine is destroyed before the new one is built; assigning alone would construct the
    // second while the first still lived.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    GameObject* camObject = engine().CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    camera->fieldOfView = 60.0f;
    Scene scene{engine(), *camera, engine().GetModule<Renderer>(), {}, {}};
    c.build(scene);
    // The first frame is thrown away: it lets the overlay pass fill the render texture that the
    // second frame samples.
    Frame();
    Image img = Frame();
    for (const Probe& p : scene.probes) {
      glm::vec3 sp = camera->WorldToScreenPoint(p.world);
      Color got = img.GetPixel(static_cast<int>(sp.x), static_cast<int>(sp.y));
      EXPECT_TRUE(Near(got, p.expected, p.tolerance))
          << "at (" << p.world.x << ", " << p.world.y << ", " << p.world.z << ") pixel " << sp.x << ", " << sp.y
          << ": got " << got.r << " " << got.g << " " << got.b << ", want " << p.expected.r << " " << p.expected.g
          << " " << p.expected.b;
    }
    if (scene.extra) scene.extra(img);
  }
}

TEST_F(Visibility, HeadlessFramesAreTheSameRunToRun) {
  // Everything is rebuilt for each shot, so the second can inherit nothing from the first engine's
  // scene.
  auto shot = [this] {
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    GameObject* camObject = engine().CreateObject("Main Camera");
    camObject->AddComponent<Camera>();
    Solid(PrimitiveType::Sphere, Color::Red(), {0, 0, 5}, {2, 2, 2});
    GameObject* lit = CreatePrimitive(PrimitiveType::Cube);
    lit->transform().SetPosition({1, 1, 7});
    lit->transform().SetEulerAngles({20, 30, 0});
    Frame();
    return Frame();
  };
  Image a = shot();
  Image b = shot();
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  // Compared byte for byte with no tolerance, so even a one-step change in one channel fails.
  EXPECT_TRUE(a.rgba == b.rgba);
}

}  // namespace
}  // namespace engine
