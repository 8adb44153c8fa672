/*
 * Advances animation tracks over time and turns them into bone transforms and slot contents. A
 * frame runs in three steps: AnimationState::Update moves the entries on, Apply writes local
 * poses, attachments and colours into a Skeleton, and UpdateWorldTransform derives the
 * skeleton-space transforms, which Apply leaves untouched. State changes do not call listeners
 * directly; they go into pending_, and Drain delivers them once the tracks are consistent. Entries
 * are pooled, and an ended one returns to free_ only after that delivery, so a pointer to it must
 * not be kept longer.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 57.29577951308232f;

// The shortest turn from a to b, degrees.
float AngleDelta(float a, float b) {
  // fmod keeps the sign of the difference and stays within one turn, so a single correction is
  // enough: from 350 to 10 the difference is -340, which becomes +20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

// ------------------------------------------------------------------------------- skeleton

float Bone::worldRotation() const { return std::atan2(c, a) * kDegrees; }

void Bone::SetToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
}

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    // Bones and slots point into the vectors of data_, so those must not be resized while this
    // skeleton exists.
    bones_[i].data = &data_->bones[i];
    bones_[i].parent = data_->bones[i].parent;
  }
  slots_.resize(data_->slots.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data_->slots[i];
    slots_[i].bone = data_->slots[i].bone;
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* skin = nullptr;
  if (!name.empty()) {
    skin = data_->FindSkin(name);
    if (!skin) {
      Log::Warning("Skeleton \"", data_->name, "\": no skin \"", name, "\"");
      return false;
    }
  }
  // A null skin_ means the default skin alone, which is how an empty name is stored.
  skin_ = skin;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    // The name stays even when the new skin has no part for it, so a later skin that has one shows
    // it again.
    s.attachment = s.attachmentName.empty() ? nullptr : GetAttachment(static_cast<int>(i), s.attachmentName);
  }
  return true;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view attachmentName) const {
  if (attachmentName.empty()) return nullptr;
  if (skin_) {
    if (const Attachment* a = skin_->Find(slot, attachmentName)) return a;
  }
  // The first skin is the fallback, so the data must hold at least one skin.
  return data_->skins.front().Find(slot, attachmentName);
}

void Skeleton::ShowAttachment(Slot& slot, std::string_view attachmentName) {
  // An unchanged name is skipped only if its part was found; one that resolved to nothing is
  // looked up again.
  if (slot.attachmentName == attachmentName && (slot.attachment || attachmentName.empty())) return;
  slot.attachmentName = attachmentName;
  // The index comes from the slot's position in slots_, so the reference must be to this
  // skeleton's own slot, not a copy. The name is kept as a view, so its text must outlive the
  // slot's use of it.
  slot.attachment = GetAttachment(static_cast<int>(&slot - slots_.data()), attachmentName);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* s = FindSlot(slotName);
  if (!s) return false;
  if (!attachmentName.empty() && !GetAttachment(static_cast<int>(s - slots_.data()), attachmentName)) return false;
  // Keep a view of the data's own copy of the name, which outlives this call.
  std::string_view stored;
  if (const Attachment* a = GetAttachment(static_cast<int>(s - slots_.data()), attachmentName)) stored = a->name;
  ShowAttachment(*s, stored);
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& s : slots_) {
    s.color = s.data->color;
    // Cleared first, so that ShowAttachment does not take its early return and the part is looked
    // up in the current skin.
    s.attachmentName = {};
    s.attachment = nullptr;
    ShowAttachment(s, s.data->attachment);
  }
}

// One forward pass: a parent must stand before its children in bones_, or a child would be built
// on last frame's transform. The skeleton's own scale enters at the root bones and reaches the
// others through their parents.
void Skeleton::UpdateWorldTransform() {
  for (Bone& bn : bones_) {
    const float r = bn.rotation / kDegrees;
    const float cs = std::cos(r), sn = std::sin(r);
    const float la = cs * bn.scaleX, lb = -sn * bn.scaleY, lc = sn * bn.scaleX, ld = cs * bn.scaleY;
    if (bn.parent < 0) {
      bn.a = la * scaleX;
      bn.b = lb * scaleX;
      bn.c = lc * scaleY;
      bn.d = ld * scaleY;
      bn.worldX = bn.x * scaleX;
      bn.worldY = bn.y * scaleY;
    } else {
      const Bone& p = bones_[static_cast<std::size_t>(bn.parent)];
      bn.a = p.a * la + p.b * lc;
      bn.b = p.a * lb + p.b * ld;
      bn.c = p.c * la + p.d * lc;
      bn.d = p.c * lb + p.d * ld;
      // The local origin is carried through the parent's matrix. With a parent turned 90 degrees
      // (a = 0, c = 1) at worldX 10, a child at x = 5, y = 0 lands at worldX 10 and 5 above the
      // parent's worldY.
      bn.worldX = p.a * bn.x + p.b * bn.y + p.worldX;
      bn.worldY = p.c * bn.x + p.d * bn.y + p.worldY;
    }
  }
}

// ------------------------------------------------------------------------------- entries

std::string_view TrackEntry::animationName() const {
  return animation ? std::string_view(animation->name) : std::string_view("<empty>");
}

float TrackEntry::AnimationTime() const {
  const float dur = duration();
  if (dur <= 0.0f) return 0.0f;
  if (loop) {
    float t = std::fmod(trackTime, dur);
    // fmod of a negative time is negative: -0.25 in a 1 second loop becomes 0.75.
    return t < 0.0f ? t + dur : t;
  }
  return std::clamp(trackTime, 0.0f, dur);
}

// ------------------------------------------------------------------------------- state

AnimationState::AnimationState(SkeletonDataPtr data) : data_(std::move(data)) {
  // Room for the callbacks of a busy frame, so a playing state does not grow its queue later.
  pending_.reserve(32);
  disposeLater_.reserve(8);
  free_.reserve(8);
}

AnimationState::~AnimationState() = default;

// Null means either a negative track or one with nothing playing, so callers test the number
// themselves. It must run before SetCurrent, which indexes tracks_ without a check.
TrackEntry* AnimationState::Ensure(int track) {
  if (track < 0) return nullptr;
  if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1, nullptr);
  return tracks_[static_cast<std::size_t>(track)];
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)];
}

TrackEntry* AnimationState::NewEntry(int track, const SkeletalAnimation* animation, bool loop, TrackEntry* last) {
  TrackEntry* e;
  if (free_.empty()) {
    e = &storage_.emplace_back();
  } else {
    e = free_.back();
    free_.pop_back();
    *e = TrackEntry{};
  }
  e->trackIndex = track;
  e->animation = animation;
  e->loop = loop;
  // The mix time depends on the pair of animations; with nothing to blend from it is zero.
  e->mixDuration = last ? data_->GetMix(last->animation, animation) : 0.0f;
  return e;
}

void AnimationState::EndEntry(TrackEntry* e) {
  // An entry must enter disposeLater_ once only; twice would put it in free_ twice and hand the
  // same object to two tracks.
  if (!e || e->ended_) return;
  e->ended_ = true;
  if (e->mixingFrom) {
    // The blend source goes first, so its End callback comes before this entry's.
    EndEntry(e->mixingFrom);
    e->mixingFrom = nullptr;
  }
  pending_.push_back({Kind::End, e, nullptr});
  disposeLater_.push_back(e);
}

// Queued entries that did not start are recycled without an End callback.
void AnimationState::DisposeQueue(TrackEntry* first) {
  for (TrackEntry* e = first; e;) {
    TrackEntry* next = e->next;
    e->next = nullptr;
    if (!e->ended_) {
      e->ended_ = true;
      disposeLater_.push_back(e);
    }
    e = next;
  }
}

// Listeners see Interrupt for the old entry before Start for the new one. With a mix time the old
// entry lives on as mixingFrom and its End waits for the blend to finish; without one, End falls
// between the two.
void AnimationState::SetCurrent(int track, TrackEntry* e, bool interrupt) {
  TrackEntry*& slot = tracks_[static_cast<std::size_t>(track)];
  TrackEntry* from = slot;
  slot = e;
  e->previous = nullptr;
  e->queued_ = false;
  if (from) {
    if (interrupt) pending_.push_back({Kind::Interrupt, from, nullptr});
    if (e->mixDuration > 0.0f) {
      // One level of blending: what the old entry was still blending from ends now.
      if (from->mixingFrom) {
        EndEntry(from->mixingFrom);
        from->mixingFrom = nullptr;
      }
      e->mixingFrom = from;
      e->mixTime = 0.0f;
    } else {
      EndEntry(from);
    }
  }
  pending_.push_back({Kind::Start, e, nullptr});
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const SkeletalAnimation* anim = data_->FindAnimation(name);
  // Checked before the track is touched, so an unknown name leaves what is playing and queued as
  // it was.
  if (!anim || track < 0) {
    Log::Warning("Skeleton \"", data_->name, "\": no animation \"", name, "\"");
    return nullptr;
  }
  TrackEntry* current = Ensure(track);
  if (current) {
    DisposeQueue(current->next);
    current->next = nullptr;
  }
  TrackEntry* e = NewEntry(track, anim, loop, current);
  SetCurrent(track, e, true);
  // Start has usually been delivered by the time the entry is returned, so a Start listener added
  // to it comes too late; the state's own list does receive it. Inside a callback this call does
  // nothing and the outer Drain delivers it.
  Drain();
  return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const SkeletalAnimation* anim = data_->FindAnimation(name);
  if (!anim || track < 0) {
    Log::Warning("Skeleton \"", data_->name, "\": no animation \"", name, "\"");
    return nullptr;
  }
  TrackEntry* last = Ensure(track);
  while (last && last->next) last = last->next;
  TrackEntry* e = NewEntry(track, anim, loop, last);
  if (!last) {
    SetCurrent(track, e, true);
    // The entry is current at once and its Start is delivered now, but Update counts this delay
    // down before time runs and Apply skips the entry until then.
    e->delay = std::max(delay, 0.0f);
    Drain();
    return e;
  }
  last->next = e;
  e->previous = last;
  e->queued_ = true;
  if (delay <= 0.0f) {
    const float dur = last->duration();
    if (dur > 0.0f) {
      if (last->loop) {
        // Rounds up to the end of the loop in progress: duration 2 at track time 4.5 gives 2 * (1
        // + 2) = 6, and a mix time of 0.2 then starts the next entry at 5.8.
        delay += dur * (1.0f + std::floor(last->trackTime / dur));
      } else {
        // An entry already past its end is left at its current time, not at an end that lies
        // behind it.
        delay += std::max(dur, last->trackTime);
      }
      delay -= e->mixDuration;
    } else {
      delay += last->trackTime;
    }
  }
  e->delay = std::max(delay, 0.0f);
  return e;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  TrackEntry* current = Ensure(track);
  if (track < 0) return nullptr;
  if (current) {
    DisposeQueue(current->next);
    current->next = nullptr;
  }
  TrackEntry* e = NewEntry(track, nullptr, false, current);
  // Replaces the mix time looked up by NewEntry. With zero, SetCurrent ends the old entry
  // immediately and the next Update removes the empty one.
  e->mixDuration = std::max(mixDuration, 0.0f);
  SetCurrent(track, e, true);
  Drain();
  return e;
}

// Stops at once, with End but no Interrupt and no blend.
void AnimationState::ClearTrack(int track) {
  TrackEntry* current = GetCurrent(track);
  if (!current) return;
  DisposeQueue(current->next);
  current->next = nullptr;
  EndEntry(current);
  tracks_[static_cast<std::size_t>(track)] = nullptr;
  Drain();
}

void AnimationState::ClearTracks() {
  const bool wasDraining = draining_;
  draining_ = true;  // one drain at the end
  for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
  // Restored rather than set to false: when this is called from a callback, the outer Drain must
  // stay in charge of the queue.
  draining_ = wasDraining;
  Drain();
}

// Covers the span from (included) to to (excluded), so an event on the border between two updates
// is raised by the second one only.
void AnimationState::QueueEvents(TrackEntry* e, float from, float to) {
  const SkeletalAnimation* anim = e->animation;
  if (!anim || !(to > from)) return;
  const float dur = anim->duration;
  if (dur <= 0.0f) {
    if (!e->completed_) {
      e->completed_ = true;
      pending_.push_back({Kind::Complete, e, nullptr});
    }
    return;
  }
  if (e->loop) {
    // Walks through each loop the span touches. For duration 1 and a span of 0.9 to 2.1, k runs 0,
    // 1, 2, giving Complete at 1 and at 2 with the events between them in place.
    for (float k = std::floor(from / dur); k * dur < to; k += 1.0f) {
      for (const SkeletonEvent& ev : anim->events) {
        const float t = k * dur + ev.time;
        if (t >= from && t < to) pending_.push_back({Kind::Event, e, &ev});
      }
      const float end = (k + 1.0f) * dur;
      if (end > from && end <= to) pending_.push_back({Kind::Complete, e, nullptr});
    }
    return;
  }
  if (e->completed_) return;
  const bool ends = to >= dur;
  for (const SkeletonEvent& ev : anim->events) {
    // The last span also takes an event exactly at the duration, because completed_ stops later
    // calls from raising anything.
    if (ev.time >= from && (ev.time < to || (ends && ev.time <= dur))) pending_.push_back({Kind::Event, e, &ev});
  }
  if (ends) {
    e->completed_ = true;
    pending_.push_back({Kind::Complete, e, nullptr});
  }
}

void AnimationState::Update(float deltaTime) {
  const float dt = deltaTime * timeScale;
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    TrackEntry* cur = tracks_[i];
    if (!cur) continue;
    float d = dt * cur->timeScale;
    if (cur->delay > 0.0f) {
      cur->delay -= d;
      if (cur->delay > 0.0f) continue;
      // Time left after the delay is played now: a delay of 0.1 with a step of 0.25 leaves 0.15.
      d = -cur->delay;
      cur->delay = 0.0f;
    }
    if (TrackEntry* from = cur->mixingFrom) {
      // The outgoing entry keeps moving while it fades, but raises no events or Complete.
      from->trackTime += dt * from->timeScale;
      cur->mixTime += d;
      if (cur->mixTime >= cur->mixDuration) {
        EndEntry(from);
        cur->mixingFrom = nullptr;
      }
    }
    const float before = cur->trackTime;
    cur->trackTime += d;
    TrackEntry* next = cur->next;
    if (next && cur->trackTime >= next->delay) {
      // The queued delay is on the current entry's clock and may already have passed when it was
      // set. Going from 0.9 to 1.1 with a delay of 1.0 switches at 1.0 and gives the new entry
      // 0.1.
      const float switchAt = std::max(next->delay, before);
      QueueEvents(cur, before, switchAt);
      const float over = cur->trackTime - switchAt;
      cur->next = nullptr;
      // Once current, a remaining delay would be taken as waiting time by Update and Apply.
      next->delay = 0.0f;
      SetCurrent(static_cast<int>(i), next, true);
      next->trackTime = over;
      next->mixTime = next->mixingFrom ? over : 0.0f;
      // A blend shorter than the time past the switch is already over.
      if (next->mixingFrom && next->mixTime >= next->mixDuration) {
        EndEntry(next->mixingFrom);
        next->mixingFrom = nullptr;
      }
      // Time past the switch is the new entry's; with none, its next update covers time 0.
      if (over > 0.0f) QueueEvents(next, 0.0f, over);
      // A track switches at most once per update; a further queued entry is looked at in the next
      // one.
      continue;
    }
    QueueEvents(cur, before, cur->trackTime);
    if (!cur->animation && !cur->mixingFrom && !cur->next) {
      EndEntry(cur);  // an empty animation that has finished blending out
      tracks_[i] = nullptr;
    }
  }
  Drain();
}

void AnimationState::Drain() {
  // A call made from inside a callback returns here, and the loop below reaches whatever it
  // queued.
  if (draining_) return;
  draining_ = true;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Copied and read by index, because a callback may add to pending_ and move its storage.
    const Pending p = pending_[i];
    TrackEntry& e = *p.entry;
    switch (p.kind) {
      case Kind::Start: e.Start.Invoke(e); Start.Invoke(e); break;
      case Kind::Interrupt: e.Interrupt.Invoke(e); Interrupt.Invoke(e); break;
      case Kind::End: e.End.Invoke(e); End.Invoke(e); break;
      case Kind::Complete: e.Complete.Invoke(e); Complete.Invoke(e); break;
      case Kind::Event: e.Event.Invoke(e, *p.event); Event.Invoke(e, *p.event); break;
    }
  }
  pending_.clear();
  // Entries are released only after the whole queue has run, since several pending callbacks may
  // refer to the same one.
  for (TrackEntry* e : disposeLater_) free_.push_back(e);
  disposeLater_.clear();
  draining_ = false;
}

// Writes only the channels that have a timeline; the rest keep the values already in poses.
void AnimationState::ApplyEntry(const TrackEntry& entry, std::vector<Pose>& poses, const Skeleton& skeleton) const {
  const SkeletalAnimation* anim = entry.animation;
  if (!anim) {
    // The empty animation: the setup pose.
    for (std::size_t b = 0; b < poses.size(); ++b) {
      const BoneData& s = *skeleton.bones()[b].data;
      poses[b] = {s.x, s.y, s.rotation, s.scaleX, s.scaleY};
    }
    return;
  }
  const float time = entry.AnimationTime();
  for (const BoneTimeline& tl : anim->bones) {
    if (tl.bone < 0 || static_cast<std::size_t>(tl.bone) >= poses.size()) continue;
    const BoneData& s = *skeleton.bones()[static_cast<std::size_t>(tl.bone)].data;
    Pose& p = poses[static_cast<std::size_t>(tl.bone)];
    const float v = tl.Evaluate(time);
    switch (tl.channel) {
      // Keys are relative to the setup pose, not to the track below: a setup rotation of 30 with a
      // key of 15 gives 45. Offsets add, while scales multiply.
      case BoneChannel::Rotate: p.rotation = s.rotation + v; break;
      case BoneChannel::TranslateX: p.x = s.x + v; break;
      case BoneChannel::TranslateY: p.y = s.y + v; break;
      case BoneChannel::ScaleX: p.scaleX = s.scaleX * v; break;
      case BoneChannel::ScaleY: p.scaleY = s.scaleY * v; break;
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  std::vector<Bone>& bones = skeleton.bones();
  if (poseFrom_.size() != bones.size()) {
    poseFrom_.resize(bones.size());
    poseTo_.resize(bones.size());
  }
  // Bones restart from setup so that poses do not build up from frame to frame. Slots are not
  // reset, so an attachment or colour set by an animation stays after it ends.
  skeleton.SetBonesToSetupPose();
  for (TrackEntry* e : tracks_) {
    if (!e || e->delay > 0.0f) continue;
    for (std::size_t b = 0; b < bones.size(); ++b) {
      // Starting from the result of the lower tracks lets bones this entry does not animate pass
      // through unchanged.
      poseTo_[b] = {bones[b].x, bones[b].y, bones[b].rotation, bones[b].scaleX, bones[b].scaleY};
    }
    ApplyEntry(*e, poseTo_, skeleton);
    if (e->mixingFrom && e->mixDuration > 0.0f) {
      for (std::size_t b = 0; b < bones.size(); ++b) {
        // The outgoing pose starts from the same base, so bones that neither entry animates do not
        // move during the blend.
        poseFrom_[b] = {bones[b].x, bones[b].y, bones[b].rotation, bones[b].scaleX, bones[b].scaleY};
      }
      ApplyEntry(*e->mixingFrom, poseFrom_, skeleton);
      const float alpha = std::clamp(e->mixTime / e->mixDuration, 0.0f, 1.0f);
      for (std::size_t b = 0; b < bones.size(); ++b) {
        const Pose& f = poseFrom_[b];
        const Pose& t = poseTo_[b];
        Bone& bn = bones[b];
        bn.x = f.x + (t.x - f.x) * alpha;
        bn.y = f.y + (t.y - f.y) * alpha;
        // Takes the shorter way round: halfway from 350 to 10 is 360, where a plain average would
        // swing the bone to 180.
        bn.rotation = f.rotation + AngleDelta(f.rotation, t.rotation) * alpha;
        bn.scaleX = f.scaleX + (t.scaleX - f.scaleX) * alpha;
        bn.scaleY = f.scaleY + (t.scaleY - f.scaleY) * alpha;
      }
    } else {
      for (std::size_t b = 0; b < bones.size(); ++b) {
        const Pose& t = poseTo_[b];
        bones[b].x = t.x;
        bones[b].y = t.y;
        bones[b].rotation = t.rotation;
        bones[b].scaleX = t.scaleX;
        bones[b].scaleY = t.scaleY;
      }
    }
    // Attachments and colours come from the current entry alone, so they change at the start of a
    // blend instead of fading.
    if (const SkeletalAnimation* anim = e->animation) {
      const float time = e->AnimationTime();
      std::vector<Slot>& slots = skeleton.slots();
      for (const AttachmentTimeline& tl : anim->attachments) {
        if (tl.slot < 0 || static_cast<std::size_t>(tl.slot) >= slots.size()) continue;
        if (const AttachmentKey* k = tl.At(time)) skeleton.ShowAttachment(slots[static_cast<std::size_t>(tl.slot)], k->name);
      }
      for (const ColorTimeline& tl : anim->colors) {
        if (tl.slot < 0 || static_cast<std::size_t>(tl.slot) >= slots.size()) continue;
        slots[static_cast<std::size_t>(tl.slot)].color = tl.Evaluate(time);
      }
    }
  }
}

}  // namespace engine
