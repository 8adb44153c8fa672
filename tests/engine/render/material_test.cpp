/*
 * Checks that a material answers to two names for its main colour and texture, that renderers can
 * share one material or hold a changed copy, and that the primitive meshes wind their triangles as
 * the renderer expects. The material test works on bare objects, while the sharing test creates an
 * Engine before it makes any primitives. The mesh tests read vertices and indices straight from
 * PrimitiveMesh and judge them by cross products, so no picture is drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

TEST(Material, MainColourAndTextureHaveTwoNames) {
  struct Case {
    const char* set;
    const char* get;
  };
  const Case cases[] = {{"_Color", "_BaseColor"}, {"_BaseColor", "_Color"}, {"_BaseColor", "_BaseColor"}};
  for (const Case& c : cases) {
    // A new material for each row, so a colour set by an earlier row cannot satisfy this one.
    Material m;
    m.SetColor(c.set, Color::Red());
    EXPECT_TRUE(m.HasProperty(c.get)) << c.set << " -> " << c.get;
    EXPECT_EQ(m.GetColor(c.get), Color::Red()) << c.set << " -> " << c.get;
    EXPECT_EQ(m.color(), Color::Red());
  }
  Material m;
  EXPECT_FALSE(m.HasProperty("_EmissionColor"));
  // Reading an absent colour gives white, so HasProperty is the way to tell "not set" from "set to
  // white".
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::White());
  m.SetFloat("_Glossiness", 0.25f);
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
  auto tex = Texture::Create(2, 2, Color::Blue());
  m.SetTexture("_BaseMap", tex);
  EXPECT_EQ(m.mainTexture(), tex);
  EXPECT_EQ(m.GetTexture("_MainTex"), tex);
  // An alpha of 0.5 is enough to make the material count as transparent; no shader is named here.
  m.SetColor(Color(1, 1, 1, 0.5f));
  EXPECT_TRUE(m.transparent());
  EXPECT_TRUE(Material("Unlit/Color").unlit());
  EXPECT_FALSE(Material("Standard").unlit());
}

TEST(Material, SharedAndInstanceMaterials) {
  Engine engine;
  GameObject* a = CreatePrimitive(PrimitiveType::Cube);
  GameObject* b = CreatePrimitive(PrimitiveType::Sphere);
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  auto shared = Material::Create(Color::Green());
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);
  // Changing one renderer's own material leaves the shared one and the other renderer alone.
  ra->material()->SetColor("_BaseColor", Color::Red());
  // Once material() has made the renderer's own copy, sharedMaterial() returns that copy and no
  // longer the one passed in.
  EXPECT_EQ(ra->sharedMaterial()->color(), Color::Red());
  EXPECT_EQ(shared->color(), Color::Green());
  EXPECT_EQ(rb->sharedMaterial(), shared);
  EXPECT_EQ(ra->material(), ra->material());  // made once
  // Swapping back to a shared material.
  ra->SetSharedMaterial(shared);
  EXPECT_EQ(ra->sharedMaterial(), shared);
  EXPECT_EQ(a->GetComponent<MeshFilter>()->sharedMesh, PrimitiveMesh(PrimitiveType::Cube));
  EXPECT_EQ(a->name(), "Cube");
}

TEST(Mesh, PrimitivesFaceOutwards) {
  // Every triangle of a closed primitive winds clockwise seen from outside: its cross product
  // points away from the centre.
  for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule}) {
    const Mesh& m = *PrimitiveMesh(type);
    ASSERT_FALSE(m.triangles.empty());
    // The loop reads i + 1 and i + 2, so a count that is not a multiple of three would run past
    // the end.
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    for (std::size_t i = 0; i < m.triangles.size(); i += 3) {
      glm::vec3 a = m.vertices[static_cast<std::size_t>(m.triangles[i])];
      glm::vec3 b = m.vertices[static_cast<std::size_t>(m.triangles[i + 1])];
      glm::vec3 c = m.vertices[static_cast<std::size_t>(m.triangles[i + 2])];
      // Example on the face z = -0.5: a (0,0), b (0,1), c (1,1) give n = (0, 0, -1). The
      // triangle's centre also has z = -0.5, so the dot product is 0.5, which is positive and so
      // outwards. The test works because these shapes are convex and surround the origin.
      glm::vec3 n = glm::cross(b - a, c - a);
      ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f) << m.name << " triangle " << i / 3;
    }
  }
  // Quad faces the default camera (-Z), plane faces up.
  const Mesh& quad = *PrimitiveMesh(PrimitiveType::Quad);
  // One triangle settles it for a flat mesh, and there is no inside to compare with, so the sign
  // of one axis is checked instead.
  glm::vec3 qn = glm::cross(quad.vertices[static_cast<std::size_t>(quad.triangles[1])] - quad.vertices[static_cast<std::size_t>(quad.triangles[0])],
                            quad.vertices[static_cast<std::size_t>(quad.triangles[2])] - quad.vertices[static_cast<std::size_t>(quad.triangles[0])]);
  EXPECT_LT(qn.z, 0.0f);
  const Mesh& plane = *PrimitiveMesh(PrimitiveType::Plane);
  glm::vec3 pn = glm::cross(plane.vertices[static_cast<std::size_t>(plane.triangles[1])] - plane.vertices[static_cast<std::size_t>(plane.triangles[0])],
                            plane.vertices[static_cast<std::size_t>(plane.triangles[2])] - plane.vertices[static_cast<std::size_t>(plane.triangles[0])]);
  EXPECT_GT(pn.y, 0.0f);
  glm::vec3 size = PrimitiveMesh(PrimitiveType::Capsule)->boundsMax() - PrimitiveMesh(PrimitiveType::Capsule)->boundsMin();
  // Two units tall and one wide: caps of radius 0.5 with a straight part of 1 between them.
  EXPECT_NEAR(size.y, 2.0f, 1e-4f);
  EXPECT_NEAR(size.x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
