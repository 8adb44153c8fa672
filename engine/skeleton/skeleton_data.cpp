/*
 * Builds skeleton data and answers questions about it: which attachment a skin holds, what a
 * timeline is worth at a given time, how long two animations blend. The animation builders sort
 * their keys and stretch the duration, and the timeline queries depend on that order for their
 * binary search. Bones, slots and animations are referred to by index or name, and name lookups
 * are linear scans that return the first match.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

template <typename K>
void SortByTime(std::vector<K>& keys) {
  // The sort is stable, so keys sharing a time keep the order they were given in, and KeyBefore
  // then picks the last of them.
  std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

template <typename K>
float LastTime(const std::vector<K>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

// Index of the last key at or before t (keys not empty, t past the first key).
template <typename K>
std::size_t KeyBefore(const std::vector<K>& keys, float t) {
  // upper_bound finds the first key later than t, and the one before it is the answer: with keys
  // at 0, 0.5 and 1, t = 0.5 gives 2 - 1 = 1. A t equal to the first time works too; an earlier t
  // or an empty list would wrap below zero.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const K& k) { return x < k.time; });
  return static_cast<std::size_t>(hi - keys.begin()) - 1;
}

}  // namespace

Skin& Skin::Set(int slot, std::string attachmentName, Attachment attachment) {
  // The attachment is named after its key, whatever name it came with. This is a copy because
  // attachmentName is still needed for the search and the new entry.
  attachment.name = attachmentName;
  auto shared = std::make_shared<const Attachment>(std::move(attachment));
  for (Entry& e : entries_) {
    if (e.slot == slot && e.name == attachmentName) {
      // Setting the same slot and name again replaces the attachment. A raw pointer obtained from
      // Find does not keep the previous one alive.
      e.attachment = std::move(shared);
      return *this;
    }
  }
  entries_.push_back({slot, std::move(attachmentName), std::move(shared)});
  return *this;
}

// Looks in this skin alone and returns null on a miss; falling back to the default skin is up to
// the caller.
const Attachment* Skin::Find(int slot, std::string_view attachmentName) const {
  for (const Entry& e : entries_) {
    if (e.slot == slot && e.name == attachmentName) return e.attachment.get();
  }
  return nullptr;
}

float BoneTimeline::Evaluate(float t) const {
  // Without keys the channel gives the value that leaves the setup pose unchanged: 1 for scales,
  // which multiply, and 0 for the channels that add.
  if (keys.empty()) return channel == BoneChannel::ScaleX || channel == BoneChannel::ScaleY ? 1.0f : 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two clamps above leave t strictly between the first and last key, so keys[i + 1] exists.
  const std::size_t i = KeyBefore(keys, t);
  const BoneKey& a = keys[i];
  const BoneKey& b = keys[i + 1];
  const float span = b.time - a.time;
  if (curve == KeyCurveKind::Stepped || span <= 0.0f) return a.value;
  float u = (t - a.time) / span;
  // Smoothstep eases in and out, with the ends unchanged: u = 0.25 becomes 0.0625 * 2.5 = 0.15625,
  // and 0.5 stays 0.5.
  if (curve == KeyCurveKind::Smooth) u = u * u * (3.0f - 2.0f * u);
  return a.value + (b.value - a.value) * u;
}

// The key holds until the next one, and the last holds for good. Before the first key the result
// is null, which differs from a key with an empty name: that one hides the part.
const AttachmentKey* AttachmentTimeline::At(float t) const {
  if (keys.empty() || t < keys.front().time) return nullptr;
  return &keys[KeyBefore(keys, t)];
}

// Clamps to the end keys like the bone timeline, but blends linearly in between, with no curve
// choice.
Color ColorTimeline::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  if (t >= keys.back().time) return keys.back().color;
  const std::size_t i = KeyBefore(keys, t);
  const float span = keys[i + 1].time - keys[i].time;
  return Color::LerpUnclamped(keys[i].color, keys[i + 1].color, span > 0.0f ? (t - keys[i].time) / span : 0.0f);
}

SkeletalAnimation& SkeletalAnimation::Bone(int bone, BoneChannel channel, std::vector<BoneKey> keys, KeyCurveKind curve) {
  // Sorting comes first because LastTime reads the back element, and both must happen before the
  // keys are moved away. The duration grows but never shrinks here, so a longer value set earlier
  // survives.
  SortByTime(keys);
  duration = std::max(duration, LastTime(keys));
  bones.push_back({bone, channel, std::move(keys), curve});
  return *this;
}

SkeletalAnimation& SkeletalAnimation::Attachments(int slot, std::vector<AttachmentKey> keys) {
  SortByTime(keys);
  duration = std::max(duration, LastTime(keys));
  attachments.push_back({slot, std::move(keys)});
  return *this;
}

SkeletalAnimation& SkeletalAnimation::Colors(int slot, std::vector<ColorKey> keys) {
  SortByTime(keys);
  duration = std::max(duration, LastTime(keys));
  colors.push_back({slot, std::move(keys)});
  return *this;
}

SkeletalAnimation& SkeletalAnimation::Event(float time, std::string n, int intValue, float floatValue,
                                            std::string stringValue) {
  SkeletonEvent e{time, std::move(n), intValue, floatValue, std::move(stringValue)};
  // Inserts after any events with the same time, so simultaneous events keep the order of the
  // calls. Into events at 0.2, 0.5 and 0.8, a new one at 0.5 goes to index 2.
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const SkeletonEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
  duration = std::max(duration, time);
  return *this;
}

// The default skin exists from construction, which defaultSkin() needs because it takes the front
// of the list.
SkeletonData::SkeletonData() { skins.emplace_back("default"); }

int SkeletonData::AddBone(std::string n, int parent, float x, float y, float rotation, float scaleX, float scaleY) {
  // A parent that is not yet in the list turns the bone into a root, so no bone can refer to
  // itself or to a later one. With two bones present, parent 2 becomes -1.
  if (parent >= static_cast<int>(bones.size())) parent = -1;
  bones.push_back({std::move(n), parent, x, y, rotation, scaleX, scaleY});
  return static_cast<int>(bones.size()) - 1;
}

int SkeletonData::AddSlot(std::string n, int bone, std::string attachment, Color color) {
  // An out-of-range bone falls back to index 0.
  if (bone < 0 || bone >= static_cast<int>(bones.size())) bone = 0;
  slots.push_back({std::move(n), bone, std::move(attachment), color});
  return static_cast<int>(slots.size()) - 1;
}

// Returns the existing skin when the name is taken. The reference points into a vector, so adding
// another skin may invalidate it.
Skin& SkeletonData::AddSkin(std::string n) {
  for (Skin& s : skins) {
    if (s.name() == n) return s;
  }
  return skins.emplace_back(std::move(n));
}

// Names are not checked for duplicates, and FindAnimation returns the earliest. The reference may
// be invalidated by the next AddAnimation, so finish building one animation before adding another.
SkeletalAnimation& SkeletonData::AddAnimation(std::string n) {
  SkeletalAnimation a;
  a.name = std::move(n);
  return animations.emplace_back(std::move(a));
}

// Pairs are directional: a time set from one animation to another says nothing about the way back.
// Setting a pair again overwrites its time.
void SkeletonData::SetMix(std::string_view from, std::string_view to, float seconds) {
  for (Mix& m : mixes_) {
    if (m.from == from && m.to == to) {
      m.seconds = seconds;
      return;
    }
  }
  mixes_.push_back({std::string(from), std::string(to), seconds});
}

int SkeletonData::FindBone(std::string_view n) const {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindSlot(std::string_view n) const {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view n) const {
  for (const Skin& s : skins) {
    if (s.name() == n) return &s;
  }
  return nullptr;
}

const SkeletalAnimation* SkeletonData::FindAnimation(std::string_view n) const {
  for (const SkeletalAnimation& a : animations) {
    if (a.name == n) return &a;
  }
  return nullptr;
}

// A null on either side, or a pair without its own entry, gets defaultMix.
float SkeletonData::GetMix(const SkeletalAnimation* from, const SkeletalAnimation* to) const {
  if (from && to) {
    for (const Mix& m : mixes_) {
      if (m.from == from->name && m.to == to->name) return m.seconds;
    }
  }
  return defaultMix;
}

}  // namespace engine
