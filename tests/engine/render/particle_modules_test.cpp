// Each particle module checked on the simulated particles: a fixed seed, a burst at the start,
// then N frames, and the positions, rotations, sizes, colours, frames and quads that must follow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Ages in these tests are whole numbers of this step, so 30 frames make half a second.
constexpr float kFrame = 1.0f / 60.0f;

// Make gives a system so plain that its particles would stay at the emitter, so any movement comes
// from the settings a test adds. Those settings must be made before the first Ticks call, because
// that frame releases the burst. All systems of a test live in one engine and are ticked together.
class ParticleModules : public ::testing::Test {
 protected:
  // Still particles from one point, one burst of `count` at the start, a long life.
  ParticleSystem* Make(const std::string& name, int count = 8) {
    GameObject* go = engine_.CreateObject(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    // A fixed seed makes the random picks the same in each run; a test may overwrite it before
    // ticking.
    ps->randomSeed = 1234;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, count}};
    ps->main.startSpeed = 0.0f;
    ps->main.startLifetime = 10.0f;
    // Without a shape, particles start at the emitter's origin and a start speed sends them along
    // its +z.
    ps->shape.enabled = false;
    return ps;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine_.Tick(kFrame);
  }
  Engine engine_;
};

// Compares all four channels, alpha included, each on its own and strictly within eps.
bool Near(const Color& a, const Color& b, float eps = 1e-3f) {
  return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps &&
         std::abs(a.a - b.a) < eps;
}

// The burst comes in the first frame (age 0); `frames` more frames age it by frames / 60 s.
TEST_F(ParticleModules, EachModuleOnTheSimulatedParticles) {
  // The setup runs on a new system before its first frame; the check runs once for each particle
  // after the given number of frames.
  struct Case {
    const char* name;
    int frames;
    std::function<void(ParticleSystem&)> setup;
    std::function<void(ParticleSystem&, const Particle&)> check;
  };
  // The checks capture this by reference, so it must outlive the table and the loop over it.
  const float t30 = 30.0f * kFrame;  // half a second
  const Case cases[] = {
      {"start rotation and angular velocity", 30,
       [](ParticleSystem& ps) {
         ps.main.startRotation = 30.0f;
         ps.rotationOverLifetime.enabled = true;
         // 30 degrees at the start and 90 a second for half a second make 75.
         ps.rotationOverLifetime.angularVelocity = 90.0f;
       },
       [&](ParticleSystem&, const Particle& p) { EXPECT_NEAR(p.rotation, 30.0f + 90.0f * t30, 1e-3f); }},
      {"angular velocity between two, each particle its own", 30,
       [](ParticleSystem& ps) {
         ps.rotationOverLifetime.enabled = true;
         ps.rotationOverLifetime.angularVelocity = MinMaxCurve(-200.0f, 200.0f);
       },
       [&](ParticleSystem&, const Particle& p) {
         // Half a second at up to 200 degrees a second stays within 100 either way. This tests the
         // limits; how the picks spread is tested separately.
         EXPECT_GE(p.rotation, -200.0f * t30 - 1e-3f);
         EXPECT_LE(p.rotation, 200.0f * t30 + 1e-3f);
       }},
      {"velocity over life adds to the particle's own", 30,
       [](ParticleSystem& ps) {
         ps.main.startSpeed = 1.0f;  // along +z
         ps.velocityOverLifetime.enabled = true;
         ps.velocityOverLifetime.x = 2.0f;
       },
       [&](ParticleSystem&, const Particle& p) {
         // The two speeds add as vectors: 2 across for half a second gives x = 1, while the start
         // speed of 1 gives z = 0.5.
         EXPECT_NEAR(p.position.x, 2.0f * t30, 1e-4f);
         EXPECT_NEAR(p.position.z, 1.0f * t30, 1e-4f);
       }},
      {"velocity over life in world space on a turned emitter", 30,
       [](ParticleSystem& ps) {
         ps.transform().SetEulerAngles({0, 0, 90});  // local +x is world +y
         ps.velocityOverLifetime.enabled = true;
         ps.velocityOverLifetime.space = ParticleSystemSimulationSpace::World;
         ps.velocityOverLifetime.x = 2.0f;
       },
       [&](ParticleSystem& ps, const Particle& p) {
         // Particle positions are in the emitter's space here, so they are taken to world space
         // first. Were the velocity read as local, the turn would send the particles along world
         // y.
         glm::vec3 world = ps.transform().TransformPoint(p.position);
         EXPECT_NEAR(world.x, 2.0f * t30, 1e-4f);
         EXPECT_NEAR(world.y, 0.0f, 1e-4f);
       }},
      {"velocity over life along a curve: 0 to 4 over 10 s", 60,
       [](ParticleSystem& ps) {
         ps.velocityOverLifetime.enabled = true;
         // The curve runs over the fraction of life, not over seconds: after 1 s of a 10 s life it
         // is at 0.1 and gives a speed of 0.4. Stepping 60 frames adds up to about 0.197, which
         // the tolerance of 0.01 allows for.
         ps.velocityOverLifetime.y = MinMaxCurve::Curve(AnimationCurve::Linear(0, 0, 1, 4));
       },
       [&](ParticleSystem&, const Particle& p) {
         // y = integral of 0.4 t dt = 0.2 t^2 over 1 s, stepped at the start of each frame
         EXPECT_NEAR(p.position.y, 0.2f, 0.01f);
       }},
      {"speed modifier halves the whole velocity", 30,
       [](ParticleSystem& ps) {
         ps.main.startSpeed = 2.0f;
         ps.velocityOverLifetime.enabled = true;
         // The modifier scales the start speed too: 2 becomes 1 unit a second, so z is 0.5 after
         // half a second.
         ps.velocityOverLifetime.speedModifier = 0.5f;
       },
       [&](ParticleSystem&, const Particle& p) { EXPECT_NEAR(p.position.z, 1.0f * t30, 1e-4f); }},
      {"drag slows by e^-drag each second", 60,
       [](ParticleSystem& ps) {
         ps.main.startSpeed = 4.0f;
         ps.limitVelocityOverLifetime.enabled = true;
         ps.limitVelocityOverLifetime.drag = 2.0f;
       },
       [&](ParticleSystem&, const Particle& p) {
         // After one second this is about 0.541, held to a tight tolerance; the distance, about
         // 1.73, gets a looser one because it depends on the step.
         EXPECT_NEAR(p.velocity.z, 4.0f * std::exp(-2.0f), 1e-3f);
         // Travelled about integral of 4 e^-2t: 2 (1 - e^-2), a little less stepped explicitly.
         EXPECT_NEAR(p.position.z, 2.0f * (1.0f - std::exp(-2.0f)), 0.05f);
       }},
      {"size over life: a curve from 1 to 0, halfway", 60,
       [](ParticleSystem& ps) {
         // Sixty frames are 1 s of a 2 s life, so the curve gives 0.5, and 0.8 * 0.5 = 0.4.
         ps.main.startLifetime = 2.0f;
         ps.main.startSize = 0.8f;
         ps.sizeOverLifetime.enabled = true;
         ps.sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
       },
       [&](ParticleSystem& ps, const Particle& p) { EXPECT_NEAR(ps.CurrentSize(p), 0.4f, 1e-3f); }},
      {"colour over life: a three-stop gradient, at a quarter", 30,
       [](ParticleSystem& ps) {
         // Thirty frames are a quarter of this life, halfway between the stops at 0 and 0.5: half
         // red, half blue, still opaque.
         ps.main.startLifetime = 2.0f;
         ps.main.startColor = Color(1, 1, 1, 1);
         ps.colorOverLifetime.enabled = true;
         ps.colorOverLifetime.color = Gradient{{0.0f, Color(1, 0, 0, 1)}, {0.5f, Color(0, 0, 1, 1)}, {1.0f, Color(0, 0, 1, 0)}};
       },
       [&](ParticleSystem& ps, const Particle& p) { EXPECT_TRUE(Near(ps.CurrentColor(p), Color(0.5f, 0, 0.5f, 1))); }},
      {"random start colour between two", 1,
       [](ParticleSystem& ps) { ps.main.startColor = MinMaxGradient(Color(1, 0, 0, 1), Color(0, 0, 1, 1)); },
       [&](ParticleSystem&, const Particle& p) {
         // A pick at t gives red 1 - t and blue t, so the two add up to 1 whatever t is. Channels
         // picked separately would break this sum.
         EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-4f);  // on the line between them
         EXPECT_EQ(p.startColor.g, 0.0f);
       }},
      {"sprite sheet: 2 x 2 frames over the life", 50,
       [](ParticleSystem& ps) {
         // 50 / 60 of the life times 4 frames is 3.33, which is frame 3, the last.
         ps.main.startLifetime = 1.0f;
         ps.textureSheetAnimation.enabled = true;
         ps.textureSheetAnimation.numTilesX = 2;
         ps.textureSheetAnimation.numTilesY = 2;
       },
       [&](ParticleSystem& ps, const Particle& p) { EXPECT_EQ(ps.CurrentFrame(p), 3); }},
      {"sprite sheet: two cycles in a life", 33,
       [](ParticleSystem& ps) {
         // 33 / 60 of the life times 2 cycles is 1.1, so the second cycle is a tenth of the way
         // through; 0.1 * 4 is 0.4, which is frame 0.
         ps.main.startLifetime = 1.0f;
         ps.textureSheetAnimation.enabled = true;
         ps.textureSheetAnimation.numTilesX = 4;
         ps.textureSheetAnimation.cycleCount = 2;
       },
       [&](ParticleSystem& ps, const Particle& p) { EXPECT_EQ(ps.CurrentFrame(p), 0); }},  // 4.4 frames in: 0 again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = Make(c.name);
    c.setup(*ps);
    // The extra frame is the one that releases the burst, whose particles are still at age 0 when
    // it ends.
    Ticks(1 + c.frames);
    ASSERT_EQ(ps->particleCount(), 8);
    for (const Particle& p : ps->particles()) {
      EXPECT_NEAR(p.age, static_cast<float>(c.frames) * kFrame, 1e-4f);
      c.check(*ps, p);
    }
    // Takes the system out of the engine so that it is not ticked along with the following cases.
    engine::Destroy(&ps->gameObject());
  }
}

TEST_F(ParticleModules, PicksBetweenTwoSpreadAndRepeatWithTheSeed) {
  // Builds a new system for the seed, runs it and folds both random picks into one number for each
  // particle: red 0.5 with a turn of 10 degrees gives 510. After ten frames of ageing the turn is
  // at most about 17 either way, so red decides the hundreds.
  auto colours = [&](std::uint32_t seed) {
    ParticleSystem* ps = Make("Colours", 40);
    ps->randomSeed = seed;
    ps->main.startColor = MinMaxGradient(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = MinMaxCurve(-100.0f, 100.0f);
    Ticks(11);
    std::vector<float> out;
    for (const Particle& p : ps->particles()) out.push_back(p.startColor.r * 1000.0f + p.rotation);
    engine::Destroy(&ps->gameObject());
    return out;
  };
  auto a = colours(5), b = colours(5), c = colours(6);
  // The floats are compared exactly and in order. The two systems start at different engine times,
  // so the seed alone must fix the picks.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  std::set<int> reds;
  // Sorts the 40 values into steps of 100, about ten for red from 0 to 1. Picks that bunched at
  // the two end colours would fill too few steps.
  for (float v : a) reds.insert(static_cast<int>(v / 100.0f));
  EXPECT_GT(reds.size(), 5u) << "the picks spread between the two colours";
}

TEST_F(ParticleModules, RandomSpriteFromAListStaysPerParticle) {
  // Sixty particles make it near certain that all three sprites are picked.
  ParticleSystem* ps = Make("Confetti", 60);
  auto& sheet = ps->textureSheetAnimation;
  sheet.mode = ParticleSystemAnimationMode::Sprites;
  for (int i = 0; i < 3; ++i) sheet.sprites.push_back(Sprite::Create(Texture::Create(4, 4, Color::White())));
  sheet.RandomFrame();
  Ticks(2);
  std::vector<int> first;
  std::set<int> seen;
  for (const Particle& p : ps->particles()) {
    first.push_back(ps->CurrentFrame(p));
    seen.insert(first.back());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // The particles are now 201 frames old, 3.35 s of a 10 s life. None has died, so an index still
  // means the same particle as in the first reading.
  Ticks(200);
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(ps->CurrentFrame(ps->particles()[i]), first[i]);
}

// The quads as the interface draws them: 100 pixels a unit, the origin at (500, 500).
TEST_F(ParticleModules, QuadsTurnWithRotationAndStretchAlongTheVelocity) {
  glm::mat4 toScreen(1.0f);
  toScreen[0][0] = toScreen[1][1] = toScreen[2][2] = 100.0f;
  toScreen[3] = glm::vec4(500, 500, 0, 1);

  ParticleSystem* spin = Make("Spin", 1);
  spin->main.startSize = 1.0f;
  spin->main.startRotation = 90.0f;
  spin->sprite = Sprite::Create(Texture::Create(20, 10, Color::White()));  // twice as wide as tall
  Ticks(1);
  // There are four vertices for a particle: 0 to 1 runs along the sprite's width, 0 to 3 along its
  // height, and 0 and 2 are opposite corners.
  const auto& q = spin->ScreenQuads(toScreen);
  ASSERT_EQ(q.size(), 4u);
  // Turned a quarter: the sprite's width (200 px) now runs up the screen, its height (100) across.
  EXPECT_NEAR(q[1].position.x - q[0].position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(q[1].position.y - q[0].position.y, 200.0f, 1e-3f);
  EXPECT_NEAR(q[3].position.x - q[0].position.x, -100.0f, 1e-3f);
  // The middle of the diagonal stays at the emitter's place on screen, so the sprite turns about
  // its centre and not about a corner.
  glm::vec2 centre = (q[0].position + q[2].position) * 0.5f;
  EXPECT_NEAR(centre.x, 500.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 500.0f, 1e-3f);

  ParticleSystem* streak = Make("Streak", 1);
  streak->main.startSize = 0.1f;
  streak->main.startSpeed = 5.0f;
  streak->transform().SetEulerAngles({0, 90, 0});  // +z (the emission axis) becomes world +x
  // In world space the particle's velocity is along world x, which is also the screen's x here.
  streak->main.simulationSpace = ParticleSystemSimulationSpace::World;
  streak->renderer.renderMode = ParticleSystemRenderMode::Stretch;
  streak->renderer.lengthScale = 2.0f;
  streak->renderer.velocityScale = 0.1f;
  Ticks(1);
  const auto& s = streak->ScreenQuads(toScreen);
  ASSERT_EQ(s.size(), 4u);
  // Length along x: (0.1 * 2 + 5 * 0.1) units = 70 px; width 0.1 units = 10 px across.
  EXPECT_NEAR(s[1].position.x - s[0].position.x, 70.0f, 1e-2f);
  EXPECT_NEAR(s[1].position.y - s[0].position.y, 0.0f, 1e-2f);
  EXPECT_NEAR(s[3].position.y - s[0].position.y, 10.0f, 1e-2f);

  // A 2 x 2 sheet reads frame by frame from the top left: the last frame is the bottom right.
  ParticleSystem* sheet = Make("Sheet", 1);
  sheet->sprite = Sprite::Create(Texture::Create(40, 40, Color::White()));
  sheet->textureSheetAnimation.enabled = true;
  sheet->textureSheetAnimation.numTilesX = sheet->textureSheetAnimation.numTilesY = 2;
  // Holds the animation still, so that the frame shown is the start frame alone.
  sheet->textureSheetAnimation.frameOverTime = 0.0f;
  struct Tile {
    float startFrame;
    glm::vec2 uvMin;
  };
  for (const Tile& tile : {Tile{0, {0.0f, 0.5f}}, Tile{1, {0.5f, 0.5f}}, Tile{2, {0.0f, 0.0f}}, Tile{3, {0.5f, 0.0f}}}) {
    sheet->textureSheetAnimation.startFrame = tile.startFrame;
    // The start frame is set before Emit so that the new particle uses it, and Clear removes the
    // last tile's particle so that there is one quad to read. No frame is ticked after Make here,
    // so the burst adds none.
    sheet->Clear();
    sheet->Emit(1);
    const auto& t = sheet->ScreenQuads(toScreen);
    ASSERT_EQ(t.size(), 4u);
    // Texture v runs up, so the top row of tiles begins at v = 0.5. Tile 1, the top right, covers
    // (0.5, 0.5) to (1, 1).
    EXPECT_NEAR(t[0].uv.x, tile.uvMin.x, 1e-4f) << tile.startFrame;
    EXPECT_NEAR(t[0].uv.y, tile.uvMin.y, 1e-4f) << tile.startFrame;
    EXPECT_NEAR(t[2].uv.x, tile.uvMin.x + 0.5f, 1e-4f) << tile.startFrame;
    EXPECT_NEAR(t[2].uv.y, tile.uvMin.y + 0.5f, 1e-4f) << tile.startFrame;
  }
}

TEST_F(ParticleModules, EmissionByDistanceSpacesParticlesAlongTheMove) {
  ParticleSystem* ps = Make("Trail", 0);
  // Drops the burst set up by Make, so that distance is the one source of particles.
  ps->emission.bursts.clear();
  ps->emission.rateOverDistance = 4.0f;  // one each quarter unit
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  Ticks(3);  // standing still: nothing
  EXPECT_EQ(ps->particleCount(), 0);
  for (int i = 1; i <= 10; ++i) {
    // Each step of half a unit is worth two particles at four to the unit.
    ps->transform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
    Ticks(1);
  }
  ASSERT_EQ(ps->particleCount(), 20);  // 5 units moved
  for (int i = 0; i < 20; ++i) {
    // The two particles of a frame are placed along the path and not both at its end: the first
    // step gives 0.25 and 0.5, the last ends at 5.
    EXPECT_NEAR(ps->particles()[i].position.x, 0.25f * static_cast<float>(i + 1), 1e-4f) << i;
  }
  // Local space: the particles ride with the emitter, still spaced along the move.
  ParticleSystem* local = Make("LocalTrail", 0);
  local->emission.bursts.clear();
  local->emission.rateOverDistance = 1.0f;
  // A frame at the old place comes first, so that the jump to x = 3 is seen as a move.
  Ticks(1);
  local->transform().SetPosition({3, 0, 0});
  Ticks(1);
  ASSERT_EQ(local->particleCount(), 3);
  // The move of 3 units drops particles at world x = 1, 2 and 3. Measured from the emitter, now at
  // 3, they are at -2, -1 and 0.
  EXPECT_NEAR(local->particles()[0].position.x, -2.0f, 1e-4f);
  EXPECT_NEAR(local->particles()[2].position.x, 0.0f, 1e-4f);
}

TEST_F(ParticleModules, SubEmittersBurstWhereParticlesDieAndHoldTheStopReport) {
  ParticleSystem* ps = Make("Rocket", 3);
  ps->main.loop = false;
  // Emission ends long before the particles do, so the stop report depends on what is still alive.
  ps->main.duration = 0.1f;
  // Between 29 frames (0.483 s) and 30 frames (0.5 s), so the frame in which they die is certain.
  ps->main.startLifetime = 0.49f;
  ps->main.startSpeed = 2.0f;
  ps->main.startColor = Color(1, 0.5f, 0, 1);
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.stopAction = ParticleSystemStopAction::Callback;
  int stopped = 0;
  ps->onStopped = [&] { ++stopped; };
  GameObject* sparkObject = engine_.CreateObject("Sparks", &ps->gameObject());
  auto* sparks = sparkObject->AddComponent<ParticleSystem>();
  sparks->randomSeed = 9;
  sparks->emission.rateOverTime = 0.0f;
  sparks->main.startSpeed = 0.0f;
  sparks->main.startLifetime = 0.5f;
  sparks->main.simulationSpace = ParticleSystemSimulationSpace::World;
  sparks->shape.enabled = false;
  ps->subEmitters.enabled = true;
  // Four sparks for each death, so three rockets give 12. The sparks set no colour of their own,
  // yet the check below expects the rocket's: the last value asks for that.
  ps->subEmitters.death = {{sparks, 4, true}};
  // Moved off the origin, so sparks released at the world's origin would be noticed.
  ps->transform().SetPosition({1, 0, 0});

  Ticks(30);  // 29 frames old: alive
  EXPECT_EQ(sparks->particleCount(), 0);
  std::vector<glm::vec3> last;
  // Kept now, because the particles are gone from the list after the next frame.
  for (const Particle& p : ps->particles()) last.push_back(p.position);  // it dies before moving on
  Ticks(1);
  EXPECT_EQ(ps->particleCount(), 0);
  ASSERT_EQ(sparks->particleCount(), 12);
  for (int i = 0; i < 12; ++i) {
    const Particle& s = sparks->particles()[i];
    // Sparks come in groups of four, so sparks 0 to 3 belong to the first rocket and 4 to 7 to the
    // second. With no start speed they are still where they were born.
    EXPECT_NEAR(glm::length(s.position - last[i / 4]), 0.0f, 1e-4f) << i;
    EXPECT_TRUE(Near(s.startColor, Color(1, 0.5f, 0, 1))) << i;
  }
  // The rocket's own particles are gone, but the report waits for its sparks.
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(stopped, 0);
  // 32 frames are 0.53 s, just longer than a spark's life of 0.5 s. With the last spark gone the
  // report comes, and it comes once.
  Ticks(32);
  EXPECT_EQ(sparks->particleCount(), 0);
  EXPECT_EQ(stopped, 1);
}

// Interface particles: world space is screen pixels. A burst of 12 flies to a counter.
TEST_F(ParticleModules, AttractedParticlesAllArriveThenTheCallbackRunsOnce) {
  GameObject* counter = engine_.CreateObject("Counter");
  counter->transform().SetPosition({900, 1700, 0});
  ParticleSystem* ps = Make("Gifts", 12);
  ps->main.loop = false;
  ps->main.duration = 5.0f;
  ps->main.startLifetime = 0.3f;  // shorter than the trip: they must still arrive
  ps->main.startSpeed = 300.0f;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->shape.enabled = true;
  ps->shape.shapeType = ParticleSystemShapeType::Circle;
  ps->transform().SetPosition({300, 400, 0});
  auto* attractor = ps->gameObject().AddComponent<ParticleAttractor>();
  attractor->destination = counter;
  attractor->delay = 0.2f;
  attractor->duration = 0.5f;
  int each = 0, all = 0;
  attractor->onAttracted = [&] { ++each; };
  attractor->onAllAttracted = [&] {
    ++all;
    // Checked inside the callback, because a later look could not tell whether it had been called
    // too early.
    EXPECT_EQ(ps->particleCount(), 0) << "called only once every particle is home";
  };
  // The particles are 12 frames old after this, which is exactly the delay of 0.2 s.
  Ticks(13);  // drifting out
  EXPECT_EQ(ps->particleCount(), 12);
  Ticks(20);  // on the way: the counter moves, they follow
  counter->transform().SetPosition({950, 1750, 0});
  // By now the particles are 0.53 s old, past their lifetime of 0.3 s. Being in flight is what
  // keeps them alive; a flight of zero or more marks them as on their way.
  for (const Particle& p : ps->particles()) EXPECT_GE(p.flight, 0.0f);
  // Delay and flight add up to 0.7 s, or 42 frames. This brings the total to 63 ticks, so all have
  // arrived.
  Ticks(30);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(each, 12);
  EXPECT_EQ(all, 1) << "before the system's 5 s duration: one burst and nothing more to come";
  EXPECT_EQ(attractor->arrived(), 12);
  // Two more seconds, still within the system's duration, show that the callback does not repeat
  // while the system plays on.
  Ticks(120);
  EXPECT_EQ(all, 1);

  // Played again: once more, once.
  ps->Stop();
  ps->Play();
  Ticks(70);
  EXPECT_EQ(each, 24);
  EXPECT_EQ(all, 2);

  // The counter gone mid-way: the particles die of age and the flow still hears the end.
  ps->Stop();
  ps->Play();
  // Well before the delay of 12 frames ends, so no particle has set off when the counter goes.
  Ticks(5);
  engine::Destroy(counter);
  // Long enough for the 0.3 s lifetime to end them all. The count of arrivals stays at 24, while
  // the closing callback still comes a third time.
  Ticks(40);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(each, 24);
  EXPECT_EQ(all, 3);
}

}  // namespace
}  // namespace engine
