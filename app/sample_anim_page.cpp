/*
 * Builds the animation showcase scene and registers it under its name. Build makes the world
 * objects first (two dinosaurs on one shared skeleton, a pendulum, a heart), then the canvas, and
 * last the callbacks that join the two, since those need both the animated components and the text
 * labels to exist. Animation events flow from the clips into counters and labels; button presses
 * flow back into the animator and the skeleton states. The counters live in shared pointers
 * captured by the callbacks, while components are captured as raw pointers and so must stay alive
 * as long as the buttons can be pressed.
 */
#include "app/sample_anim_page.h"
#include "app/sample_scene.h"

#include <memory>
#include <string>

#include "engine/animator/animator.h"
#include "engine/animator/legacy_animation.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/shape.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/factory.h"

namespace app {
namespace {

using engine::BoneChannel;
using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Style;
namespace ui = engine::ui;

engine::SpritePtr Draw(const Shape& shape) { return engine::Sprite::FromShape(shape, 100.0f, 2.0f); }

Style Fill(std::uint32_t rgb, std::uint32_t outline) {
  return Style(Color::FromRGB(rgb)).WithOutline(Color::FromRGB(outline), 5);
}

// A little dinosaur: hips, body, neck and head, a two-piece tail and two legs. Two skins colour
// it; "Walk" loops with a step event on each footfall, "Jump" plays once.
engine::SkeletonDataPtr MakeDino() {
  auto d = std::make_shared<engine::SkeletonData>();
  d->name = "Dino";
  // AddBone returns the index that later calls pass as their parent, so a parent has to be added
  // before its children; -1 marks the root, which has none.
  const int root = d->AddBone("root", -1);
  const int hip = d->AddBone("hip", root, 0.0f, 0.75f);
  const int legBack = d->AddBone("legBack", hip, -0.25f, -0.15f);
  const int tail = d->AddBone("tail", hip, -0.55f, 0.05f, 10.0f);
  const int tailTip = d->AddBone("tailTip", tail, -0.45f, 0.0f);
  // The neck leans up by 30 degrees and the head turns back by -30, so the head is level at rest
  // although it hangs on a tilted bone.
  const int neck = d->AddBone("neck", hip, 0.45f, 0.25f, 30.0f);
  const int head = d->AddBone("head", neck, 0.35f, 0.0f, -30.0f);
  const int legFront = d->AddBone("legFront", hip, 0.25f, -0.15f);

  // Slots are listed from back to front: the far leg first, the body in the middle, the near leg
  // last. The third argument names the attachment a slot starts with and has to match a name given
  // to Set below.
  const int sLegBack = d->AddSlot("legBack", legBack, "leg");
  const int sTailTip = d->AddSlot("tailTip", tailTip, "tailTip");
  const int sTail = d->AddSlot("tail", tail, "tail");
  const int sBody = d->AddSlot("body", hip, "body");
  const int sNeck = d->AddSlot("neck", neck, "neck");
  const int sHead = d->AddSlot("head", head, "head");
  const int sEye = d->AddSlot("eye", head, "eye");
  const int sLegFront = d->AddSlot("legFront", legFront, "leg");

  struct Palette {
    std::uint32_t main, dark, belly;
  };
  // Fills one skin with a palette. Both skins use the same slots and attachment names, so changing
  // skin swaps the pictures and leaves the bones and animations alone.
  auto dress = [&](engine::Skin& skin, Palette p) {
    skin.Set(sBody, "body", {.sprite = Draw(Shape::Ellipse({130, 90}, Fill(p.main, p.dark)))});
    skin.Set(sNeck, "neck", {.sprite = Draw(Shape::Capsule({70, 34}, Fill(p.main, p.dark))), .x = 0.18f});
    skin.Set(sHead, "head", {.sprite = Draw(Shape::Ellipse({72, 56}, Fill(p.main, p.dark))), .x = 0.12f});
    skin.Set(sTail, "tail", {.sprite = Draw(Shape::Capsule({70, 36}, Fill(p.main, p.dark))), .x = -0.22f});
    skin.Set(sTailTip, "tailTip", {.sprite = Draw(Shape::Capsule({54, 24}, Fill(p.main, p.dark))), .x = -0.2f});
    // One leg picture serves both legs; only the slot differs.
    auto leg = Draw(Shape::Capsule({28, 62}, Fill(p.belly, p.dark)));
    skin.Set(sLegBack, "leg", {.sprite = leg, .y = -0.26f});
    skin.Set(sLegFront, "leg", {.sprite = leg, .y = -0.26f});
  };
  dress(d->defaultSkin(), {0x7BD389, 0x3E8E5A, 0xC8F0B4});
  dress(d->AddSkin("Pink"), {0xFF9EBB, 0xC2577A, 0xFFD6E2});
  // The eye and its blink go into the default skin only. "Pink" holds no entries for that slot, so
  // it relies on the default skin being used as the fallback.
  d->defaultSkin().Set(sEye, "eye", {.sprite = Draw(Shape::Circle(16, Style(Color::FromRGB(0x2E2A3A)))),
                                     .x = 0.2f, .y = 0.08f});
  d->defaultSkin().Set(sEye, "blink", {.sprite = Draw(Shape::Capsule({18, 5}, Style(Color::FromRGB(0x2E2A3A)))),
                                       .x = 0.2f, .y = 0.08f});

  // Room for both animations is made first, so adding "Jump" does not reallocate the list while
  // the reference walk is in scope. Raise the number when adding another.
  d->animations.reserve(2);
  auto& walk = d->AddAnimation("Walk");
  // One cycle takes 0.8 s and the tracks end on the value they began with, so the loop has no
  // jump. The legs swing in opposition, 25 against -25 degrees. The hips rise twice, at 0.2 and
  // 0.6, midway between the footfalls at 0 and 0.4. The blink lasts from 0.7 to 0.78. There is no
  // step event at 0.8, because that moment is also time 0 of the next round and the footfall would
  // count twice.
  walk.Bone(legFront, BoneChannel::Rotate, {{0, 25}, {0.4f, -25}, {0.8f, 25}}, engine::KeyCurveKind::Smooth)
      .Bone(legBack, BoneChannel::Rotate, {{0, -25}, {0.4f, 25}, {0.8f, -25}}, engine::KeyCurveKind::Smooth)
      .Bone(hip, BoneChannel::TranslateY, {{0, 0}, {0.2f, 0.06f}, {0.4f, 0}, {0.6f, 0.06f}, {0.8f, 0}})
      .Bone(tail, BoneChannel::Rotate, {{0, -6}, {0.4f, 8}, {0.8f, -6}}, engine::KeyCurveKind::Smooth)
      .Bone(tailTip, BoneChannel::Rotate, {{0, -10}, {0.4f, 14}, {0.8f, -10}}, engine::KeyCurveKind::Smooth)
      .Bone(head, BoneChannel::Rotate, {{0, 0}, {0.4f, 6}, {0.8f, 0}})
      .Attachments(sEye, {{0, "eye"}, {0.7f, "blink"}, {0.78f, "eye"}})
      .Event(0.0f, "step")
      .Event(0.4f, "step");
  auto& jump = d->AddAnimation("Jump");
  // Every track here starts and ends at 0, so the jump leaves from the rest pose and lands in it;
  // the hips peak at 1.1 halfway, at 0.3 s.
  jump.Bone(hip, BoneChannel::TranslateY, {{0, 0}, {0.3f, 1.1f}, {0.6f, 0}}, engine::KeyCurveKind::Smooth)
      .Bone(legFront, BoneChannel::Rotate, {{0, 0}, {0.3f, -40}, {0.6f, 0}})
      .Bone(legBack, BoneChannel::Rotate, {{0, 0}, {0.3f, 30}, {0.6f, 0}})
      .Bone(neck, BoneChannel::Rotate, {{0, 0}, {0.3f, 15}, {0.6f, 0}});
  // Changing animation blends over 0.15 s, which softens the cut from a walk in mid-stride to the
  // first pose of the jump.
  d->defaultMix = 0.15f;
  return d;
}

// A pendulum with a bob; "Hy_Swing" swings it (speed from "SpeedHy_Swing", a "PlaySound"
// event at each end of the swing), the "Bump" trigger makes the bob pop once.
engine::AnimatorControllerPtr MakePendulumController() {
  engine::AnimationClip swing;
  swing.name = "Hy_Swing";
  swing.loop = true;
  // From -35 to 35 degrees and back in 1.2 s. The last key equals the first, so the loop closes
  // smoothly, and the two events sit on the turning points at 0 and 0.6.
  swing.Curve("", engine::AnimatedProperty::RotationZ, {{0, -35}, {0.6f, 35}, {1.2f, -35}}, engine::CurveMode::Smooth);
  swing.AddEvent(0.0f, "PlaySound").AddEvent(0.6f, "PlaySound");
  engine::AnimationClip bump;
  bump.name = "Bump";
  bump.Curve("Bob", engine::AnimatedProperty::ScaleX, {{0, 1}, {0.15f, 1.4f}, {0.3f, 1}})
      .Curve("Bob", engine::AnimatedProperty::ScaleY, {{0, 1}, {0.15f, 1.4f}, {0.3f, 1}});
  auto c = std::make_shared<engine::AnimatorController>();
  // These names are the link to Build: the button sets "SpeedHy_Swing" and fires "Bump" by string,
  // so a renamed parameter must be renamed there too. The clips are moved into shared constant
  // objects, so swing and bump must not be used after this chain. The way back from "Bump" has no
  // condition and therefore needs no second trigger.
  c->Parameter("SpeedHy_Swing", engine::AnimatorParameterType::Float, 1.0f)
      .Parameter("Bump", engine::AnimatorParameterType::Trigger)
      .State("Hy_Swing", std::make_shared<const engine::AnimationClip>(std::move(swing)), 1.0f, "SpeedHy_Swing")
      .State("Bump", std::make_shared<const engine::AnimationClip>(std::move(bump)))
      .AnyStateTransition("Bump", {{"Bump", engine::ConditionMode::If}})
      .Transition("Bump", "Hy_Swing", {}, 1.0f);
  return c;
}

// With a parent the object is created under it; with null it becomes a root of the scene, where
// the local position is also the world position.
GameObject* AddSprite(GameObject* parent, engine::Scene& s, const char* name, const Shape& shape, glm::vec3 pos) {
  GameObject* g = parent ? engine::Engine::Get().CreateObject(name, parent) : s.CreateObject(name);
  g->AddComponent<engine::SpriteRenderer>()->sprite = Draw(shape);
  g->transform().SetLocalPosition(pos);
  return g;
}

// Makes a dinosaur that is already walking, beginning startTime seconds into the cycle.
engine::SkeletonAnimation* AddDino(engine::Scene& s, const char* name, const engine::SkeletonDataPtr& data,
                                   glm::vec3 pos, float startTime) {
  GameObject* g = s.CreateObject(name);
  g->transform().SetPosition(pos);
  g->transform().SetLocalScale({0.85f, 0.85f, 1.0f});
  auto* dino = g->AddComponent<engine::SkeletonAnimation>();
  dino->skeletonData = data;
  // The data has to be assigned before Initialize, and Initialize has to run before state() is
  // used on the next line.
  dino->Initialize(true);
  dino->state()->SetAnimation(0, "Walk", true)->SetTrackTime(startTime);
  return dino;
}

void Build(engine::Scene& s) {
  engine::Engine& e = engine::Engine::Get();
  CreateShowcaseCamera(s, Color::FromRGB(0xEAF4FF));

  AddSprite(nullptr, s, "Ground", Shape::RoundedRect({640, 40}, 20, Style(Color::FromRGB(0xC9B79C))), {0, -1.05f, 1});

  // Skeletons: the left one re-skins, the right one jumps.
  auto dinoData = MakeDino();
  auto* left = AddDino(s, "DinoLeft", dinoData, {-1.5f, -1.0f, 0}, 0.0f);
  // Starting 0.3 s into the 0.8 s cycle keeps the two dinosaurs out of step with one another.
  auto* right = AddDino(s, "DinoRight", dinoData, {1.5f, -1.0f, 0}, 0.3f);
  // Replaces the scale given by AddDino; the size stays 0.85 and the negative x mirrors the
  // figure.
  right->transform().SetLocalScale({-0.85f, 0.85f, 1.0f});  // facing the other one
  right->sortingOrder = 1;

  // The pendulum, hung from a peg.
  AddSprite(nullptr, s, "Peg", Shape::Circle(30, Style(Color::FromRGB(0x4A4458))), {0, 3.2f, 0.1f});
  // This object stands where the peg is and carries the rod and bob as children, so turning it
  // swings both round the peg. The child's name "Bob" is the path the "Bump" clip looks up.
  GameObject* pendulum = s.CreateObject("Pendulum");
  pendulum->transform().SetPosition({0, 3.2f, 0});
  AddSprite(pendulum, s, "Rod", Shape::RoundedRect({10, 150}, 5, Style(Color::FromRGB(0x6B6478))), {0, -0.75f, 0.05f});
  AddSprite(pendulum, s, "Bob", Shape::Circle(64, Fill(0xFFD166, 0xE09F3E)), {0, -1.5f, 0});
  auto* animator = pendulum->AddComponent<engine::Animator>();
  animator->SetController(MakePendulumController());
  auto* handlers = pendulum->AddComponent<engine::AnimationEventHandlers>();

  // A heart that pulses with the simple animation component's default clip.
  GameObject* heart = AddSprite(nullptr, s, "Heart", Shape::Heart({110, 100}, Style(Color::FromRGB(0xFF6F91))),
                                {2.1f, 2.7f, 0});
  // The beat is uneven on purpose: 0.3 s to swell to 1.25, then 0.6 s to settle, with the opacity
  // dipping to 0.7 at the peak.
  engine::AnimationClip pulse;
  pulse.name = "Pulse";
  pulse.loop = true;
  pulse.Curve("", engine::AnimatedProperty::ScaleX, {{0, 1}, {0.3f, 1.25f}, {0.9f, 1}}, engine::CurveMode::Smooth)
      .Curve("", engine::AnimatedProperty::ScaleY, {{0, 1}, {0.3f, 1.25f}, {0.9f, 1}}, engine::CurveMode::Smooth)
      .Curve("", engine::AnimatedProperty::ColorA, {{0, 1}, {0.3f, 0.7f}, {0.9f, 1}});
  heart->AddComponent<engine::Animation>()->clip = std::make_shared<const engine::AnimationClip>(std::move(pulse));

  // The interface.
  GameObject* canvas = ui::CreateCanvas(e, "Canvas");
  ui::CreateText(*canvas, "Title", "Animation", ui::Place::At({0.5f, 1.0f}, {900, 120}, {0, -90}), 72);
  auto* swings = ui::CreateText(*canvas, "Swings", "Swings: 0", ui::Place::At({0.5f, 0.0f}, {460, 70}, {-250, 560}), 40);
  auto* speed = ui::CreateText(*canvas, "Speed", "Speed: 1.0", ui::Place::At({0.5f, 0.0f}, {460, 70}, {250, 560}), 40);
  auto* steps = ui::CreateText(*canvas, "Steps", "Steps: 0", ui::Place::At({0.5f, 0.0f}, {460, 70}, {-250, 480}), 40);
  auto* skinLabel = ui::CreateText(*canvas, "SkinName", "Skin: default", ui::Place::At({0.5f, 0.0f}, {460, 70}, {250, 480}), 40);

  // The same skeleton as interface images, drawn with the canvas.
  GameObject* badge = &ui::CreateRect(*canvas, "DinoBadge", ui::Place::At({0.5f, 0.0f}, {200, 200}, {0, 640}))->gameObject();
  // Switched off while the component is added and its fields are filled in, so that it first
  // becomes active with its data, skin and animation name in place.
  badge->SetActive(false);
  auto* mini = badge->AddComponent<engine::SkeletonAnimation>();
  mini->skeletonData = dinoData;
  mini->initialSkinName = "Pink";
  mini->AnimationName = "Walk";
  // Scales skeleton units to canvas units: the hips, 0.75 up, come to 45.
  mini->interfaceUnitsPerSkeletonUnit = 60.0f;
  badge->SetActive(true);

  // The handler outlives Build, so the counter is held by a shared pointer the handler owns a copy
  // of.
  auto swingCount = std::make_shared<int>(0);
  handlers->RegisterAnimationFunction("PlaySound", std::function<void()>([swings, swingCount] {
    swings->text = "Swings: " + std::to_string(++*swingCount);
  }));
  auto stepCount = std::make_shared<int>(0);
  // Counts whatever event arrives without looking at its name. That works because "step" is the
  // only event in these animations; another event on "Walk" would be counted as a step.
  left->state()->Event += [steps, stepCount](engine::TrackEntry&, const engine::SkeletonEvent&) {
    steps->text = "Steps: " + std::to_string(++*stepCount);
  };

  auto* faster = ui::CreateButton(*canvas, "FasterButton", "Faster", ui::Place::At({0.5f, 0.0f}, {300, 130}, {-340, 310}));
  auto speedValue = std::make_shared<float>(1.0f);
  faster->onClick.AddListener([animator, speed, speedValue] {
    *speedValue = *speedValue >= 3.0f ? 1.0f : *speedValue + 0.5f;
    // Successive presses give 1.5, 2.0, 2.5, 3.0 and then 1.0 again.
    animator->SetFloat("SpeedHy_Swing", *speedValue);
    animator->SetTrigger("Bump");
    // to_string writes six decimals, such as 1.500000; the first three characters leave 1.5. This
    // holds for values below 10.
    speed->text = "Speed: " + std::to_string(*speedValue).substr(0, 3);
  });
  auto* skin = ui::CreateButton(*canvas, "SkinButton", "Skin", ui::Place::At({0.5f, 0.0f}, {300, 130}, {0, 310}));
  skin->onClick.AddListener([left, skinLabel, steps, stepCount] {
    left->initialSkinName = left->initialSkinName.empty() ? "Pink" : "";
    left->Initialize(true);  // a new skin and a fresh state: listeners go with the old one
    // The fresh state plays nothing and has no listeners, so the walk is started and the step
    // handler attached again. Without the second part the count would stop at the first change of
    // skin; it carries on because stepCount is the same counter.
    left->state()->SetAnimation(0, "Walk", true);
    left->state()->Event += [steps, stepCount](engine::TrackEntry&, const engine::SkeletonEvent&) {
      steps->text = "Steps: " + std::to_string(++*stepCount);
    };
    skinLabel->text = std::string("Skin: ") + (left->initialSkinName.empty() ? "default" : left->initialSkinName);
  });
  auto* jump = ui::CreateButton(*canvas, "JumpButton", "Jump", ui::Place::At({0.5f, 0.0f}, {300, 130}, {340, 310}));
  jump->onClick.AddListener([right] {
    // The jump replaces whatever track 0 is playing, even an earlier jump, and the walk queued
    // behind it on the same track takes over when it ends.
    right->state()->SetAnimation(0, "Jump", false);
    right->state()->AddAnimation(0, "Walk", true, 0.0f);
  });
}

}  // namespace

// Build is handed over as a function, not called here.
void RegisterSampleAnimPage(engine::Engine& engine) { engine.scenes().Register(kSampleAnimSceneName, Build); }

}  // namespace app
