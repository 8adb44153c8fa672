// Counts every global operator new of this test program, to show that busy particle systems
// allocate nothing once they are going: simulation, sub-emitters and the quads they draw with.
#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

// Runs two seconds to reach a balance of births and deaths, then checks that the allocation
// counter stands still for four seconds more. Both systems must stay below their particle limits,
// or the load would be set by the cap rather than by the rates.
TEST(ParticleAllocations, NoneInTheSteadyState) {
  if (!TRANQUO_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  Engine e;
  GameObject* go = e.CreateObject("Fountain");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->randomSeed = 3;
  // 5000 a second living one second keeps about 5000 alive, under this limit.
  ps->main.maxParticles = 6000;
  ps->main.startLifetime = 1.0f;
  ps->main.startRotation = MinMaxCurve(0.0f, 360.0f);
  ps->main.startColor = MinMaxGradient(Color::Red(), Color::Yellow());
  ps->main.gravityModifier = 0.5f;
  ps->emission.rateOverTime = 5000.0f;
  ps->velocityOverLifetime.enabled = true;
  ps->velocityOverLifetime.x = MinMaxCurve::Curve(AnimationCurve::Linear(0, 0, 1, 2));
  ps->limitVelocityOverLifetime.enabled = true;
  ps->limitVelocityOverLifetime.drag = 1.0f;
  ps->rotationOverLifetime.enabled = true;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient(Color::White(), Color::White().WithAlpha(0.0f));
  ps->sizeOverLifetime.enabled = true;
  ps->textureSheetAnimation.mode = ParticleSystemAnimationMode::Sprites;
  ps->textureSheetAnimation.sprites = {Sprite::Create(Texture::Create(2, 2)), Sprite::Create(Texture::Create(2, 2))};
  ps->textureSheetAnimation.RandomFrame();
  GameObject* sparkObject = e.CreateObject("Sparks", go);
  auto* sparks = sparkObject->AddComponent<ParticleSystem>();
  sparks->emission.rateOverTime = 0.0f;
  sparks->main.startLifetime = 0.25f;
  // About 5000 deaths a second, one spark each, living 0.25 s, keep about 1250 alive, under this
  // limit.
  sparks->main.maxParticles = 2000;
  ps->subEmitters.enabled = true;
  ps->subEmitters.death = {{sparks, 1}};
  auto& renderer = e.GetModule<Renderer>();
  // Puts 100 on the whole diagonal, the last element included; replacing the last column sets w
  // back to 1 and moves the origin to (540, 960).
  glm::mat4 toScreen(100.0f);
  toScreen[3] = glm::vec4(540, 960, 0, 1);
  for (int i = 0; i < 120; ++i) {
    e.Tick(1.0f / 60.0f);
    // The quads are built in the warm-up too, so that their buffers have grown before counting
    // starts.
    ps->ScreenQuads(toScreen);
    sparks->ScreenQuads(toScreen);
  }
  // Shows that the load is really there; with few particles a count of zero allocations would mean
  // little.
  ASSERT_GT(ps->particleCount(), 4900);
  ASSERT_GT(sparks->particleCount(), 1000);

  const long before = test_support::allocations;
  for (int i = 0; i < 240; ++i) {
    // Calls the renderer's simulation directly, so the rest of an engine Tick is left out of the
    // count.
    renderer.Simulate(1.0f / 60.0f);
    ps->ScreenQuads(toScreen);
    sparks->ScreenQuads(toScreen);
  }
  EXPECT_EQ(test_support::allocations - before, 0) << "allocations in 240 steady frames";
}

}  // namespace
}  // namespace engine
