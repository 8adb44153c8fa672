// Counts every global operator new of this test program, to show that playing skeletons
// allocate nothing once they are going.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_animation.h"

#include "tests/support/allocation_counter.h"

namespace {

using engine::BoneChannel;

TEST(SkeletonAllocations, NoneInTheSteadyState) {
  if (!TRANQUO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  engine::Engine e;
  auto d = std::make_shared<engine::SkeletonData>();
  auto a = engine::Sprite::Create(engine::Texture::Create(2, 2));
  auto b = engine::Sprite::Create(engine::Texture::Create(2, 2));
  d->animations.reserve(2);  // the references below stay valid
  auto& walk = d->AddAnimation("Walk");
  auto& wave = d->AddAnimation("Wave");
  for (int i = 0; i < 30; ++i) {
    // Bone i hangs from bone i - 1, so the 30 bones form one chain; i = 0 gives -1, which makes
    // the first bone a root.
    const int bone = d->AddBone("b" + std::to_string(i), i - 1, 0.2f, 0.0f, 3.0f);
    const int slot = d->AddSlot("s" + std::to_string(i), bone, "a");
    d->defaultSkin().Set(slot, "a", {.sprite = a});
    d->defaultSkin().Set(slot, "b", {.sprite = b});
    walk.Bone(bone, BoneChannel::Rotate, {{0.0f, 0.0f}, {0.4f, 20.0f}, {0.8f, 0.0f}});
    wave.Bone(bone, BoneChannel::TranslateY, {{0.0f, 0.0f}, {0.3f, 0.1f}, {0.6f, 0.0f}}, engine::KeyCurveKind::Smooth);
    walk.Attachments(slot, {{0.0f, "a"}, {0.4f, "b"}});
  }
  walk.Event(0.2f, "step");
  d->defaultMix = 0.2f;
  std::vector<engine::SkeletonAnimation*> all;
  int events = 0, completes = 0;
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* g = e.CreateObject("Skeleton");
    auto* s = g->AddComponent<engine::SkeletonAnimation>();
    s->skeletonData = d;
    // The data is assigned after AddComponent, so Initialize is called by hand before state() is
    // used below.
    s->Initialize(true);
    s->state()->Event += [&events](engine::TrackEntry&, const engine::SkeletonEvent&) { ++events; };
    s->state()->Complete += [&completes](engine::TrackEntry&) { ++completes; };
    s->state()->SetAnimation(0, "Walk", true);
    // With defaultMix at 0.2 s and no update between the calls, track 0 starts out with blends
    // from two replaced entries.
    s->state()->SetAnimation(0, "Wave", true);  // blending ...
    s->state()->SetAnimation(0, "Walk", true);  // ... and blending again
    s->state()->SetAnimation(1, "Wave", true);
    all.push_back(s);
  }
  auto& system = e.GetModule<engine::SkeletonSystem>();
  // One second of warm-up outlasts the 0.2 s mixes and the first loops of Walk (0.8 s) and Wave
  // (0.6 s), so storage that grows on first use has grown before counting starts.
  for (int i = 0; i < 60; ++i) e.Tick(1.0f / 60.0f);

  const long before = test_support::allocations;
  // StepAll is called directly, so what the rest of a Tick allocates is not counted.
  for (int i = 0; i < 600; ++i) system.StepAll(1.0f / 60.0f, 1.0f / 60.0f);
  const long during = test_support::allocations - before;

  EXPECT_EQ(during, 0) << "allocations in 600 steady frames";
  // This shows that the counted frames did real work. Ten seconds hold about 12 Walk loops with
  // one step event each, which passes the limit of 10 for each of the 20 skeletons.
  EXPECT_GT(events, 20 * 10);
  EXPECT_GT(completes, 20 * 10);
}

}  // namespace
