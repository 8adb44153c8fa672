// Counts every global operator new of this test program, to show that a steady 3D frame allocates
// nothing: meshes on the GPU (copies, mirrored, flat, see-through sorted), lights, text and
// gradient fills drawn by the painter.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "render_fixture.h"

#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

class MeshAllocations : public testing::RenderFixture {};

// The scene is built once and run for 30 frames so that buffers can reach their size. The
// allocation counter is then compared before and after 30 more frames.
TEST_F(MeshAllocations, NoneInASteadyFrame) {
  if (!TRANQUO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  GameObject* cam = &AddMainCamera()->gameObject();
  for (int i = 0; i < 3; ++i) {
    GameObject* l = engine().CreateObject("Light");
    l->transform().SetEulerAngles({10.0f * static_cast<float>(i), 5.0f, 0});
    l->AddComponent<Light>()->intensity = 0.3f;
  }
  MaterialPtr shared = Material::Create(Color::White(), "Standard");
  for (int i = 0; i < 20; ++i) {
    GameObject* go = CreatePrimitive(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere);
    // A grid five wide: i = 7 is column 2, row 1, which lands at x = 0, y = -1.
    go->transform().SetPosition({-4.0f + static_cast<float>(i % 5) * 2.0f, -3.0f + static_cast<float>(i / 5) * 2.0f, 0});
    // One negative axis mirrors the mesh and turns its winding over, so the counted frames include
    // a mirrored copy among the plain ones.
    if (i == 7) go->transform().SetLocalScale({-1, 1, 1});
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
  }
  auto flat = Mesh::Box({1, 1, 1});
  // Without normals the mesh has to be shaded flat.
  flat->normals.clear();
  GameObject* f = engine().CreateObject("Flat");
  f->AddComponent<MeshFilter>()->sharedMesh = flat;
  f->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(Color::Yellow(), "Custom/Matcap"));
  GameObject* glass = CreatePrimitive(PrimitiveType::Sphere);
  glass->transform().SetPosition({0, 0, -2});
  auto* gr = glass->GetComponent<MeshRenderer>();
  gr->SetMaterial(Material::Create(Color(1, 1, 1, 0.4f), "Unlit/Transparent"));
  gr->sortTriangles = true;
  GameObject* label = engine().CreateObject("Label");
  label->transform().SetPosition({0, 4, 0});
  auto* text = label->AddComponent<TextMesh>();
  text->text = "STEADY 123";
  text->fontSize = 40;
  text->characterSize = 0.5f;
  // The overlay pass captures fill and font by reference and runs during the ticks below, so both
  // must live until the last Tick.
  const Style fill = Style::Linear(Gradient(Color::Red(), Color::Blue()));
  const FontPtr font = Font::Default();
  engine().GetModule<Renderer>().AddOverlayPass(0, [&fill, &font](Painter& p) {
    p.FillRoundedRect(Rect(40, 40, 400, 120), 20, fill);
    p.FillRect(Rect(40, 200, 400, 40), Style(Color::Green()));
    p.DrawText("Typed text 42", *font, 48, Color::White(), Rect(40, 260, 800, 80));
  });
  for (int i = 0; i < 30; ++i) engine().Tick(1.0f / 60.0f);
  // Guards against a hollow pass: a scene that drew next to nothing would also allocate nothing.
  ASSERT_GT(engine().GetModule<Renderer>().stats().triangles, 1000);

  // Read after the warm-up and the assertion above, so that nothing but the loop below is counted.
  const long before = test_support::allocations;
  for (int i = 0; i < 30; ++i) {
    // The camera drifts 0.01 units a frame, 0.29 by the last one, so the see-through sphere's
    // triangles have to be sorted afresh rather than reused.
    cam->transform().SetPosition({0.01f * static_cast<float>(i), 0, -10});  // the sorted order changes
    engine().Tick(1.0f / 60.0f);
  }
  EXPECT_EQ(test_support::allocations - before, 0) << "allocations in 30 steady frames";
}

}  // namespace
}  // namespace engine
