/*
 * Checks that keyframed curves, clips and controllers turn time into poses on game objects. Curves
 * are evaluated directly first; then clips built in code are sampled at a chosen time onto a small
 * object tree, and the touched components are read back. Later tests start from JSON: one parses a
 * clip with deliberate faults in it, and the last loads a controller and its clip from files and
 * lets engine ticks drive the animator. That last test changes the global data root, so it saves
 * the old value first and puts it back at the end.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animator/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/factory.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::CurveMode;
using engine::GameObject;
using engine::AnimatorController;
using engine::KeyCurve;

TEST(KeyCurve, ModesBetweenAndBeyondKeys) {
  struct Case {
    CurveMode mode;
    float t;
    float expected;
  };
  // Times outside the keys hold the nearest end key: -1 gives 0 and 9 gives the last key's 0. Step
  // keeps the earlier key until the next one is reached, so 0.99 still gives 0 and 1.0 gives 10.
  // Smooth at 0.25 is 10 * 0.25² * (3 - 2 * 0.25) = 1.5625, where a linear curve would give 2.5;
  // at 0.5 the two modes agree, so only the quarter point tells them apart.
  const Case cases[] = {
      {CurveMode::Linear, -1.0f, 0.0f}, {CurveMode::Linear, 0.5f, 5.0f},  {CurveMode::Linear, 1.5f, 5.0f},
      {CurveMode::Linear, 9.0f, 0.0f},  {CurveMode::Step, 0.99f, 0.0f},   {CurveMode::Step, 1.0f, 10.0f},
      {CurveMode::Smooth, 0.5f, 5.0f},  {CurveMode::Smooth, 0.25f, 1.5625f}, {CurveMode::Smooth, 1.0f, 10.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    SCOPED_TRACE(k.t);
    // Flat ends: a smooth curve from 0 to 10 is smoothstep between the first two keys.
    KeyCurve c({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}}, k.mode);
    EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-4f);
  }
}

TEST(AnimationClip, EachPropertyReachesItsTarget) {
  engine::Engine e;
  auto tex = engine::Texture::Create(4, 4, engine::Color::White());
  // Both sprites share one texture, so only the pointer comparison further down tells which frame
  // is shown.
  auto frameA = engine::Sprite::Create(tex);
  auto frameB = engine::Sprite::Create(tex);
  struct Case {
    AnimatedProperty property;
    float value;
  };
  const Case cases[] = {
      {AnimatedProperty::PositionX, 1.5f}, {AnimatedProperty::PositionY, -2.0f}, {AnimatedProperty::PositionZ, 3.0f},
      {AnimatedProperty::RotationZ, 45.0f}, {AnimatedProperty::RotationX, 30.0f}, {AnimatedProperty::ScaleX, 2.0f},
      {AnimatedProperty::ScaleY, 0.5f},     {AnimatedProperty::ColorA, 0.25f},   {AnimatedProperty::ColorR, 0.5f},
      {AnimatedProperty::Active, 0.0f},     {AnimatedProperty::Sprite, 1.0f},
  };
  // Each case gets its own Root and Arm, so a value written by one property cannot make a later
  // case pass.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(engine::AnimatedPropertyName(k.property)));
    GameObject* root = e.CreateObject("Root");
    GameObject* arm = e.CreateObject("Arm", root);
    auto* r = arm->AddComponent<engine::SpriteRenderer>();
    // Starting on frameA makes the switch to frameB visible in the Sprite case.
    r->sprite = frameA;
    AnimationClip clip;
    // A Sprite key's value is an index into this list: 1.0 selects frameB.
    clip.sprites = {frameA, frameB};
    // Two equal keys make the curve flat, so sampling at 0.5 yields the exact value whichever
    // curve mode the property gets.
    clip.Curve("Arm", k.property, {{0.0f, k.value}, {1.0f, k.value}});
    clip.SampleOnto(*root, 0.5f);
    const engine::Transform& t = arm->transform();
    switch (k.property) {
      case AnimatedProperty::PositionX: EXPECT_FLOAT_EQ(t.localPosition().x, k.value); break;
      case AnimatedProperty::PositionY: EXPECT_FLOAT_EQ(t.localPosition().y, k.value); break;
      case AnimatedProperty::PositionZ: EXPECT_FLOAT_EQ(t.localPosition().z, k.value); break;
      case AnimatedProperty::RotationX: EXPECT_NEAR(t.localEulerAngles().x, k.value, 1e-3f); break;
      case AnimatedProperty::RotationZ: EXPECT_NEAR(t.localEulerAngles().z, k.value, 1e-3f); break;
      case AnimatedProperty::ScaleX: EXPECT_FLOAT_EQ(t.localScale().x, k.value); break;
      case AnimatedProperty::ScaleY: EXPECT_FLOAT_EQ(t.localScale().y, k.value); break;
      case AnimatedProperty::ColorA: EXPECT_FLOAT_EQ(r->color.a, k.value); break;
      case AnimatedProperty::ColorR: EXPECT_FLOAT_EQ(r->color.r, k.value); break;
      case AnimatedProperty::Active: EXPECT_FALSE(arm->activeSelf()); break;
      case AnimatedProperty::Sprite: EXPECT_EQ(r->sprite, frameB); break;
      // A property added to the table without a check here fails instead of passing unexamined.
      default: FAIL();
    }
  }
}

TEST(AnimationClip, InterfacePropertiesReachTheRectangleAndTheGroup) {
  engine::Engine e;
  GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
  auto* popup = engine::ui::CreatePanel(*canvas, "Popup", engine::ui::Place::Center({400, 300}));
  auto* group = popup->gameObject().AddComponent<engine::ui::CanvasGroup>();
  AnimationClip clip;
  // Halfway through, the popup has risen from -600 to -300 and its group alpha from 0 to 0.5. The
  // colour curve is flat at 0.5, so the group's alpha and the graphic's own alpha are driven by
  // separate tracks.
  clip.Curve("Popup", AnimatedProperty::AnchoredY, {{0.0f, -600.0f}, {1.0f, 0.0f}})
      .Curve("Popup", AnimatedProperty::GroupAlpha, {{0.0f, 0.0f}, {1.0f, 1.0f}})
      .Curve("Popup", AnimatedProperty::ColorA, {{0.0f, 0.5f}, {1.0f, 0.5f}});
  clip.SampleOnto(*canvas, 0.5f);
  auto* rect = popup->gameObject().GetComponent<engine::ui::RectTransform>();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -300.0f);
  // No track drives x, so sampling y must leave it where the centred placement put it.
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(popup->color.a, 0.5f) << "an interface graphic takes the colour keys";
  EXPECT_EQ(engine::AnimatedPropertyFromName("canvasGroup.alpha"), AnimatedProperty::GroupAlpha);
}

TEST(AnimationClip, SpriteFramesStepThroughTheirSprites) {
  engine::Engine e;
  auto tex = engine::Texture::Create(4, 4);
  std::vector<engine::SpritePtr> frames = {engine::Sprite::Create(tex), engine::Sprite::Create(tex),
                                           engine::Sprite::Create(tex)};
  AnimationClip clip;
  clip.SpriteFrames("", frames, 0.1f);
  // Three frames of 0.1 make 0.3: the last frame is shown for its full duration too, rather than
  // the clip ending at its key.
  EXPECT_FLOAT_EQ(clip.length, 0.3f);
  GameObject* g = e.CreateObject("Crack");
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  for (int i = 0; i < 3; ++i) {
    // Samples fall mid-frame, at 0.05, 0.15 and 0.25, so float rounding at a frame boundary cannot
    // pick the neighbour.
    clip.SampleOnto(*g, 0.1f * static_cast<float>(i) + 0.05f);
    EXPECT_EQ(r->sprite, frames[static_cast<std::size_t>(i)]);
  }
}

TEST(AnimationClip, FromJsonReadsTracksEventsAndSkipsWhatItCannotRead) {
  engine::LogCapture log;
  // Good entries are mixed with bad ones: an unknown property, a key that is not a pair, an event
  // without a function and a sprite name the resolver does not know. Loading must drop or blank
  // just those and keep the rest.
  auto json = engine::ParseJson(R"({"name": "Swing", "loop": true, "length": 2,
      "sprites": ["a", "zzz"],
      "tracks": [{"path": "Arm", "property": "rotation.z", "mode": "smooth", "keys": [[0, -30], [1, 30], [2, -30]]},
                 {"property": "active", "keys": [[0, true], [1, false]]},
                 {"property": "wobble", "keys": [[0, 1]]},
                 {"property": "position.x", "keys": [[0, 1], "bad"]}],
      "events": [{"time": 1.5, "function": "Late"}, {"time": 0.5, "function": "PlaySound", "int": 3}, {"time": 1}]})");
  ASSERT_TRUE(json);
  auto tex = engine::Texture::Create(2, 2);
  auto a = engine::Sprite::Create(tex);
  // The caller supplies the name-to-sprite lookup; a null result means the name is unknown.
  auto clip = AnimationClip::FromJson(*json, [&](const std::string& n) { return n == "a" ? a : nullptr; });
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "Swing");
  EXPECT_TRUE(clip->loop);
  EXPECT_FLOAT_EQ(clip->length, 2.0f);
  // Four tracks go in and "wobble" is dropped, so position.x moves up to index 2. The size is
  // asserted because the following lines index into the list.
  ASSERT_EQ(clip->tracks.size(), 3u);
  EXPECT_EQ(clip->tracks[0].path, "Arm");
  EXPECT_EQ(clip->tracks[0].curve.mode, CurveMode::Smooth);
  EXPECT_EQ(clip->tracks[1].curve.mode, CurveMode::Step) << "the active flag never blends";
  // Only the malformed key is lost; its track survives with the valid one.
  EXPECT_EQ(clip->tracks[2].curve.keys().size(), 1u);
  ASSERT_EQ(clip->events.size(), 2u);
  EXPECT_EQ(clip->events[0].function, "PlaySound") << "events are kept in time order";
  EXPECT_EQ(clip->events[0].intParameter, 3);
  // The unknown sprite keeps its slot as null, so indices stored in sprite keys still point at the
  // right entries.
  ASSERT_EQ(clip->sprites.size(), 2u);
  EXPECT_EQ(clip->sprites[0], a);
  EXPECT_EQ(clip->sprites[1], nullptr);
  EXPECT_TRUE(log.Contains("unknown property \"wobble\""));
  EXPECT_TRUE(log.Contains("unknown sprite"));
  EXPECT_TRUE(log.Contains("bad event"));
  EXPECT_FALSE(AnimationClip::FromJson(engine::Json::array()));
}

// An animator made of data assets: the controller names a clip file by resources path.
TEST(AnimatorController, LoadsFromDataAssets) {
  const std::string before = engine::Assets::DataRoot();
  // The process id in the folder name keeps test runs going on at the same time out of each
  // other's files.
  const auto root = std::filesystem::temp_directory_path() / ("tranquo-animator-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Data" / "Animation");
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before anything loads it.
  std::ofstream(root / "Data" / "Animation" / "Swing.json")
      << R"({"loop": true, "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 10]]}]})";
  // Rest embeds its clip while Hy_Swing refers to one by path, which covers both ways of giving a
  // state its motion.
  std::ofstream(root / "Data" / "Animation" / "Pendulum.json") << R"({
      "name": "Pendulum", "default": "Hy_Swing",
      "parameters": [{"name": "SpeedHy_Swing", "type": "float", "default": 1}, {"name": "Stop", "type": "trigger"}],
      "states": [{"name": "Rest", "clip": {"tracks": [{"property": "position.x", "keys": [[0, -1]]}]}},
                 {"name": "Hy_Swing", "clip": "Data/Animation/Swing", "speedParameter": "SpeedHy_Swing"}],
      "transitions": [{"from": "Any", "to": "Rest", "conditions": [{"parameter": "Stop", "mode": "if"}]},
                      {"from": "Hy_Swing", "to": "Nowhere"}]})";
  engine::Assets::SetDataRoot(root.string());
  {
    engine::LogCapture log;
    auto controller = AnimatorController::Load("Data/Animation/Pendulum");
    ASSERT_TRUE(controller);
    // The transition to "Nowhere" is dropped with a log line, and the one to Rest stays.
    EXPECT_EQ(controller->transitions.size(), 1u);
    EXPECT_TRUE(log.Contains("unknown state"));
    engine::Engine e;
    GameObject* g = e.CreateObject("Pendulum");
    auto* a = g->AddComponent<engine::Animator>();
    a->SetController(controller);
    a->SetFloat("SpeedHy_Swing", 2.0f);
    // Two ticks of 0.125 at speed 2 advance the clip by 0.5, halfway from 0 to 10, hence x = 5. At
    // the default speed of 1 it would be 2.5.
    for (int i = 0; i < 2; ++i) e.Tick(0.125f);
    EXPECT_EQ(a->currentStateName(), "Hy_Swing");
    EXPECT_FLOAT_EQ(g->transform().localPosition().x, 5.0f);
    a->SetTrigger("Stop");
    // A single tick must both take the triggered transition and apply Rest's pose, whose lone key
    // holds x at -1.
    e.Tick(0.125f);
    EXPECT_EQ(a->currentStateName(), "Rest");
    EXPECT_FLOAT_EQ(g->transform().localPosition().x, -1.0f);
    EXPECT_FALSE(AnimatorController::Load("Data/Animation/Missing"));
  }
  engine::Assets::SetDataRoot(before);
  std::filesystem::remove_all(root);
}

}  // namespace
