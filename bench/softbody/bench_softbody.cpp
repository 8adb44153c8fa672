// A 64-point slime blob under two fingers: one step (a 60 Hz frame), and its glossy mesh.
#include <benchmark/benchmark.h>

#include "engine/softbody/soft_blob.h"

namespace {

using engine::softbody::SoftBlob;

void BM_BlobStep64(benchmark::State& state) {
  SoftBlob blob({0.0f, 0.0f}, 1.0f, 64);
  blob.FingerDown(1, {1.3f, 0.0f});
  blob.FingerMove(1, {0.5f, 0.0f});
  blob.FingerDown(2, {-0.95f, 0.0f});
  blob.FingerMove(2, {-1.5f, 0.2f});
  for (auto _ : state) {
    blob.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(blob.points().data());
  }
}
BENCHMARK(BM_BlobStep64)->Unit(benchmark::kMicrosecond);

void BM_BlobMesh64(benchmark::State& state) {
  SoftBlob blob({0.0f, 0.0f}, 1.0f, 64);
  for (auto _ : state) benchmark::DoNotOptimize(blob.BuildMesh({0.3f, 0.9f, 0.4f, 1.0f}));
}
BENCHMARK(BM_BlobMesh64)->Unit(benchmark::kMicrosecond);

}  // namespace
