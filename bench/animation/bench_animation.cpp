// 20 skeletons of 30 bones each, every bone animated on two tracks, with attachment switches and
// an event per loop, their parts moved every frame: time per frame, and heap allocations per
// frame (a counting global operator new; the steady state must allocate nothing). A second case
// runs 20 animators of a 30-track clip for comparison.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animator/animator.h"
#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_animation.h"

#include "tests/support/allocation_counter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::SkeletonDataPtr MakeSkeleton(int boneCount) {
  auto d = std::make_shared<engine::SkeletonData>();
  d->name = "bench";
  auto a = engine::Sprite::Create(engine::Texture::Create(4, 4, engine::Color::White()));
  auto b = engine::Sprite::Create(engine::Texture::Create(4, 4, engine::Color::Gray()));
  d->animations.reserve(2);
  auto& walk = d->AddAnimation("Walk");
  auto& wave = d->AddAnimation("Wave");
  for (int i = 0; i < boneCount; ++i) {
    // A tree: each bone hangs off one of the first bones, so chains of several depths.
    const int parent = i == 0 ? -1 : (i - 1) / 2;
    const int bone = d->AddBone("bone" + std::to_string(i), parent, 0.3f, 0.1f, 5.0f);
    const int slot = d->AddSlot("slot" + std::to_string(i), bone, "a");
    d->defaultSkin().Set(slot, "a", {.sprite = a});
    d->defaultSkin().Set(slot, "b", {.sprite = b, .x = 0.1f});
    walk.Bone(bone, engine::BoneChannel::Rotate, {{0.0f, 0.0f}, {0.5f, 25.0f}, {1.0f, 0.0f}});
    walk.Bone(bone, engine::BoneChannel::ScaleX, {{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}});
    wave.Bone(bone, engine::BoneChannel::TranslateY, {{0.0f, 0.0f}, {0.4f, 0.2f}, {0.8f, 0.0f}},
              engine::KeyCurveKind::Smooth);
    walk.Attachments(slot, {{0.0f, "a"}, {0.5f, "b"}});
  }
  walk.Event(0.25f, "step");
  d->defaultMix = 0.25f;
  return d;
}

void BM_Skeletons(benchmark::State& state) {
  const int skeletons = static_cast<int>(state.range(0));
  const int bones = static_cast<int>(state.range(1));
  engine::Engine e;
  auto data = MakeSkeleton(bones);
  long events = 0;
  for (int i = 0; i < skeletons; ++i) {
    engine::GameObject* g = e.CreateObject("Skeleton" + std::to_string(i));
    g->transform().SetPosition({static_cast<float>(i % 5), static_cast<float>(i / 5), 0.0f});
    auto* s = g->AddComponent<engine::SkeletonAnimation>();
    s->skeletonData = data;
    s->Initialize(true);
    s->state()->Event += [&events](engine::TrackEntry&, const engine::SkeletonEvent&) { ++events; };
    s->state()->SetAnimation(0, "Walk", true)->SetTrackTime(0.05f * static_cast<float>(i));
    s->state()->SetAnimation(1, "Wave", true);
  }
  for (int i = 0; i < 150; ++i) e.Tick(kFrame);  // past every loop's end, so the queues have grown
  auto& system = e.GetModule<engine::SkeletonSystem>();
  long allocations = 0;
  int frame = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long before = test_support::allocations;
    system.StepAll(kFrame, kFrame);
    ++frame;
    allocations += test_support::allocations - before;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = ns / frames / 1000.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["bones"] = skeletons * bones;
  benchmark::DoNotOptimize(events);
  benchmark::DoNotOptimize(frame);
}
BENCHMARK(BM_Skeletons)->Args({20, 30})->Unit(benchmark::kMicrosecond);

void BM_Animators(benchmark::State& state) {
  const int animators = static_cast<int>(state.range(0));
  const int tracks = static_cast<int>(state.range(1));
  engine::Engine e;
  engine::AnimationClip clip;
  clip.loop = true;
  for (int i = 0; i < tracks; ++i) {
    clip.Curve("part" + std::to_string(i), engine::AnimatedProperty::RotationZ,
               {{0.0f, 0.0f}, {0.5f, 30.0f}, {1.0f, 0.0f}}, engine::CurveMode::Smooth);
  }
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->State("Swing", std::make_shared<const engine::AnimationClip>(clip));
  for (int i = 0; i < animators; ++i) {
    engine::GameObject* g = e.CreateObject("Animated");
    for (int k = 0; k < tracks; ++k) e.CreateObject("part" + std::to_string(k), g);
    g->AddComponent<engine::Animator>()->SetController(controller);
  }
  for (int i = 0; i < 30; ++i) e.Tick(kFrame);
  long allocations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long before = test_support::allocations;
    e.Tick(kFrame);
    allocations += test_support::allocations - before;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = ns / frames / 1000.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_Animators)->Args({20, 30})->Unit(benchmark::kMicrosecond);

}  // namespace
