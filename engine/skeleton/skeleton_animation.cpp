/*
 * Runs an animated skeleton on a scene object: it advances the animation state, poses the skeleton
 * from it and copies the result onto one child object per slot. Enabled components register with
 * SkeletonSystem, whose per-frame callback calls Step; Step updates the state and then goes
 * through Refresh to UpdateParts. The part list is parallel to the skeleton's slots, so one index
 * serves both. Update can run callbacks that rebuild, add or remove skeletons, and the retired
 * pointers, the nulled list entries and the index loop exist for that.
 */
#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// Degrees per radian (180/pi): multiplying by it gives degrees, dividing gives radians.
constexpr float kDegrees = 57.29577951308232f;
}  // namespace

void SkeletonAnimation::Awake() {
  if (skeletonData && !skeleton_) Initialize(false);
}

void SkeletonAnimation::OnEnable() { engine().GetModule<SkeletonSystem>().Add(this); }

void SkeletonAnimation::OnDisable() {
  // The system is looked up and tested here, so disabling works when the module cannot be found.
  if (auto* s = engine().FindModule<SkeletonSystem>()) s->Remove(this);
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (!skeletonData) {
    Log::Warning("Skeleton on \"", gameObject().name(), "\" has no skeleton data");
    return;
  }
  if (skeleton_ && !overwrite) return;
  // Update is still running on the old state at this point, so the old pair is moved aside instead
  // of being destroyed by the assignments below. Step releases it once Update has returned.
  if (stepping_) {
    // A callback of the old state asked for this: the old state finishes its update first.
    retiredState_ = std::move(state_);
    retiredSkeleton_ = std::move(skeleton_);
  }
  skeleton_ = std::make_unique<Skeleton>(skeletonData);
  if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
  skeleton_->SetToSetupPose();
  state_ = std::make_unique<AnimationState>(skeletonData);
  // Parts depend on the slot list alone, so a re-initialisation with the same data object keeps
  // the existing children. The comparison is by pointer, not by content.
  if (partsFor_ != skeletonData) BuildParts();
  // The animation is set before Refresh, so the parts already show its pose before the first Step.
  if (!AnimationName.empty()) state_->SetAnimation(0, AnimationName, loop);
  Refresh();
}

void SkeletonAnimation::BuildParts() {
  for (Part& p : parts_) {
    if (GameObject* g = p.object.get()) engine::Destroy(g);
  }
  parts_.clear();
  partsFor_ = skeletonData;
  // Decided once per build: a rect transform on this object makes every part an image, otherwise
  // every part starts as a sprite renderer.
  const bool inInterface = gameObject().GetComponent<ui::RectTransform>() != nullptr;
  for (const SlotData& slot : skeletonData->slots) {
    Part part;
    GameObject* g = nullptr;
    if (inInterface) {
      g = &ui::CreateRect(gameObject(), slot.name, ui::Place::Center({0.0f, 0.0f}))->gameObject();
      part.image = g->AddComponent<ui::Image>();
      part.image->raycastTarget = false;
    } else {
      g = engine().CreateObject(slot.name, &gameObject());
      part.sprite = g->AddComponent<SpriteRenderer>();
    }
    g->SetLayer(gameObject().layer());
    part.object = g;
    // One part is pushed per slot, in slot order. PartObject and UpdateParts rely on parts_[i]
    // belonging to slot i.
    parts_.push_back(part);
  }
}

GameObject* SkeletonAnimation::PartObject(std::string_view slotName) const {
  if (!skeletonData) return nullptr;
  const int i = skeletonData->FindSlot(slotName);
  if (i < 0 || static_cast<std::size_t>(i) >= parts_.size()) return nullptr;
  return parts_[static_cast<std::size_t>(i)].object.get();
}

// Does nothing before Initialize. The raw pointer keeps naming the state being updated even if a
// callback replaces state_; the Refresh at the end then works on the new state and skeleton.
void SkeletonAnimation::Step(float deltaTime) {
  if (!state_) return;
  stepping_ = true;
  AnimationState* state = state_.get();
  state->Update(deltaTime * timeScale);
  stepping_ = false;
  retiredState_.reset();
  retiredSkeleton_.reset();
  // A callback may have asked for this component's destruction, in which case the parts are left
  // as they are.
  if (!IsAlive(id()) || destroyRequested()) return;
  Refresh();
}

// The order matters: Apply sets the bones' local pose, UpdateWorldTransform derives the matrices
// from it, and UpdateParts reads those matrices.
void SkeletonAnimation::Refresh() {
  if (!skeleton_ || !state_) return;
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  UpdateParts();
}

void SkeletonAnimation::UpdateParts() {
  const std::vector<Slot>& slots = skeleton_->slots();
  const std::vector<Bone>& bones = skeleton_->bones();
  const std::size_t n = std::min(parts_.size(), slots.size());
  for (std::size_t i = 0; i < n; ++i) {
    Part& part = parts_[i];
    GameObject* g = part.object.get();
    // The reference is weak, so a part object destroyed elsewhere is skipped and the other slots
    // still update.
    if (!g) continue;
    const Slot& slot = slots[i];
    const Attachment* att = slot.attachment;
    const bool showSprite = att && att->sprite;
    const bool showMesh = att && !att->sprite && att->mesh && !part.image;  // no meshes in the interface
    // Visibility is settled before the early exit for an empty slot, so that a slot losing its
    // attachment also hides its renderer.
    if (part.sprite && part.sprite->enabled() != showSprite) part.sprite->SetEnabled(showSprite);
    if (part.image && part.image->enabled() != showSprite) part.image->SetEnabled(showSprite);
    // Mesh components are added the first time a slot shows a mesh, and stay on the object,
    // disabled, when it goes back to a sprite.
    if (showMesh && !part.mesh && !part.image) {
      part.filter = g->AddComponent<MeshFilter>();
      part.mesh = g->AddComponent<MeshRenderer>();
    }
    if (part.mesh && part.mesh->enabled() != showMesh) part.mesh->SetEnabled(showMesh);
    if (!att) {
      // Forgetting the attachment makes the mesh and material get assigned again when it returns.
      part.shown = nullptr;
      continue;
    }
    const Color tint = skeleton_->color * slot.color * att->color;
    float unit = 1.0f;
    if (part.image) {
      unit = interfaceUnitsPerSkeletonUnit;
      if (showSprite && part.image->sprite != att->sprite) {
        part.image->sprite = att->sprite;
        // The image takes the sprite's pivot and its size in canvas units: a sprite 2 units wide
        // becomes 200 wide at 100 units per skeleton unit. The scale set below therefore needs no
        // unit factor, while the position does.
        if (auto* rt = part.image->rectTransform()) {
          rt->SetPivot(att->sprite->pivot());
          rt->SetSizeDelta(att->sprite->worldSize() * interfaceUnitsPerSkeletonUnit);
        }
      }
      part.image->color = tint;
    } else if (showSprite) {
      if (part.sprite->sprite != att->sprite) part.sprite->sprite = att->sprite;
      part.sprite->color = tint;
      part.sprite->sortingLayerID = sortingLayerID;
      part.sprite->sortingOrder = sortingOrder;
    } else if (showMesh) {
      if (part.shown != att) {
        part.filter->sharedMesh = att->mesh;
        part.mesh->SetSharedMaterial(att->material ? att->material : Material::Create(tint));
        part.mesh->backfaceCulling = false;
      }
      part.mesh->sortingLayerID = sortingLayerID;
      part.mesh->sortingOrder = sortingOrder;
    }
    part.shown = att;

    // The part's transform: its bone's skeleton-space transform times the attachment's offset.
    const Bone& bn = bones[static_cast<std::size_t>(slot.bone)];
    // The offset's 2x2 matrix (ca, cb, cc, cd) is multiplied by the bone's. For example, a bone at
    // (2, 0) turned by 90 degrees has a=0, b=-1, c=1, d=0, so an attachment at x=1 lands at (2,
    // 1).
    const float r = att->rotation / kDegrees;
    const float ca = std::cos(r) * att->scaleX, cb = -std::sin(r) * att->scaleY;
    const float cc = std::sin(r) * att->scaleX, cd = std::cos(r) * att->scaleY;
    const float a = bn.a * ca + bn.b * cc, b = bn.a * cb + bn.b * cd;
    const float c = bn.c * ca + bn.d * cc, d = bn.c * cb + bn.d * cd;
    const float tx = bn.a * att->x + bn.b * att->y + bn.worldX;
    const float ty = bn.c * att->x + bn.d * att->y + bn.worldY;
    // Splits the matrix into rotation and scale: the first column gives sx and the angle, and the
    // determinant over sx gives sy with its sign. A part mirrored in x comes out as a half turn
    // with sy = -1, which is the same matrix. Skew has no place in this split and is dropped. A
    // zero first column gives sy and angle 0 instead of a division by zero.
    const float sx = std::sqrt(a * a + c * c);
    const float sy = sx > 0.0f ? (a * d - b * c) / sx : 0.0f;
    const float rot = sx > 0.0f ? std::atan2(c, a) * kDegrees : 0.0f;
    Transform& t = g->transform();
    // Later slots get a smaller z: with a step of 0.001, slot 3 sits at -0.003. Images stay at 0.
    t.SetLocalPosition({tx * unit, ty * unit, part.image ? 0.0f : -slotDepthStep * static_cast<float>(i)});
    t.SetLocalEulerAngles({0.0f, 0.0f, rot});
    t.SetLocalScale({sx, sy, 1.0f});
  }
}

// ------------------------------------------------------------------------------- system

SkeletonSystem::SkeletonSystem(Engine& engine) : engine_(engine) {
  // The callback captures this, so the destructor has to remove it from the engine.
  systemId_ = engine_.AddSystem(Phase::Routines, [this] {
    const TimeState& time = engine_.time();
    StepAll(time.deltaTime, time.unscaledDeltaTime);
  });
}

SkeletonSystem::~SkeletonSystem() { engine_.RemoveSystem(systemId_); }

// Adding a skeleton that is already listed changes nothing, so it is not stepped twice a frame.
void SkeletonSystem::Add(SkeletonAnimation* s) {
  if (std::find(items_.begin(), items_.end(), s) == items_.end()) items_.push_back(s);
}

// The entry is nulled, not erased, because erasing during StepAll would shift the later entries
// and make the loop skip one. StepAll compacts the list after its loop.
void SkeletonSystem::Remove(SkeletonAnimation* s) {
  auto it = std::find(items_.begin(), items_.end(), s);
  if (it == items_.end()) return;
  *it = nullptr;
  dirty_ = true;
}

void SkeletonSystem::StepAll(float scaledDelta, float unscaledDelta) {
  // Index loop: a callback may add or remove skeletons while this runs.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (SkeletonAnimation* s = items_[i]) s->Step(s->unscaledTime ? unscaledDelta : scaledDelta);
  }
  if (dirty_) {
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
    dirty_ = false;
  }
}

}  // namespace engine
