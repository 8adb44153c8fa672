#pragma once
// 2D skeletons as data: bones (a tree, parents before children) with a setup pose, slots that
// hold one drawn part each (a sprite or a mesh, the slot's attachment), skins that say which part
// an attachment name means, and named animations of keyed bone transforms, attachment switches,
// slot colours and events. Built in C++ (the art is drawn in code).
//
// Bone keys are relative to the setup pose: a rotation key adds degrees, a translation key adds
// an offset, a scale key multiplies.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {

struct BoneData {
  std::string name;
  int parent = -1;  // index of a bone made before this one, -1 for a root
  float x = 0.0f, y = 0.0f;  // in the parent's space, world units
  float rotation = 0.0f;     // degrees, counter-clockwise
  float scaleX = 1.0f, scaleY = 1.0f;
};

// A drawn part: a sprite, or a mesh drawn with a material, placed in its bone's space.
struct Attachment {
  std::string name;
  SpritePtr sprite;
  MeshPtr mesh;
  MaterialPtr material;  // for meshes; null: a plain material of `color`
  float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
  Color color = Color::White();
};
using AttachmentPtr = std::shared_ptr<const Attachment>;

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty: nothing
  Color color = Color::White();
};

// Which part each (slot, attachment name) pair is. The skeleton's default skin is consulted
// when the current skin has no entry.
class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  Skin& Set(int slot, std::string attachmentName, Attachment attachment);
  const Attachment* Find(int slot, std::string_view attachmentName) const;
  struct Entry {
    int slot;
    std::string name;
    AttachmentPtr attachment;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::string name_;
  std::vector<Entry> entries_;
};

enum class KeyCurveKind { Linear, Stepped, Smooth };
enum class BoneChannel { Rotate, TranslateX, TranslateY, ScaleX, ScaleY };

struct BoneKey {
  float time = 0.0f;
  float value = 0.0f;
};

struct BoneTimeline {
  int bone = 0;
  BoneChannel channel = BoneChannel::Rotate;
  std::vector<BoneKey> keys;  // in time order
  KeyCurveKind curve = KeyCurveKind::Linear;
  float Evaluate(float time) const;
};

struct AttachmentKey {
  float time = 0.0f;
  std::string name;  // empty: hide the slot's part
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
  // The key in force at `time` (null before the first).
  const AttachmentKey* At(float time) const;
};

struct ColorKey {
  float time = 0.0f;
  Color color;
};

struct ColorTimeline {
  int slot = 0;
  std::vector<ColorKey> keys;
  Color Evaluate(float time) const;
};

// An event keyed in an animation, with its values.
struct SkeletonEvent {
  float time = 0.0f;
  std::string name;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

struct SkeletalAnimation {
  std::string name;
  float duration = 0.0f;  // seconds; the builders stretch it to the last key
  std::vector<BoneTimeline> bones;
  std::vector<AttachmentTimeline> attachments;
  std::vector<ColorTimeline> colors;
  std::vector<SkeletonEvent> events;  // in time order

  // ---- builders (each returns *this)
  SkeletalAnimation& Bone(int bone, BoneChannel channel, std::vector<BoneKey> keys,
                          KeyCurveKind curve = KeyCurveKind::Linear);
  SkeletalAnimation& Attachments(int slot, std::vector<AttachmentKey> keys);
  SkeletalAnimation& Colors(int slot, std::vector<ColorKey> keys);
  SkeletalAnimation& Event(float time, std::string name, int intValue = 0, float floatValue = 0.0f,
                           std::string stringValue = {});
};

class SkeletonData {
 public:
  SkeletonData();
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;     // also the draw order, back to front
  std::vector<Skin> skins;         // skins[0] is "default"
  std::vector<SkeletalAnimation> animations;
  float defaultMix = 0.0f;         // seconds of blending between any two animations

  // ---- builders; each returns the new index (parent and bone must exist already)
  int AddBone(std::string name, int parent, float x = 0.0f, float y = 0.0f, float rotation = 0.0f,
              float scaleX = 1.0f, float scaleY = 1.0f);
  int AddSlot(std::string name, int bone, std::string attachment = {}, Color color = Color::White());
  Skin& defaultSkin() { return skins.front(); }
  Skin& AddSkin(std::string name);
  SkeletalAnimation& AddAnimation(std::string name);
  // Blend time from one animation to another (overrides defaultMix).
  void SetMix(std::string_view from, std::string_view to, float seconds);

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const SkeletalAnimation* FindAnimation(std::string_view name) const;
  float GetMix(const SkeletalAnimation* from, const SkeletalAnimation* to) const;

 private:
  struct Mix {
    std::string from, to;
    float seconds;
  };
  std::vector<Mix> mixes_;
};
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace engine
