// The art toolkit's two costly jobs, each done once per recipe at a scene's start: painting a
// 512x512 icon (tile with shadow, bevel, gloss, dotted pattern, glyph, outlined label) and
// building a mesh of about 10,000 triangles (crease-split normals and baked occlusion).

#include <benchmark/benchmark.h>

#include "engine/art/mesh_builder.h"
#include "engine/art/recipes.h"

namespace {

using namespace engine;
using namespace engine::art;

void BM_PaintIcon512(benchmark::State& state) {
  IconRecipe recipe;
  recipe.base = Color::FromRGB(0x3A86FF);
  recipe.glyph = Glyph::Bubbles;
  recipe.glyphColor = Color::FromRGB(0x9AD1FF);
  recipe.label = "Bubbles";
  for (auto _ : state) {
    Canvas canvas(512, 512);
    PaintIcon(canvas, recipe);
    TexturePtr t = canvas.ToTexture();
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_PaintIcon512)->Unit(benchmark::kMillisecond);

// A torus of 100 x 50 quads: 10,000 triangles. Arg 0: normals only; arg 1: occlusion baked too.
void BM_BuildTorus10k(benchmark::State& state) {
  MeshOptions o;
  o.bakeOcclusion = state.range(0) != 0;
  long triangles = 0;
  for (auto _ : state) {
    MeshPtr m = Torus(1.0f, 0.35f, 100, 50, o);
    triangles = static_cast<long>(m->triangles.size() / 3);
    benchmark::DoNotOptimize(m);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_BuildTorus10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Ten parts (rounded boxes and tubes) merged into one mesh with occlusion over the whole.
void BM_MergeToy(benchmark::State& state) {
  MeshOptions plain;
  plain.bakeOcclusion = false;
  MeshPtr box = RoundedBox({1, 1, 1}, 0.15f, 6, plain);
  std::vector<MeshPart> parts;
  for (int i = 0; i < 10; ++i) {
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(static_cast<float>(i % 5) * 1.1f, 0.0f, static_cast<float>(i / 5) * 1.1f, 1.0f);
    parts.push_back({box, m});
  }
  long triangles = 0;
  for (auto _ : state) {
    MeshPtr m = Merge(parts);
    triangles = static_cast<long>(m->triangles.size() / 3);
    benchmark::DoNotOptimize(m);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_MergeToy)->Unit(benchmark::kMillisecond);

}  // namespace
