#pragma once
// Animation clips: curves of keyed properties of an object or of its children (position,
// rotation, scale, colour, active flag, sprite), a length, a loop flag and events that call a
// function by name at a time in the clip. Clips are built in C++ or read from JSON data assets.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/json_io.h"
#include "engine/render/sprite.h"

namespace engine {

class GameObject;

// How a curve goes from one key to the next.
enum class CurveMode {
  Linear,  // straight lines between keys
  Smooth,  // Hermite segments with tangents from the neighbouring keys (flat at the ends)
  Step,    // each key holds until the next one
};

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
};

// Keys in time order; before the first key the first value holds, after the last the last.
class KeyCurve {
 public:
  KeyCurve() = default;
  KeyCurve(std::vector<CurveKey> keys, CurveMode mode = CurveMode::Linear);

  float Evaluate(float t) const;
  void AddKey(float time, float value);
  const std::vector<CurveKey>& keys() const { return keys_; }
  CurveMode mode = CurveMode::Linear;
  bool empty() const { return keys_.empty(); }
  // Time of the last key (0 without keys).
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<CurveKey> keys_;
};

// What a curve drives on its target object.
enum class AnimatedProperty {
  PositionX, PositionY, PositionZ,  // local position
  RotationX, RotationY, RotationZ,  // local Euler angles, degrees
  ScaleX, ScaleY, ScaleZ,           // local scale
  ColorR, ColorG, ColorB, ColorA,   // the tint of the object's sprite renderer or interface graphic
  Active,                           // the object's own active flag (value > 0.5 is on)
  Sprite,                           // index into the clip's sprite list (stepped)
  AnchoredX, AnchoredY,             // an interface rectangle's anchored position
  GroupAlpha,                       // the alpha of the object's canvas group
};

// "position.x", "rotation.z", "scale.y", "color.a", "active", "sprite", "anchoredPosition.x",
// "canvasGroup.alpha".
std::string_view AnimatedPropertyName(AnimatedProperty p);
std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name);

struct AnimationTrack {
  std::string path;  // the target: "" the animated object itself, else a child path "Arm/Hand"
  AnimatedProperty property = AnimatedProperty::PositionX;
  KeyCurve curve;
};

// A call made when the clip's time passes `time`: every animation event target on the animated
// object that registered `function` runs with this event.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string stringParameter;
};

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;
// Finds a sprite named by a data asset (null when unknown).
using SpriteResolver = std::function<SpritePtr(const std::string& name)>;

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;  // seconds; Curve() and SpriteFrames() stretch it to their last key
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // kept in time order by AddEvent and FromJson
  std::vector<SpritePtr> sprites;      // what Sprite tracks index

  // ---- builders (each returns *this)
  AnimationClip& Curve(std::string path, AnimatedProperty property, std::vector<CurveKey> keys,
                       CurveMode mode = CurveMode::Linear);
  // A Sprite track that shows sprites[i] from keys[i].time on.
  AnimationClip& SpriteFrames(std::string path, std::vector<SpritePtr> frames, float frameSeconds);
  AnimationClip& AddEvent(float time, std::string function, float floatParameter = 0.0f, int intParameter = 0,
                          std::string stringParameter = {});

  // Samples every track at `time` (seconds, already wrapped) onto `root` and its children.
  void SampleOnto(GameObject& root, float time) const;
  // The same, moving each continuous property only `weight` (0..1) of the way from its present
  // value; the active flag and sprites switch at once.
  void SampleBlended(GameObject& root, float time, float weight) const;

  // From JSON:
  // {"name": "Swing", "length": 1, "loop": true, "sprites": ["a", "b"],
  //  "tracks": [{"path": "Arm", "property": "rotation.z", "mode": "smooth", "keys": [[0, -30], [1, 30]]}],
  //  "events": [{"time": 0.5, "function": "PlaySound", "float": 0, "int": 0, "string": ""}]}
  // Unknown properties and malformed keys are skipped with a warning; nothing when `json` is not
  // an object.
  static std::optional<AnimationClip> FromJson(const Json& json, const SpriteResolver& sprites = {});
  // A data asset by resources path ("Data/Animation/Swing"); null when missing or not a clip.
  static AnimationClipPtr Load(const std::string& resourcesPath, const SpriteResolver& sprites = {});
};

// The present value of a property on a target object (0 when it has nothing to animate).
float ReadAnimatedProperty(const GameObject& target, AnimatedProperty property, const std::vector<SpritePtr>& sprites);
// Applies one property value to a target object (used by clip sampling).
void ApplyAnimatedProperty(GameObject& target, AnimatedProperty property, float value,
                           const std::vector<SpritePtr>& sprites);

}  // namespace engine
