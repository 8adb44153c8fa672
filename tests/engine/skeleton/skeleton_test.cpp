/*
 * Checks the skeleton runtime without an engine: bone transforms, skins, and the animation state
 * with its tracks, queue, mixes and callbacks. Rig holds one shared set of data, and the fixture
 * gives each test a fresh Skeleton and AnimationState made from it. Time moves only through
 * Update; Pose then writes the sampled animation into the bones and works out their world
 * transforms. Tests of timing and callbacks need only Update, while those that read bones or slots
 * after an animation call Pose first. Expected values follow from linear keys and a setup pose
 * with the arm at x = 1.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton.h"

namespace {

using engine::AnimationState;
using engine::BoneChannel;
using engine::Skeleton;
using engine::SkeletonData;
using engine::SpritePtr;
using engine::TrackEntry;

// Each call makes a separate sprite, so comparing pointers tells exactly which attachment was
// chosen.
SpritePtr NewSprite() { return engine::Sprite::Create(engine::Texture::Create(2, 2)); }

// A body with an arm one unit to its right; skins that change the arm; a few animations.
struct Rig {
  // The indices returned by AddBone and AddSlot are kept for the tests. The sprites are declared
  // below but already exist when this body runs.
  Rig() {
    auto d = std::make_shared<SkeletonData>();
    d->name = "rig";
    root = d->AddBone("root", -1);
    arm = d->AddBone("arm", root, 1.0f, 0.0f);
    body = d->AddSlot("body", root, "body");
    armSlot = d->AddSlot("arm", arm, "arm");
    d->defaultSkin().Set(body, "body", {.sprite = bodySprite});
    d->defaultSkin().Set(armSlot, "arm", {.sprite = plainArm});
    // Only the default skin has arm_open, so finding it under another skin shows the fallback at
    // work.
    d->defaultSkin().Set(armSlot, "arm_open", {.sprite = openArm});
    d->AddSkin("Skin").Set(armSlot, "arm", {.sprite = skinArm});
    d->AddSkin("Skin_2").Set(armSlot, "arm", {.sprite = skin2Arm});
    d->AddAnimation("Idle").Bone(arm, BoneChannel::Rotate, {{0.0f, 0.0f}, {1.0f, 90.0f}});
    d->AddAnimation("Run").Bone(arm, BoneChannel::TranslateX, {{0.0f, 0.0f}, {0.5f, 2.0f}});
    // Left and Right hold constant values, so a blended result depends on the mix alone and not on
    // the time within each animation. Translations add to the setup x of 1: Left puts the arm at
    // -1 and Right at 3.
    d->AddAnimation("Left").Bone(arm, BoneChannel::TranslateX, {{0.0f, -2.0f}, {1.0f, -2.0f}})
        .Bone(arm, BoneChannel::Rotate, {{0.0f, 0.0f}, {1.0f, 0.0f}});
    d->AddAnimation("Right").Bone(arm, BoneChannel::TranslateX, {{0.0f, 2.0f}, {1.0f, 2.0f}})
        .Bone(arm, BoneChannel::Rotate, {{0.0f, 60.0f}, {1.0f, 60.0f}});
    // Xe lasts one second. Its attachment key and its event both lie at 0.5 s, half way through,
    // so one animation serves the tests of scaling, attachments and callback order.
    d->AddAnimation("Xe")
        .Bone(arm, BoneChannel::ScaleX, {{0.0f, 1.0f}, {1.0f, 3.0f}})
        .Attachments(armSlot, {{0.5f, "arm_open"}})
        .Event(0.5f, "cut", 4, 0.5f, "strip");
    // Only the change from Left to Right gets this mix time. The other animation changes in these
    // tests cut over at once unless they ask for a mix.
    d->SetMix("Left", "Right", 0.5f);
    data = d;
  }
  SpritePtr bodySprite = NewSprite(), plainArm = NewSprite(), openArm = NewSprite(), skinArm = NewSprite(),
            skin2Arm = NewSprite();
  int root, arm, body, armSlot;
  engine::SkeletonDataPtr data;
};

// The rig is declared before the skeleton and the state because both are constructed from its
// data.
class SkeletonTest : public ::testing::Test {
 protected:
  // Apply must come first: it writes the local bone values that UpdateWorldTransform turns into
  // world ones. Without the second step the world values would still show the previous pose.
  void Pose() {
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
  }
  const engine::Bone& Arm() const { return skeleton.bones()[static_cast<std::size_t>(rig.arm)]; }
  Rig rig;
  Skeleton skeleton{rig.data};
  AnimationState state{rig.data};
};

TEST_F(SkeletonTest, WorldTransformsFollowTheBoneTree) {
  // The arm sits at (1, 0) in the root's space. Turning the root by 90 degrees makes that (0, 1),
  // and moving it by 5 along x gives (5, 1).
  skeleton.bones()[0].rotation = 90.0f;
  skeleton.bones()[0].x = 5.0f;
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(Arm().worldX, 5.0f, 1e-5f);
  EXPECT_NEAR(Arm().worldY, 1.0f, 1e-5f) << "the arm turns with its parent";
  EXPECT_NEAR(Arm().worldRotation(), 90.0f, 1e-4f);
  // The flip mirrors the whole skeleton about its origin, so x = 5 becomes -5, the root's own
  // offset included.
  skeleton.scaleX = -1.0f;
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(Arm().worldX, -5.0f, 1e-5f) << "a flipped skeleton mirrors";
}

// The track time keeps counting past the end, while the animation time is held or wrapped. Xe
// without a loop is held at its length, 3.0 giving 1.0; looping Idle wraps, 2.25 giving 0.25.
TEST_F(SkeletonTest, TrackTimeSetAndReadBack) {
  struct Case {
    const char* animation;
    bool loop;
    float set;
    float animationTime;  // what the pose is sampled at
  };
  const Case cases[] = {
      {"Xe", false, 0.25f, 0.25f}, {"Xe", false, 3.0f, 1.0f}, {"Idle", true, 2.25f, 0.25f}, {"Idle", true, 0.0f, 0.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.animation) + " " + std::to_string(k.set));
    AnimationState s(rig.data);
    TrackEntry* e = s.SetAnimation(0, k.animation, k.loop);
    ASSERT_NE(e, nullptr);
    e->SetTrackTime(k.set);
    EXPECT_FLOAT_EQ(s.GetCurrent(0)->TrackTime(), k.set);
    EXPECT_FLOAT_EQ(s.GetCurrent(0)->AnimationTime(), k.animationTime);
    // The update goes on from the time that was set, past the end as well: 3.0 becomes 3.125.
    s.Update(0.125f);
    EXPECT_FLOAT_EQ(s.GetCurrent(0)->TrackTime(), k.set + 0.125f);
  }
  // The pose follows the time set.
  state.SetAnimation(0, "Idle", true)->SetTrackTime(0.5f);
  // Idle turns from 0 to 90 degrees in one second, so half a second gives 45.
  Pose();
  EXPECT_NEAR(Arm().rotation, 45.0f, 1e-4f);
}

TEST_F(SkeletonTest, TimeScalesMultiply) {
  TrackEntry* e = state.SetAnimation(0, "Idle", true);
  e->timeScale = 2.0f;
  state.timeScale = 0.5f;
  // A step of 0.25 s times 2.0 for the entry and 0.5 for the state moves the track by 0.25 s.
  state.Update(0.25f);
  EXPECT_FLOAT_EQ(e->TrackTime(), 0.25f);
  state.timeScale = 0.0f;
  state.Update(0.25f);
  EXPECT_FLOAT_EQ(e->TrackTime(), 0.25f) << "time scale 0 freezes the pose";
}

TEST_F(SkeletonTest, AQueuedAnimationStartsWhenTheLoopEnds) {
  struct Case {
    float playedBeforeQueue;
    float startsAt;  // track time of the looping entry
  };
  for (const Case& k : {Case{0.25f, 1.0f}, Case{1.5f, 2.0f}, Case{0.0f, 1.0f}}) {
    SCOPED_TRACE(k.playedBeforeQueue);
    AnimationState s(rig.data);
    std::vector<std::string> log;
    s.Start += [&](TrackEntry& e) { log.push_back("start " + std::string(e.animationName())); };
    s.Complete += [&](TrackEntry& e) { log.push_back("complete " + std::string(e.animationName())); };
    s.End += [&](TrackEntry& e) { log.push_back("end " + std::string(e.animationName())); };
    TrackEntry* idle = s.SetAnimation(0, "Idle", true);
    if (k.playedBeforeQueue > 0.0f) s.Update(k.playedBeforeQueue);
    TrackEntry* run = s.AddAnimation(0, "Run", false, 0.0f);
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->delay, k.startsAt);
    // Steps on while one more step would still fall short of the start time, checking each time
    // that Idle is current. The small margin keeps rounding from adding a step too many. From 0.25
    // it stops at 0.875, and the update after the loop reaches 1.0.
    while (idle->TrackTime() + 0.125f < k.startsAt - 1e-6f) {
      s.Update(0.125f);
      ASSERT_EQ(s.GetCurrent(0), idle);
    }
    s.Update(0.125f);
    EXPECT_EQ(s.GetCurrent(0), run) << "the queued entry takes over on the frame the loop ends";
    EXPECT_FLOAT_EQ(run->TrackTime(), 0.0f);
    // Idle's own start comes first, and the case that played 1.5 s also logs an earlier complete.
    // The order is therefore read from the end of the log.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[log.size() - 3], "complete Idle");
    EXPECT_EQ(log[log.size() - 2], "end Idle");
    EXPECT_EQ(log[log.size() - 1], "start Run");
  }
}

TEST_F(SkeletonTest, AMixBlendsBoneTransforms) {
  int leftEnded = 0;
  TrackEntry* left = state.SetAnimation(0, "Left", true);
  left->End += [&](TrackEntry&) { ++leftEnded; };
  // This step comes before Right is set, so Left has been played and posed by itself when the mix
  // starts.
  state.Update(0.125f);
  Pose();
  EXPECT_NEAR(Arm().x, -1.0f, 1e-5f);
  TrackEntry* right = state.SetAnimation(0, "Right", true);
  EXPECT_FLOAT_EQ(right->mixDuration, 0.5f);
  // The old entry hangs on the new one through mixingFrom for as long as it blends out.
  EXPECT_EQ(right->mixingFrom, left);
  // Half of the 0.5 s mix has passed, so x is -1 + (3 - -1) * 0.5 = 1 and the rotation is 30
  // degrees.
  state.Update(0.25f);
  Pose();
  EXPECT_NEAR(Arm().x, 1.0f, 1e-5f) << "half way between -1 and 3";
  EXPECT_NEAR(Arm().rotation, 30.0f, 1e-4f) << "half way between 0 and 60 degrees";
  EXPECT_EQ(leftEnded, 0) << "the old entry lives while it blends out";
  state.Update(0.25f);
  Pose();
  EXPECT_NEAR(Arm().x, 3.0f, 1e-5f);
  EXPECT_NEAR(Arm().rotation, 60.0f, 1e-4f);
  // End is raised once, when the mix is over, and the link to the old entry is dropped with it.
  EXPECT_EQ(leftEnded, 1);
  EXPECT_EQ(right->mixingFrom, nullptr);
}

TEST_F(SkeletonTest, AnEmptyAnimationBlendsBackToTheSetupPose) {
  state.SetAnimation(0, "Right", true);
  state.Update(0.125f);
  state.SetEmptyAnimation(0, 0.5f);
  // Right holds the arm at 3 and the setup pose has it at 1, so half way through the 0.5 s blend
  // it is at 2.
  state.Update(0.25f);
  Pose();
  EXPECT_NEAR(Arm().x, 2.0f, 1e-5f);
  state.Update(0.25f);
  // An update of zero length gives the state another pass to clear the finished track without
  // moving time.
  state.Update(0.0f);
  Pose();
  EXPECT_NEAR(Arm().x, 1.0f, 1e-5f);
  EXPECT_EQ(state.GetCurrent(0), nullptr) << "the track is cleared once blended out";
}

TEST_F(SkeletonTest, ASkinSwapChangesAttachments) {
  // An empty slot has a null attachment, so the arm is read with a check; some of the steps below
  // clear it.
  auto armSprite = [&] {
    const engine::Attachment* a = skeleton.slots()[static_cast<std::size_t>(rig.armSlot)].attachment;
    return a ? a->sprite : nullptr;
  };
  auto bodySprite = [&] { return skeleton.slots()[static_cast<std::size_t>(rig.body)].attachment->sprite; };
  EXPECT_EQ(armSprite(), rig.plainArm);
  struct Case {
    const char* skin;
    bool ok;
    // A pointer to member lets the table name a sprite although the rig is a new object in each
    // test.
    SpritePtr Rig::*arm;
  };
  // The order of the rows matters. The unknown Skin_15 follows Skin and must leave Skin's arm in
  // place, and the empty name at the end goes back to the default skin.
  const Case cases[] = {{"Skin_2", true, &Rig::skin2Arm}, {"Skin", true, &Rig::skinArm},
                        {"Skin_15", false, &Rig::skinArm}, {"", true, &Rig::plainArm}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.skin);
    EXPECT_EQ(skeleton.SetSkin(k.skin), k.ok);
    EXPECT_EQ(armSprite(), rig.*(k.arm));
    EXPECT_EQ(bodySprite(), rig.bodySprite) << "what the skin lacks comes from the default skin";
  }
  // An attachment the skin does not change keeps coming from the default skin.
  skeleton.SetSkin("Skin");
  EXPECT_TRUE(skeleton.SetAttachment("arm", "arm_open"));
  EXPECT_EQ(armSprite(), rig.openArm);
  // An unknown name is refused, while the empty name is a valid request that clears the slot and
  // returns true.
  EXPECT_FALSE(skeleton.SetAttachment("arm", "nothing"));
  EXPECT_TRUE(skeleton.SetAttachment("arm", ""));
  EXPECT_EQ(armSprite(), nullptr);
}

TEST_F(SkeletonTest, AttachmentKeysSwitchTheSlotsPart) {
  state.SetAnimation(0, "Xe", false);
  // At 0.25 s the first attachment key is still ahead, so the slot keeps its setup part; the scale
  // is 1 + 2 * 0.25 = 1.5.
  state.Update(0.25f);
  Pose();
  EXPECT_EQ(skeleton.slots()[1].attachment->sprite, rig.plainArm);
  EXPECT_NEAR(Arm().scaleX, 1.5f, 1e-5f);
  // The time is now 0.625 s, past the key at 0.5 s.
  state.Update(0.375f);
  Pose();
  EXPECT_EQ(skeleton.slots()[1].attachment->sprite, rig.openArm);
}

TEST_F(SkeletonTest, CompleteAndEventCallbacksFireOnceEachInOrder) {
  struct Case {
    float dt;
    int frames;
  };
  // The steps are chosen for their edges: 1/60 s is not exact, 0.25 and 0.5 s land on the event
  // and on the end, and 3 s jumps over both in one update. The first three run for 2 s, twice the
  // animation's length, so a callback raised again after the end would show in the log.
  for (const Case& k : {Case{1.0f / 60.0f, 120}, Case{0.25f, 8}, Case{0.5f, 4}, Case{3.0f, 1}}) {
    SCOPED_TRACE(k.dt);
    AnimationState s(rig.data);
    std::vector<std::string> log;
    TrackEntry* e = s.SetAnimation(0, "Xe", false);
    e->Event += [&](TrackEntry&, const engine::SkeletonEvent& ev) {
      log.push_back("event " + ev.name + " " + std::to_string(ev.intValue) + " " + ev.stringValue);
    };
    e->Complete += [&](TrackEntry&) { log.push_back("complete"); };
    s.Event += [&](TrackEntry&, const engine::SkeletonEvent&) { log.push_back("state event"); };
    s.Complete += [&](TrackEntry&) { log.push_back("state complete"); };
    for (int i = 0; i < k.frames; ++i) s.Update(k.dt);
    // For each moment the entry's handlers run before those of the state, and the event at 0.5 s
    // comes before the complete at 1 s even when one update covers both.
    const std::vector<std::string> expected = {"event cut 4 strip", "state event", "complete", "state complete"};
    EXPECT_EQ(log, expected);
  }
  // Looping: once per loop, the event before the loop's end.
  AnimationState s(rig.data);
  std::string order;
  TrackEntry* e = s.SetAnimation(0, "Xe", true);
  e->Event += [&](TrackEntry&, const engine::SkeletonEvent&) { order += "e"; };
  e->Complete += [&](TrackEntry&) { order += "c"; };
  // Twelve steps of 0.25 s are three full loops, each giving one event and one complete.
  for (int i = 0; i < 12; ++i) s.Update(0.25f);
  EXPECT_EQ(order, "ececec");
}

TEST_F(SkeletonTest, ACallbackMaySetTheNextAnimation) {
  TrackEntry* e = state.SetAnimation(0, "Xe", false);
  // The handler replaces its own entry while the update that raised Complete is still running.
  // From then on the current entry is read again through GetCurrent instead of through e.
  e->Complete += [&](TrackEntry&) { state.SetAnimation(0, "Idle", true); };
  state.Update(1.0f);
  ASSERT_NE(state.GetCurrent(0), nullptr);
  EXPECT_EQ(state.GetCurrent(0)->animationName(), "Idle");
  // The new entry began at 0 when the first update landed exactly on Xe's end, so this step alone
  // gives 0.5 s.
  state.Update(0.5f);
  EXPECT_FLOAT_EQ(state.GetCurrent(0)->TrackTime(), 0.5f);
}

TEST_F(SkeletonTest, UnknownAnimationsAreRefused) {
  // The capture is in place before the calls, so the message about the unknown animation can be
  // checked.
  engine::LogCapture log;
  EXPECT_EQ(state.SetAnimation(0, "Fly", true), nullptr);
  EXPECT_EQ(state.AddAnimation(0, "Fly", true, 0.0f), nullptr);
  // A negative track is refused even though the animation exists; none of the three calls may
  // leave an entry on track 0.
  EXPECT_EQ(state.SetAnimation(-1, "Idle", true), nullptr);
  EXPECT_TRUE(log.Contains("no animation \"Fly\""));
  EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(SkeletonTest, HigherTracksOverrideWhatTheyKey) {
  state.SetAnimation(0, "Idle", true)->SetTrackTime(0.5f);  // rotates the arm 45
  // Run moves the arm by 2 in 0.5 s, so 0.25 s adds 1 to the setup x of 1. It has no rotation key,
  // so the 45 degrees from track 0 remain.
  state.SetAnimation(1, "Run", true)->SetTrackTime(0.25f);  // moves it 1 along x
  Pose();
  EXPECT_NEAR(Arm().rotation, 45.0f, 1e-4f);
  EXPECT_NEAR(Arm().x, 2.0f, 1e-5f);
  // With track 1 gone nothing keys x, and the next Pose must bring it back to the setup value
  // instead of leaving the last one.
  state.ClearTrack(1);
  Pose();
  EXPECT_NEAR(Arm().x, 1.0f, 1e-5f);
}

}  // namespace
