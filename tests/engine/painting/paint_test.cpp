#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/painting/paint_manager.h"
#include "engine/painting/paint_surface.h"

namespace {

using engine::Color;
using engine::PaintableMesh;
using engine::PaintableSprite;
using engine::PaintManager;
using engine::PaintMode;
using engine::PaintTool;
using engine::Texture;

bool Same(Color a, Color b) {
  return a.R8() == b.R8() && a.G8() == b.G8() && a.B8() == b.B8() && a.A8() == b.A8();
}

// A 64x64 white sprite one world unit square, centred on the origin.
std::shared_ptr<PaintableSprite> WhiteSprite() {
  auto s = std::make_shared<PaintableSprite>(Texture::Create(64, 64, Color(1, 1, 1, 1)));
  s->centre = {0, 0};
  s->size = {1, 1};
  return s;
}

TEST(PaintSurface, StampChangesOnlyThePixelsUnderIt) {
  struct Case {
    const char* name;
    float hardness;
    float radius;  // world units; 64 texels per unit
  };
  const Case cases[] = {{"hard", 1.0f, 0.1f}, {"soft", 0.0f, 0.1f}, {"tiny", 0.5f, 0.02f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = WhiteSprite();
    PaintTool tool;
    tool.color = Color(1, 0, 0, 1);
    tool.radius = c.radius;
    tool.hardness = c.hardness;
    ASSERT_TRUE(s->PaintAt({0.0f, 0.0f}, tool));
    float rTexels = c.radius * 64.0f;
    int changed = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
        bool painted = !Same(s->GetPixel(x, y), Color(1, 1, 1, 1));
        if (d > rTexels) {
          EXPECT_FALSE(painted) << x << "," << y;
        }
        changed += painted;
      }
    }
    EXPECT_GT(changed, 0);
    // The texels at the centre carry most of the colour whatever the hardness.
    Color centre = s->GetPixel(32, 32);
    EXPECT_EQ(centre.R8(), 255);
    EXPECT_LT(centre.G8(), 128);
  }
}

TEST(PaintSurface, DisabledToolAndMissesPaintNothing) {
  auto s = WhiteSprite();
  PaintTool tool;
  tool.enabled = false;
  EXPECT_FALSE(s->PaintAt({0, 0}, tool));
  tool.enabled = true;
  EXPECT_FALSE(s->PaintAt({3, 3}, tool));  // far outside the picture
  EXPECT_FLOAT_EQ(s->CoveredFraction(), 0.0f);
  EXPECT_FALSE(s->dirty());
}

TEST(PaintSurface, HalfPaintedIsHalfCoveredAndClearRestores) {
  auto s = WhiteSprite();
  auto texture = s->texture();
  PaintTool tool;
  tool.color = Color(0, 0, 1, 1);
  tool.radius = 0.05f;
  tool.hardness = 1.0f;
  // Strokes over the left half only (x < 0), never reaching past the middle.
  for (float y = -0.5f; y <= 0.5f; y += 0.02f)
    for (float x = -0.5f; x <= -0.05f; x += 0.02f) s->PaintAt({x, y}, tool);
  EXPECT_NEAR(s->CoveredFraction(), 0.5f, 0.03f);
  EXPECT_NEAR(s->CleanFraction(), 0.5f, 0.03f);

  // The texture sees the change only after a flush, in one upload.
  EXPECT_TRUE(Same(texture->GetPixel(5, 30), Color(1, 1, 1, 1)));
  EXPECT_TRUE(s->Flush());
  EXPECT_FALSE(s->Flush());
  EXPECT_EQ(s->uploads(), 1);
  EXPECT_TRUE(Same(texture->GetPixel(5, 30), Color(0, 0, 1, 1)));
  EXPECT_TRUE(Same(texture->GetPixel(60, 30), Color(1, 1, 1, 1)));

  s->Clear();
  EXPECT_FLOAT_EQ(s->CoveredFraction(), 0.0f);
  s->Flush();
  EXPECT_TRUE(Same(texture->GetPixel(5, 30), Color(1, 1, 1, 1)));
}

TEST(PaintSurface, EraseWipesDirtBackToTheRevealedImage) {
  // Dirt on glass: the base image is the dirt, wiping reveals the glass.
  auto dirt = std::make_shared<PaintableSprite>(64, 64, Color(0.4f, 0.3f, 0.2f, 1));
  dirt->SetRevealedColor(Color(0.8f, 0.9f, 1.0f, 1));
  PaintTool sponge;
  sponge.mode = PaintMode::Erase;
  sponge.radius = 0.2f;
  sponge.hardness = 1.0f;
  dirt->PaintAt({0, 0}, sponge);
  EXPECT_TRUE(Same(dirt->GetPixel(32, 32), Color(0.8f, 0.9f, 1.0f, 1)));
  EXPECT_TRUE(Same(dirt->GetPixel(1, 1), Color(0.4f, 0.3f, 0.2f, 1)));
  EXPECT_GT(dirt->CoveredFraction(), 0.05f);
}

TEST(PaintableMesh, RayFindsTheTriangleAndItsTextureCoordinates) {
  // A 2x2 plane in XZ facing up.
  auto mesh = engine::Mesh::Plane({2, 2}, 4);
  PaintableMesh surface(mesh, 64, 64, Color(1, 1, 1, 1));
  EXPECT_EQ(surface.texelsOnMesh(), 64 * 64);
  struct Case {
    float x, z;
  };
  for (Case c : {Case{0.0f, 0.0f}, Case{0.5f, -0.7f}, Case{-0.9f, 0.9f}}) {
    auto hit = surface.Raycast({c.x, 5.0f, c.z}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit->barycentric.x + hit->barycentric.y + hit->barycentric.z, 1.0f, 1e-5f);
    // The plane maps its extent linearly onto 0..1 along each axis (in one orientation or other).
    EXPECT_NEAR(std::min(hit->uv.x, 1 - hit->uv.x), std::min((c.x + 1) / 2, 1 - (c.x + 1) / 2), 1e-3f);
  }
  EXPECT_FALSE(surface.Raycast({3.0f, 5.0f, 0.0f}, {0, -1, 0}));
  EXPECT_FALSE(surface.Raycast({0.0f, 5.0f, 0.0f}, {0, 1, 0}));
}

TEST(PaintableMesh, SphereBrushPaintsTexelsInsideItsSphereOnly) {
  auto mesh = engine::Mesh::Plane({2, 2}, 4);
  auto surface = std::make_shared<PaintableMesh>(mesh, Texture::Create(64, 64, Color(1, 1, 1, 1)));
  surface->model = glm::mat4(1.0f);
  surface->model[3] = glm::vec4(10, 0, 0, 1);  // moved: painting follows the transform
  PaintTool brush;
  brush.color = Color(0, 1, 0, 1);
  brush.radius = 0.25f;
  brush.hardness = 1.0f;
  auto hit = surface->PaintRay({10.3f, 2.0f, 0.2f}, {0, -1, 0}, brush);
  ASSERT_TRUE(hit);
  int tx = static_cast<int>(hit->uv.x * 64), ty = static_cast<int>(hit->uv.y * 64);
  EXPECT_TRUE(Same(surface->GetPixel(tx, ty), Color(0, 1, 0, 1)));
  // The sphere covers pi r^2 of a 4 m^2 plane.
  float expected = 3.14159f * 0.25f * 0.25f / 4.0f;
  EXPECT_NEAR(surface->CoveredFraction(), expected, expected * 0.15f);
  // A sphere that stops short of the plane paints nothing.
  EXPECT_EQ(surface->PaintSphere({10.0f, 0.3f, 0.0f}, brush), 0);

  // Half the plane (x < 10) painted by spheres: about half covered.
  PaintManager manager;
  manager.AddSurface(surface);
  surface->Clear();
  auto tool = manager.AddTool(brush);
  tool->radius = 0.1f;
  for (float z = -1.0f; z <= 1.0f; z += 0.05f)
    for (float x = 9.0f; x <= 9.9f; x += 0.05f) {
      tool->position = {x, 0.0f, z};
      manager.Step();
    }
  EXPECT_NEAR(manager.CoveredFraction(), 0.5f, 0.04f);
  manager.SetColor(Color(0, 0, 0, 1));
  EXPECT_TRUE(Same(manager.tools()[0]->color, Color(0, 0, 0, 1)));
  manager.ClearAll();
  EXPECT_FLOAT_EQ(manager.CoveredFraction(), 0.0f);
  EXPECT_TRUE(Same(surface->texture()->GetPixel(tx, ty), Color(1, 1, 1, 1)));
}

}  // namespace
