// 20 skeletons of 30 bones each, every bone animated on two tracks, with attachment switches and
// an event per loop, their parts moved every frame: time per frame, and heap allocations per
// frame (a counting global operator new; the steady state must allocate nothing). A second case
// runs 20 animators of a 30-track clip for comparison. The particle cases keep 5,000 particles
// alive (every module on, a sub-emitter, the quads built for drawing), alone and together with
// the skeletons: the frame's whole animation and effects work.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animator/animator.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_animation.h"

#include "tests/support/allocation_counter.h"

namespace {

// A fixed step, so every run simulates the same motion however fast the machine is.
constexpr float kFrame = 1.0f / 60.0f;

// Builds one skeleton description that the callers share by pointer between all their skeletons;
// what differs between those is only their playback state.
engine::SkeletonDataPtr MakeSkeleton(int boneCount) {
  auto d = std::make_shared<engine::SkeletonData>();
  d->name = "bench";
  auto a = engine::Sprite::Create(engine::Texture::Create(4, 4, engine::Color::White()));
  auto b = engine::Sprite::Create(engine::Texture::Create(4, 4, engine::Color::Gray()));
  // Both animations are held by reference while the second is added and filled. Reserving room for
  // two keeps the first reference valid; a third animation would need a larger reserve.
  d->animations.reserve(2);
  auto& walk = d->AddAnimation("Walk");
  auto& wave = d->AddAnimation("Wave");
  for (int i = 0; i < boneCount; ++i) {
    // A tree: each bone hangs off one of the first bones, so chains of several depths.
    const int parent = i == 0 ? -1 : (i - 1) / 2;
    // Parents follow heap order: bones 1 and 2 hang off 0, bone 29 off 14, which makes five levels
    // for 30 bones. A parent's number is always below its child's, so it has been added already.
    // This relies on bones being numbered from 0 in the order they are added.
    const int bone = d->AddBone("bone" + std::to_string(i), parent, 0.3f, 0.1f, 5.0f);
    const int slot = d->AddSlot("slot" + std::to_string(i), bone, "a");
    d->defaultSkin().Set(slot, "a", {.sprite = a});
    d->defaultSkin().Set(slot, "b", {.sprite = b, .x = 0.1f});
    // Walk's keys end at 1.0 s and Wave's at 0.8 s, so the two loops drift against each other and
    // line up again only every 4 s. They also drive different channels, so both tracks have work
    // to do on each bone.
    walk.Bone(bone, engine::BoneChannel::Rotate, {{0.0f, 0.0f}, {0.5f, 25.0f}, {1.0f, 0.0f}});
    walk.Bone(bone, engine::BoneChannel::ScaleX, {{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}});
    wave.Bone(bone, engine::BoneChannel::TranslateY, {{0.0f, 0.0f}, {0.4f, 0.2f}, {0.8f, 0.0f}},
              engine::KeyCurveKind::Smooth);
    // Each slot changes picture in the middle of the loop and back at its start, so both names
    // must be in the skin set up above.
    walk.Attachments(slot, {{0.0f, "a"}, {0.5f, "b"}});
  }
  walk.Event(0.25f, "step");
  d->defaultMix = 0.25f;
  return d;
}

// Ten systems of 500 particles, as a busy screen has: every module on, and a sub-emitter.
std::vector<engine::ParticleSystem*> MakeParticles(engine::Engine& e, int total) {
  std::vector<engine::ParticleSystem*> out;
  auto a = engine::Sprite::Create(engine::Texture::Create(4, 4, engine::Color::White()));
  auto b = engine::Sprite::Create(engine::Texture::Create(4, 4, engine::Color::Gray()));
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* g = e.CreateObject("Particles" + std::to_string(i));
    g->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    // Fixed seeds make runs repeatable, and a different one per system keeps the ten from moving
    // alike.
    ps->randomSeed = 11u + static_cast<std::uint32_t>(i);
    // The whole total is each system's cap, not its share. The emission rate sets the real number:
    // for 5,000, 500 a second living 1 s gives about 500 alive per system, well under the cap.
    ps->main.maxParticles = total;
    ps->main.startLifetime = 1.0f;
    ps->main.startRotation = engine::MinMaxCurve(0.0f, 360.0f);
    ps->main.startColor = engine::MinMaxGradient(engine::Color::Red(), engine::Color::Yellow());
    ps->main.gravityModifier = 0.5f;
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = static_cast<float>(total) / 10.0f;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = engine::MinMaxCurve::Curve(engine::AnimationCurve::Linear(0, 0, 1, 2));
    ps->limitVelocityOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.drag = 1.0f;
    ps->rotationOverLifetime.enabled = true;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = engine::Gradient(engine::Color::White(), engine::Color::White().WithAlpha(0.0f));
    ps->sizeOverLifetime.enabled = true;
    ps->textureSheetAnimation.mode = engine::ParticleSystemAnimationMode::Sprites;
    ps->textureSheetAnimation.sprites = {a, b};
    ps->textureSheetAnimation.RandomFrame();
    // Even systems draw billboards and odd ones stretched quads, so both ways of building quads
    // are measured, five systems each.
    ps->renderer.renderMode = i % 2 ? engine::ParticleSystemRenderMode::Stretch : engine::ParticleSystemRenderMode::Billboard;
    out.push_back(ps);
  }
  // One sub-emitter: a spark where each particle of the first system dies.
  engine::GameObject* s = e.CreateObject("Sparks", &out[0]->gameObject());
  auto* sparks = s->AddComponent<engine::ParticleSystem>();
  // With no emission of its own, this system gets particles only from deaths in the first one.
  // About 500 die there each second and a spark lives 0.1 s, so some 50 more are alive at a time.
  sparks->emission.rateOverTime = 0.0f;
  sparks->main.startLifetime = 0.1f;
  out[0]->subEmitters.enabled = true;
  out[0]->subEmitters.death = {{sparks, 1}};
  // Appended last, so the result holds eleven systems and the first entry is still the one that
  // owns the sub-emitter. The pointers are borrowed from the engine's objects and are valid only
  // while that engine lives.
  out.push_back(sparks);
  return out;
}

// The first argument is the particle total, the second the number of skeletons; 0 skeletons
// measures particles alone.
void BM_Particles(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const int skeletons = static_cast<int>(state.range(1));
  engine::Engine e;
  auto systems = MakeParticles(e, total);
  auto data = MakeSkeleton(30);
  for (int i = 0; i < skeletons; ++i) {
    engine::GameObject* g = e.CreateObject("Skeleton" + std::to_string(i));
    auto* s = g->AddComponent<engine::SkeletonAnimation>();
    s->skeletonData = data;
    // Initialize comes after the data is set and before state() is used, since the playback state
    // is set up from that data.
    s->Initialize(true);
    // Each skeleton starts 0.05 s after the one before, so 20 of them spread over the 1 s loop and
    // their events and attachment switches do not all fall in one frame.
    s->state()->SetAnimation(0, "Walk", true)->SetTrackTime(0.05f * static_cast<float>(i));
    s->state()->SetAnimation(1, "Wave", true);
  }
  // The constructor puts 100 on the whole diagonal, w included; replacing the last column sets w
  // back to 1 and adds the offset. The point (1, 2, 0) lands on (640, 1160).
  glm::mat4 toScreen(100.0f);
  toScreen[3] = glm::vec4(540.0f, 960.0f, 0.0f, 1.0f);
  // Warms up for 150 frames, or 2.5 s, longer than a particle's 1 s life, so births and deaths
  // balance before timing. The quads are built here too, so that buffers grow now and not in the
  // measured loop.
  for (int i = 0; i < 150; ++i) {
    e.Tick(kFrame);
    for (auto* ps : systems) ps->ScreenQuads(toScreen);
  }
  auto& renderer = e.GetModule<engine::Renderer>();
  auto& skeletonSystem = e.GetModule<engine::SkeletonSystem>();
  long allocations = 0, alive = 0, quads = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long before = test_support::allocations;
    // The two modules are stepped directly, not through Tick, so the time covers only animation,
    // particles and quads. Skeletons go first, then the particle simulation, then the quads that
    // read its result.
    if (skeletons > 0) skeletonSystem.StepAll(kFrame, kFrame);
    renderer.Simulate(kFrame);
    // Four vertices make one quad. Summing the sizes also makes use of the result of each call.
    for (auto* ps : systems) quads += static_cast<long>(ps->ScreenQuads(toScreen).size() / 4);
    allocations += test_support::allocations - before;
  }
  // A snapshot after the last frame, so this counter is a plain count and not an average per frame
  // like the others.
  for (auto* ps : systems) alive += ps->particleCount();
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double frames = static_cast<double>(state.iterations());
  // Total nanoseconds over frames, then to microseconds: 20,000,000 ns in 1,000 frames is 20 µs
  // per frame.
  state.counters["us_per_frame"] = ns / frames / 1000.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["particles"] = static_cast<double>(alive);
  state.counters["quads_per_frame"] = static_cast<double>(quads) / frames;
}
// 5,000 particles alone, then with the 20 skeletons of 30 bones.
BENCHMARK(BM_Particles)->Args({5000, 0})->Args({5000, 20})->Unit(benchmark::kMicrosecond);

// Measures skeletons alone; unlike the combined case, each one also has an event listener, so
// delivering events is part of the cost.
void BM_Skeletons(benchmark::State& state) {
  const int skeletons = static_cast<int>(state.range(0));
  const int bones = static_cast<int>(state.range(1));
  engine::Engine e;
  auto data = MakeSkeleton(bones);
  long events = 0;
  for (int i = 0; i < skeletons; ++i) {
    engine::GameObject* g = e.CreateObject("Skeleton" + std::to_string(i));
    // Lays them out in rows of five: number 7 stands at (2, 1).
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
    // Only the skeleton system runs here, and the counter is read right around the call, so
    // allocations elsewhere are not charged to it.
    system.StepAll(kFrame, kFrame);
    ++frame;
    allocations += test_support::allocations - before;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = ns / frames / 1000.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  // The total over all skeletons: 20 of 30 bones give 600.
  state.counters["bones"] = skeletons * bones;
  // Keeps the compiler from treating the event count as unused and dropping the work behind it.
  benchmark::DoNotOptimize(events);
  benchmark::DoNotOptimize(frame);
}
BENCHMARK(BM_Skeletons)->Args({20, 30})->Unit(benchmark::kMicrosecond);

// Plays a one-second looping clip on many animators, each turning its own set of child objects.
void BM_Animators(benchmark::State& state) {
  const int animators = static_cast<int>(state.range(0));
  const int tracks = static_cast<int>(state.range(1));
  engine::Engine e;
  engine::AnimationClip clip;
  clip.loop = true;
  for (int i = 0; i < tracks; ++i) {
    // The curve finds its target by name, so these names must match the children created below.
    clip.Curve("part" + std::to_string(i), engine::AnimatedProperty::RotationZ,
               {{0.0f, 0.0f}, {0.5f, 30.0f}, {1.0f, 0.0f}}, engine::CurveMode::Smooth);
  }
  auto controller = std::make_shared<engine::AnimatorController>();
  // The clip is copied once into a shared constant, and all animators use the same controller.
  controller->State("Swing", std::make_shared<const engine::AnimationClip>(clip));
  for (int i = 0; i < animators; ++i) {
    engine::GameObject* g = e.CreateObject("Animated");
    // The parts are created before the controller is set, so the names in the clip already have
    // objects to bind to.
    for (int k = 0; k < tracks; ++k) e.CreateObject("part" + std::to_string(k), g);
    g->AddComponent<engine::Animator>()->SetController(controller);
  }
  for (int i = 0; i < 30; ++i) e.Tick(kFrame);
  long allocations = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long before = test_support::allocations;
    // A whole engine tick is timed here, not just one system, so this figure includes the engine's
    // other per-frame work and is not a like-for-like match with the skeleton case.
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
