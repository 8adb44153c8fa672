/*
 * Runs the skeleton component inside a real engine and checks the game objects it keeps for the
 * slots of a skeleton. The fixture builds one small set of bones, skins and animations; Make puts
 * it on a new object and Frames ticks the engine in fixed steps. The tests then look up parts with
 * PartObject and compare their transforms, sprites and enabled renderers with values worked out by
 * hand. They cover parts in the world and on a canvas, skins, time scales, and a restart from
 * inside an animation callback.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::BoneChannel;
using engine::GameObject;
using engine::SkeletonAnimation;
using engine::SkeletonData;

// An eighth of a second is exact in binary, so adding frames gives exact times: 8 frames are
// exactly one run of the one-second Idle.
constexpr float kDt = 0.125f;

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  // The sprites used here are members declared further down, but their initialisers run before
  // this body does.
  SkeletonAnimationTest() {
    auto d = std::make_shared<SkeletonData>();
    int root = d->AddBone("root", -1);
    int arm = d->AddBone("arm", root, 1.0f, 0.0f);
    d->AddSlot("body", root, "body");
    d->AddSlot("arm", arm, "arm");
    // The hat slot starts with no attachment, so it stays empty until the Hat animation or
    // SetAttachment fills it.
    d->AddSlot("hat", root, "");
    d->defaultSkin().Set(0, "body", {.sprite = body});
    d->defaultSkin().Set(1, "arm", {.sprite = arm1, .x = 0.5f});
    d->defaultSkin().Set(2, "hat", {.mesh = engine::Mesh::Quad()});
    // Skin_1 changes only the arm; the body has to come from the default skin.
    d->AddSkin("Skin_1").Set(1, "arm", {.sprite = arm2, .x = 0.5f});
    d->AddAnimation("Idle").Bone(arm, BoneChannel::Rotate, {{0.0f, 0.0f}, {1.0f, 90.0f}});
    d->AddAnimation("Hat").Attachments(2, {{0.0f, "hat"}, {0.5f, ""}});
    data = d;
  }
  // The object is inactive while the component is added and filled in, so activation finds both
  // the data and the animation name. Adding it to an active object would let it start before they
  // are set.
  SkeletonAnimation* Make(const char* name = "Dino") {
    GameObject* g = e.CreateObject(name);
    g->SetActive(false);
    auto* s = g->AddComponent<SkeletonAnimation>();
    s->skeletonData = data;
    s->AnimationName = "Idle";
    g->SetActive(true);
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Tick(kDt);
  }
  engine::SpritePtr body = engine::Sprite::Create(engine::Texture::Create(2, 2));
  engine::SpritePtr arm1 = engine::Sprite::Create(engine::Texture::Create(2, 2));
  engine::SpritePtr arm2 = engine::Sprite::Create(engine::Texture::Create(2, 2));
  engine::SkeletonDataPtr data;
  // The engine is declared last and so destroyed first, while the data and sprites its components
  // refer to are still held by the fixture.
  engine::Engine e;
};

TEST_F(SkeletonAnimationTest, PartsFollowTheirBones) {
  SkeletonAnimation* s = Make();
  ASSERT_TRUE(s->valid());
  GameObject* arm = s->PartObject("arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->transform().parent(), &s->transform());
  EXPECT_EQ(arm->GetComponent<engine::SpriteRenderer>()->sprite, arm1);
  // No frame has run yet: the part is already at 1.0 for the bone plus 0.5 for the attachment
  // offset.
  EXPECT_NEAR(arm->transform().localPosition().x, 1.5f, 1e-5f);
  Frames(4);  // half a second: the arm has turned 45 degrees about its bone
  const glm::vec3 p = arm->transform().localPosition();
  // Only the 0.5 offset turns with the bone, not the bone's own position, so the part sits near
  // (1.354, 0.354).
  EXPECT_NEAR(p.x, 1.0f + 0.5f * std::cos(glm::radians(45.0f)), 1e-4f);
  EXPECT_NEAR(p.y, 0.5f * std::sin(glm::radians(45.0f)), 1e-4f);
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_LT(p.z, s->PartObject("body")->transform().localPosition().z) << "later slots sit nearer the camera";
}

TEST_F(SkeletonAnimationTest, OnAnInterfaceObjectThePartsAreImagesInCanvasUnits) {
  GameObject* canvas = engine::ui::CreateCanvas(e, "Canvas");
  GameObject* bag = &engine::ui::CreateRect(*canvas, "Bag", engine::ui::Place::Center({300, 300}))->gameObject();
  // As in Make, the object is switched off until the component has its data and animation name.
  bag->SetActive(false);
  auto* s = bag->AddComponent<SkeletonAnimation>();
  s->skeletonData = data;
  s->AnimationName = "Idle";
  bag->SetActive(true);
  Frames(1);
  GameObject* arm = s->PartObject("arm");
  ASSERT_NE(arm, nullptr);
  auto* image = arm->GetComponent<engine::ui::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(arm->GetComponent<engine::SpriteRenderer>(), nullptr);
  EXPECT_EQ(image->sprite, arm1);
  EXPECT_FALSE(image->raycastTarget) << "parts do not catch taps meant for the bag";
  EXPECT_EQ(arm->GetComponent<engine::ui::RectTransform>()->sizeDelta(), image->nativeSize());
  // One frame turns the arm by 90 * 0.125 = 11.25 degrees. The factor of 100 below is the number
  // of canvas units for one skeleton unit.
  const float a = glm::radians(90.0f * kDt);
  EXPECT_NEAR(arm->transform().localPosition().x, 100.0f * (1.0f + 0.5f * std::cos(a)), 1e-2f);
  EXPECT_NEAR(arm->transform().localPosition().y, 100.0f * 0.5f * std::sin(a), 1e-2f);
  EXPECT_LT(s->PartObject("body")->transform().GetSiblingIndex(), arm->transform().GetSiblingIndex())
      << "slots draw in order";
  ASSERT_TRUE(s->skeleton()->SetAttachment("hat", "hat"));  // a mesh part
  // SetAttachment changes only the skeleton. Refresh carries it to the part objects without a
  // tick, so no time passes.
  s->Refresh();
  EXPECT_FALSE(s->PartObject("hat")->GetComponent<engine::ui::Image>()->enabled()) << "no meshes in the interface";
  EXPECT_EQ(s->PartObject("hat")->GetComponent<engine::MeshRenderer>(), nullptr);
}

TEST_F(SkeletonAnimationTest, SortingOrderReachesEveryPart) {
  SkeletonAnimation* s = Make();
  // The order is set after the parts were made, so the frame below has to hand it on to them.
  s->sortingOrder = 7;
  Frames(1);
  EXPECT_EQ(s->PartObject("body")->GetComponent<engine::SpriteRenderer>()->sortingOrder, 7);
  EXPECT_EQ(s->PartObject("arm")->GetComponent<engine::SpriteRenderer>()->sortingOrder, 7);
}

TEST_F(SkeletonAnimationTest, SlotsWithoutAPartDrawNothingAndMeshPartsUseAMeshRenderer) {
  SkeletonAnimation* s = Make();
  // Hat plays on track 1 beside Idle on track 0. After one frame (0.125 s) the key at 0 shows the
  // hat; after five (0.625 s) the empty key at 0.5 s has cleared it.
  s->state()->SetAnimation(1, "Hat", false);
  Frames(1);
  GameObject* hat = s->PartObject("hat");
  ASSERT_NE(hat->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_TRUE(hat->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(hat->GetComponent<engine::SpriteRenderer>()->enabled());
  Frames(4);
  EXPECT_FALSE(hat->GetComponent<engine::MeshRenderer>()->enabled()) << "the key at 0.5 s hides the hat";
}

TEST_F(SkeletonAnimationTest, InitialSkinAndReinitialising) {
  SkeletonAnimation* s = Make();
  Frames(3);
  s->initialSkinName = "Skin_1";
  // The first frames bring the track to 0.375 s, so the zero below can only come from the restart.
  // The part is looked up again instead of keeping a pointer from before Initialize.
  s->Initialize(true);
  EXPECT_EQ(s->PartObject("arm")->GetComponent<engine::SpriteRenderer>()->sprite, arm2);
  EXPECT_FLOAT_EQ(s->state()->GetCurrent(0)->TrackTime(), 0.0f) << "the animation starts over";
  EXPECT_EQ(s->PartObject("body")->GetComponent<engine::SpriteRenderer>()->sprite, body);
}

TEST_F(SkeletonAnimationTest, TimeScaleZeroFreezesUnlessUnscaled) {
  SkeletonAnimation* scaled = Make("Scaled");
  SkeletonAnimation* unscaled = Make("Unscaled");
  unscaled->unscaledTime = true;
  // Both tracks reach 0.25 s here. The next two frames, at global scale 0, move only the unscaled
  // one, to 0.5 s.
  Frames(2);
  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(scaled->state()->GetCurrent(0)->TrackTime(), 0.25f);
  EXPECT_FLOAT_EQ(unscaled->state()->GetCurrent(0)->TrackTime(), 0.5f);
  // The global scale outlives this test's objects, so it is put back. That also leaves the
  // component's own timeScale as the only thing holding the pose below.
  engine::Time::SetTimeScale(1.0f);
  scaled->timeScale = 0.0f;  // the component's own scale freezes it too (a torn bag holds its pose)
  Frames(2);
  EXPECT_FLOAT_EQ(scaled->state()->GetCurrent(0)->TrackTime(), 0.25f);
}

TEST_F(SkeletonAnimationTest, ACallbackMayReinitialiseTheSkeleton) {
  SkeletonAnimation* s = Make();
  // The handler restarts the skeleton while the Complete event of its own entry is still being
  // raised. It hangs on that one entry, not on the state, so the entry made by the restart does
  // not call it.
  s->state()->GetCurrent(0)->Complete += [s](engine::TrackEntry&) {
    s->initialSkinName = "Skin_1";
    s->Initialize(true);
  };
  Frames(9);
  EXPECT_EQ(s->PartObject("arm")->GetComponent<engine::SpriteRenderer>()->sprite, arm2);
  // Frame 8 reaches 1.0 s, fires Complete and restarts at 0; frame 9 then adds one step of 0.125
  // s.
  EXPECT_FLOAT_EQ(s->state()->GetCurrent(0)->TrackTime(), 0.125f);
}

}  // namespace
