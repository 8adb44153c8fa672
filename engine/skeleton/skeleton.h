#pragma once
// A skeleton instance (bones posed, slots showing attachments, a skin) and the animation state
// that poses it: tracks of animations, each track playing one entry, blending from the one it
// replaced over the mix time, with entries queued behind it.
//
// Callbacks (start, interrupt, end, complete, event) are queued while the state updates and run
// after it, in the order they happened; a callback may set or add animations. A track entry
// stays valid until its end callback has run.

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace engine {

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  // The local pose.
  float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
  // The skeleton-space transform from UpdateWorldTransform: [a b; c d] and the origin.
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;
  // Skeleton-space angle of the bone's x axis, degrees.
  float worldRotation() const;
  void SetToSetupPose();
};

struct Slot {
  const SlotData* data = nullptr;
  int bone = 0;
  const Attachment* attachment = nullptr;
  std::string_view attachmentName;  // what the skin was asked for ("" : none)
  Color color = Color::White();
};

class Skeleton {
 public:
  explicit Skeleton(SkeletonDataPtr data);

  const SkeletonData& data() const { return *data_; }
  const SkeletonDataPtr& dataPtr() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  // Makes `name` the skin and shows, in every slot, the new skin's part for the attachment name
  // the slot is showing. False (nothing changed) when there is no such skin; "" returns to the
  // default skin.
  bool SetSkin(std::string_view name);
  const Skin* skin() const { return skin_; }
  // The part the skin (or the default skin) gives for the name; null when none.
  const Attachment* GetAttachment(int slot, std::string_view attachmentName) const;
  // Shows that part in the slot ("" hides it); false when the slot or the part is unknown.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
  void ShowAttachment(Slot& slot, std::string_view attachmentName);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Skeleton-space transforms of every bone from the local poses.
  void UpdateWorldTransform();

  float scaleX = 1.0f, scaleY = 1.0f;
  Color color = Color::White();

 private:
  SkeletonDataPtr data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
};

struct TrackEntry;

// Listeners by id (operator+= adds and returns the id).
template <typename... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn fn) {
    list_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  int operator+=(Fn fn) { return Add(std::move(fn)); }
  void Remove(int id) {
    for (auto it = list_.begin(); it != list_.end(); ++it) {
      if (it->first == id) {
        list_.erase(it);
        return;
      }
    }
  }
  void Clear() { list_.clear(); }
  bool empty() const { return list_.empty(); }
  void Invoke(Args... args) const {
    // Index loop: a listener may add listeners.
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (list_[i].second) list_[i].second(args...);
    }
  }

 private:
  std::vector<std::pair<int, Fn>> list_;
  int nextId_ = 0;
};

using TrackCallbacks = CallbackList<TrackEntry&>;
using TrackEventCallbacks = CallbackList<TrackEntry&, const SkeletonEvent&>;

struct TrackEntry {
  const SkeletalAnimation* animation = nullptr;  // null: the empty animation
  int trackIndex = 0;
  bool loop = false;
  float delay = 0.0f;      // for a queued entry: the time of the entry before it at which it starts
  float trackTime = 0.0f;  // seconds since it started
  float timeScale = 1.0f;
  float mixDuration = 0.0f;
  float mixTime = 0.0f;
  TrackEntry* mixingFrom = nullptr;  // the entry it is blending out
  TrackEntry* next = nullptr;        // queued after it
  TrackEntry* previous = nullptr;    // the entry it is queued behind (while queued)

  TrackCallbacks Start, Interrupt, End, Complete;
  TrackEventCallbacks Event;

  std::string_view animationName() const;
  float duration() const { return animation ? animation->duration : 0.0f; }
  // The animation's time: trackTime wrapped by the duration when looping, else held at the end.
  float AnimationTime() const;
  float TrackTime() const { return trackTime; }
  void SetTrackTime(float t) {
    trackTime = t;
    if (t < duration()) completed_ = false;
  }
  // A non-looping entry that has played to its end, or a looping one that has looped once.
  bool IsComplete() const { return trackTime >= duration(); }

 private:
  friend class AnimationState;
  bool completed_ = false;
  bool ended_ = false;
  bool queued_ = false;
};

class AnimationState {
 public:
  explicit AnimationState(SkeletonDataPtr data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  float timeScale = 1.0f;

  // Plays the animation on the track now, replacing what plays there (blending from it over the
  // mix time) and dropping what was queued. Null when there is no such animation.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Queues the animation after the last entry of the track. delay <= 0: when that entry ends
  // (a looping one at the end of its current loop), minus the mix time, plus delay; delay > 0:
  // that many seconds after the last entry starts. On an empty track it starts now (after delay).
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  // Blends the track out to the setup pose over mixDuration.
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // Advances every track by deltaTime x timeScale, then runs the callbacks.
  void Update(float deltaTime);
  // Poses the skeleton: bones from the setup pose plus each track in order (higher tracks over
  // lower ones), attachments and colours from the entries' keys.
  void Apply(Skeleton& skeleton);

  const SkeletonData& data() const { return *data_; }

  // For every entry of this state.
  TrackCallbacks Start, Interrupt, End, Complete;
  TrackEventCallbacks Event;

 private:
  enum class Kind { Start, Interrupt, End, Complete, Event };
  struct Pending {
    Kind kind;
    TrackEntry* entry;
    const SkeletonEvent* event;
  };
  struct Pose {
    float x, y, rotation, scaleX, scaleY;
  };
  TrackEntry* NewEntry(int track, const SkeletalAnimation* animation, bool loop, TrackEntry* last);
  void SetCurrent(int track, TrackEntry* entry, bool interrupt);
  void EndEntry(TrackEntry* entry);
  void Dispose(TrackEntry* entry);
  void DisposeQueue(TrackEntry* first);
  void QueueEvents(TrackEntry* entry, float from, float to);
  void Drain();
  TrackEntry* Ensure(int track);
  void ApplyEntry(const TrackEntry& entry, std::vector<Pose>& poses, const Skeleton& skeleton) const;

  SkeletonDataPtr data_;
  std::vector<TrackEntry*> tracks_;
  std::deque<TrackEntry> storage_;  // stable addresses
  std::vector<TrackEntry*> free_;
  std::vector<TrackEntry*> disposeLater_;
  std::vector<Pending> pending_;
  std::vector<Pose> poseFrom_, poseTo_;
  bool draining_ = false;
};

}  // namespace engine
