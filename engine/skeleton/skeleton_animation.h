#pragma once
// The skeleton in the scene: a component that owns a skeleton and its animation state, steps
// them once a frame after Update (on scaled time, or unscaled), and shows each slot's part as a
// child object with a sprite renderer (or a mesh renderer for mesh parts), placed by its bone.
// Slots draw back to front in their order; every part takes the component's sorting layer and
// order, so the skeleton sorts against other renderers as one.
//
// On an interface object (one with a rect transform, under a canvas) the parts are interface
// images instead, drawn in slot order with the canvas; a skeleton unit is then
// interfaceUnitsPerSkeletonUnit canvas units, for the bones and the sprites alike.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton.h"

namespace engine {

class SpriteRenderer;
class MeshFilter;
class MeshRenderer;
namespace ui {
class Image;
}

class SkeletonAnimation : public Component {
 public:
  SkeletonDataPtr skeletonData;
  std::string initialSkinName;  // empty: the default skin
  std::string AnimationName;    // played looping (or once, see loop) on track 0 at initialisation
  bool loop = true;
  float timeScale = 1.0f;       // multiplies the state's own time scale
  bool unscaledTime = false;    // run on real time, through a game time scale of 0
  int sortingLayerID = 0;
  int sortingOrder = 0;
  // Distance between consecutive slots along the view axis, so later slots draw over earlier.
  float slotDepthStep = 0.001f;
  float interfaceUnitsPerSkeletonUnit = 100.0f;

  // Builds the skeleton and the animation state from skeletonData, applies initialSkinName and
  // the setup pose, and (re)makes the part objects. With overwrite false an existing skeleton is
  // kept. Listeners added to the old state are dropped with it.
  void Initialize(bool overwrite = true);
  bool valid() const { return skeleton_ != nullptr; }

  // Null before Initialize (which Awake runs when skeletonData is set).
  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }

  // Advances by deltaTime seconds and updates the parts (what the engine runs each frame).
  void Step(float deltaTime);
  // Poses the skeleton and moves the parts without advancing time.
  void Refresh();

  // The object showing a slot's part (null when unknown).
  GameObject* PartObject(std::string_view slotName) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Part {
    Weak<GameObject> object;
    SpriteRenderer* sprite = nullptr;
    MeshFilter* filter = nullptr;
    MeshRenderer* mesh = nullptr;
    ui::Image* image = nullptr;
    const Attachment* shown = nullptr;
  };
  void BuildParts();
  void UpdateParts();

  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::vector<Part> parts_;
  SkeletonDataPtr partsFor_;
  bool stepping_ = false;
  std::unique_ptr<Skeleton> retiredSkeleton_;
  std::unique_ptr<AnimationState> retiredState_;
};

// Steps every enabled skeleton once a frame, after Update.
class SkeletonSystem : public Module {
 public:
  explicit SkeletonSystem(Engine& engine);
  ~SkeletonSystem() override;
  void Add(SkeletonAnimation* s);
  void Remove(SkeletonAnimation* s);
  void StepAll(float scaledDelta, float unscaledDelta);

 private:
  Engine& engine_;
  int systemId_ = 0;
  std::vector<SkeletonAnimation*> items_;
  bool dirty_ = false;
};

}  // namespace engine
