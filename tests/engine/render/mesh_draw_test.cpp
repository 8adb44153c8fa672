// Meshes drawn from the GPU: each shading mode's variant, uploads when a mesh changes, mirrored
// and flat meshes, copies drawn as one call, and see-through triangles sorted on request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::Near;

std::string Show(const Color& c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// A perspective camera 10 units behind the origin, on black, with an ambient of one half.
class MeshDraw : public testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    camera_ = AddMainCamera();
    camera_->fieldOfView = 60.0f;
    engine().GetModule<Renderer>().ambientLight = Color(0.5f, 0.5f, 0.5f);
  }
  Color PixelAt(const Image& img, glm::vec3 world) {
    glm::vec3 s = camera_->WorldToScreenPoint(world);
    return img.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  // A light shining along +Z, onto the faces the camera sees.
  void AddSun(float intensity) {
    auto* sun = engine().CreateObject("Sun")->AddComponent<Light>();
    sun->intensity = intensity;
  }
  GameObject* Box(glm::vec3 at, MaterialPtr material) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube);
    go->transform().SetPosition(at);
    go->GetComponent<MeshRenderer>()->SetMaterial(std::move(material));
    return go;
  }
  Camera* camera_ = nullptr;
};

TEST_F(MeshDraw, EachShadingModeAndLightCountShadesItsOwnWay) {
  struct Case {
    const char* name;
    const char* shader;
    int suns;
    float eachSun;
    bool highlights;
    Color expected;
  };
  const Case cases[] = {
      {"unlit ignores light", "Unlit/Color", 1, 0.5f, false, Color::Red()},
      {"lit without lights: ambient only", "Standard", 0, 0.0f, false, Color(0.5f, 0, 0)},
      {"lit with one light", "Standard", 1, 0.5f, false, Color::Red()},
      {"lit with three lights", "Standard", 3, 0.1f, false, Color(0.8f, 0, 0)},
      // Light, camera and face in line: the highlight adds the light's colour in full.
      {"lit with a highlight", "Standard", 1, 0.5f, true, Color(1.0f, 0.5f, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.suns; ++i) AddSun(c.eachSun);
    MaterialPtr material = Material::Create(Color::Red(), c.shader);
    if (c.highlights) material->SetColor("_SpecColor", Color::White());
    GameObject* box = Box({0, 0, 0}, material);
    Image img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, {0, 0, -0.5f}), c.expected, 0.05f)) << Show(PixelAt(img, {0, 0, -0.5f}));
    engine().Destroy(box);
    for (Light* l : std::vector<Light*>(engine().GetModule<Renderer>().lights())) engine().Destroy(&l->gameObject());
  }
  // A matcap mesh shades from its sphere picture: lit in the middle, darker towards the rim.
  GameObject* ball = CreatePrimitive(PrimitiveType::Sphere);
  ball->transform().SetLocalScale({4, 4, 4});
  ball->GetComponent<MeshRenderer>()->SetMaterial(Material::Create(Color::White(), "Custom/Matcap"));
  Image img = Frame();
  const Color middle = PixelAt(img, {-0.4f, 0.4f, -2.0f}), rim = PixelAt(img, {0.0f, -1.9f, -0.5f});
  EXPECT_GT(middle.r, 0.3f);
  EXPECT_GT(middle.r, rim.r);
}

TEST_F(MeshDraw, AMeshChangedInPlaceDrawsItsNewShape) {
  auto mesh = Mesh::Box({2, 2, 2});
  GameObject* go = engine().CreateObject("Changing");
  go->AddComponent<MeshFilter>()->sharedMesh = mesh;
  go->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(Color::Green(), "Unlit/Color"));
  Image img = Frame();
  ASSERT_TRUE(Near(PixelAt(img, {0, 0, -1}), Color::Green()));
  ASSERT_TRUE(Near(PixelAt(img, {2, 0, -1}), Color::Black()));

  // Moved in place: told, it draws where it now is.
  for (glm::vec3& v : mesh->vertices) v.x += 2.0f;
  mesh->MarkChanged();
  img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {0, 0, -1}), Color::Black()));
  EXPECT_TRUE(Near(PixelAt(img, {2, 0, -1}), Color::Green()));

  // A change of count is noticed unasked: the mesh loses every triangle but its first two.
  mesh->triangles.resize(6);
  img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {2, 0, -1}), Color::Black()));
  EXPECT_EQ(engine().GetModule<Renderer>().stats().triangles, 2);
}

TEST_F(MeshDraw, MirroredAndFlatMeshesKeepTheirFrontFaces) {
  AddSun(0.5f);
  struct Case {
    const char* name;
    glm::vec3 scale;
    bool flat;
  };
  const Case cases[] = {
      {"plain", {2, 2, 2}, false},
      {"mirrored in x", {-2, 2, 2}, false},
      {"mirrored twice", {-2, -2, 2}, false},
      {"flat faces", {2, 2, 2}, true},
      {"flat faces mirrored", {-2, 2, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = Mesh::Box({1, 1, 1});
    if (c.flat) mesh->normals.clear();
    GameObject* go = engine().CreateObject(c.name);
    go->transform().SetLocalScale(c.scale);
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(Color::Blue(), "Standard"));
    Image img = Frame();
    // The face towards the camera, fully lit: ambient one half and the light one half.
    EXPECT_TRUE(Near(PixelAt(img, {0.3f, 0.3f, -1}), Color::Blue(), 0.05f)) << Show(PixelAt(img, {0.3f, 0.3f, -1}));
    engine().Destroy(go);
  }
}

TEST_F(MeshDraw, CopiesOfOneMeshInOneMaterialAreOneDrawCall) {
  MaterialPtr shared = Material::Create(Color::White(), "Unlit/Color");
  for (int i = 0; i < 12; ++i) {
    GameObject* go = Box({-3.0f + static_cast<float>(i % 4) * 2.0f, -2.0f + static_cast<float>(i / 4) * 2.0f, 0}, shared);
    go->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    // Each its own colour: the colour goes with the draw, not the batch.
    auto* r = go->GetComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    if (i == 5) r->material()->SetColor("_Color", Color::Red());
  }
  Image img = Frame();
  EXPECT_TRUE(Near(PixelAt(img, {-3, -2, -0.75f}), Color::White()));
  EXPECT_TRUE(Near(PixelAt(img, {-1, 0, -0.75f}), Color::Red()));
  EXPECT_TRUE(Near(PixelAt(img, {3, 2, -0.75f}), Color::White()));
  EXPECT_EQ(engine().GetModule<Renderer>().stats().drawCalls, 1);
  EXPECT_EQ(engine().GetModule<Renderer>().stats().triangles, 12 * 12);
}

TEST_F(MeshDraw, SeeThroughTrianglesSortFarToNearOnlyWhenAsked) {
  // Two squares in one mesh, the near one listed first: blended in that order the far one lands
  // on top; sorted, the near one does.
  auto mesh = std::make_shared<Mesh>();
  for (float z : {-1.0f, 1.0f}) {
    const int base = mesh->vertexCount();
    mesh->vertices.insert(mesh->vertices.end(), {{-1, -1, z}, {-1, 1, z}, {1, 1, z}, {1, -1, z}});
    mesh->colors.insert(mesh->colors.end(), 4, z < 0 ? Color::Red() : Color::Blue());
    mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->RecalculateNormals();
  GameObject* go = engine().CreateObject("Panes");
  go->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMaterial(Material::Create(Color(1, 1, 1, 0.5f), "Unlit/Transparent"));
  r->backfaceCulling = false;
  struct Case {
    bool sort;
    Color expected;  // over black: the last drawn pane half, the first a quarter
  };
  const Case cases[] = {{false, Color(0.25f, 0, 0.5f)}, {true, Color(0.5f, 0, 0.25f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sort ? "sorted" : "in mesh order");
    r->sortTriangles = c.sort;
    Image img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, {0, 0, -1}), c.expected, 0.04f)) << Show(PixelAt(img, {0, 0, -1}));
  }
}

}  // namespace
}  // namespace engine
