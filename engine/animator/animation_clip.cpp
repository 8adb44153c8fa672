/*
 * Turns keyed curves into values written onto a game object and its children. A clip is filled
 * through the builder calls or by FromJson, which goes through the same Curve and AddEvent calls,
 * so step modes, event order and length follow one set of rules. Sampling then finds each track's
 * target by path, evaluates its curve at the given time and hands the value to
 * ApplyAnimatedProperty. Blended sampling also reads the present value first, so what was written
 * to the object beforehand shapes the result. Events are stored here in time order but fired
 * elsewhere.
 */
#include "engine/animator/animation_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Serves both lookups, name to property and back. The size has to match the list: a spare slot
// would be value-initialised and pair PositionX with an empty name, so a track without a property
// would stop being rejected.
constexpr std::array<std::pair<AnimatedProperty, std::string_view>, 18> kPropertyNames{{
    {AnimatedProperty::PositionX, "position.x"}, {AnimatedProperty::PositionY, "position.y"},
    {AnimatedProperty::PositionZ, "position.z"}, {AnimatedProperty::RotationX, "rotation.x"},
    {AnimatedProperty::RotationY, "rotation.y"}, {AnimatedProperty::RotationZ, "rotation.z"},
    {AnimatedProperty::ScaleX, "scale.x"},       {AnimatedProperty::ScaleY, "scale.y"},
    {AnimatedProperty::ScaleZ, "scale.z"},       {AnimatedProperty::ColorR, "color.r"},
    {AnimatedProperty::ColorG, "color.g"},       {AnimatedProperty::ColorB, "color.b"},
    {AnimatedProperty::ColorA, "color.a"},       {AnimatedProperty::Active, "active"},
    {AnimatedProperty::Sprite, "sprite"},        {AnimatedProperty::AnchoredX, "anchoredPosition.x"},
    {AnimatedProperty::AnchoredY, "anchoredPosition.y"}, {AnimatedProperty::GroupAlpha, "canvasGroup.alpha"},
}};

// An unknown name gives nothing rather than a default; FromJson is the one that falls back to
// linear, without a warning.
std::optional<CurveMode> CurveModeFromName(std::string_view name) {
  if (name == "linear") return CurveMode::Linear;
  if (name == "smooth") return CurveMode::Smooth;
  if (name == "step") return CurveMode::Step;
  return std::nullopt;
}

// Slope at key i from its neighbours (flat at the ends).
float Tangent(const std::vector<CurveKey>& k, std::size_t i) {
  // Flat ends make a smooth curve ease out of its first key and into its last. The second test
  // also covers a curve with a single key.
  if (i == 0 || i + 1 >= k.size()) return 0.0f;
  float dt = k[i + 1].time - k[i - 1].time;
  // The slope is in value per second, taken across both neighbours. Neighbours at the same time
  // give 0 instead of a division by zero.
  return dt > 0.0f ? (k[i + 1].value - k[i - 1].value) / dt : 0.0f;
}

// The sprite renderer wins when an object has both components. The pointer leads into the
// component itself, so it is for immediate use and not for keeping.
Color* TintOf(GameObject& target) {
  if (auto* s = target.GetComponent<SpriteRenderer>()) return &s->color;
  if (auto* g = target.GetComponent<ui::Graphic>()) return &g->color;
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------- curves

KeyCurve::KeyCurve(std::vector<CurveKey> keys, CurveMode m) : mode(m), keys_(std::move(keys)) {
  // Evaluate searches by time and needs sorted keys. The sort is stable so that keys sharing a
  // time keep their given order, which decides the value a curve jumps to at that time.
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

// Inserts after any keys of the same time, matching the order the constructor keeps. This touches
// the curve alone: the length of a clip that holds it does not grow.
void KeyCurve::AddKey(float time, float value) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const CurveKey& k) { return t < k.time; });
  keys_.insert(at, CurveKey{time, value});
}

// Picks the segment around t, then holds, interpolates linearly or follows a Hermite curve by
// mode. An empty curve gives 0.
float KeyCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The first key later than t ends the segment. The two returns above leave t strictly between
  // the first and last key, so both i and i + 1 are valid. With keys (0, 0), (1, 0), (1, 5), (2,
  // 5) and t = 1 this finds index 3, so i is 2 and the value is already 5.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  const std::size_t i = static_cast<std::size_t>(hi - keys_.begin()) - 1;
  const CurveKey& a = keys_[i];
  const CurveKey& b = keys_[i + 1];
  const float span = b.time - a.time;
  if (mode == CurveMode::Step || span <= 0.0f) return a.value;
  // Position inside the segment, from 0 to 1. For keys (1, 10) and (3, 20) at t = 1.5 it is 0.25,
  // and linear mode gives 12.5.
  const float u = (t - a.time) / span;
  if (mode == CurveMode::Linear) return a.value + (b.value - a.value) * u;
  // The Hermite weights below work in u, not in seconds, so slopes per second are scaled by the
  // segment's duration. For keys (0, 0), (1, 10), (2, 20) at t = 0.5, m0 is 0 and m1 is 10, which
  // gives 5 - 1.25 = 3.75 where linear gives 5.
  const float m0 = Tangent(keys_, i) * span;
  const float m1 = Tangent(keys_, i + 1) * span;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * m1;
}

// ------------------------------------------------------------------------------- properties

std::string_view AnimatedPropertyName(AnimatedProperty p) {
  for (const auto& [value, name] : kPropertyNames) {
    if (value == p) return name;
  }
  return "";
}

// The match is exact and case-sensitive.
std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name) {
  for (const auto& [value, n] : kPropertyNames) {
    if (n == name) return value;
  }
  return std::nullopt;
}

// Writes one component and leaves its siblings as they are, by reading the whole vector, changing
// one entry and setting it back. A target without the needed component is left unchanged. Tracks
// for x, y and z of the same vector can therefore be applied one after another.
void ApplyAnimatedProperty(GameObject& target, AnimatedProperty property, float value,
                           const std::vector<SpritePtr>& sprites) {
  Transform& t = target.transform();
  switch (property) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY:
    case AnimatedProperty::PositionZ: {
      glm::vec3 p = t.localPosition();
      // The distance from the first enumerator is the axis, so PositionY gives 1. This relies on
      // X, Y and Z staying adjacent and in that order in the enum; rotation, scale and colour use
      // the same trick.
      p[static_cast<int>(property) - static_cast<int>(AnimatedProperty::PositionX)] = value;
      t.SetLocalPosition(p);
      break;
    }
    case AnimatedProperty::RotationX:
    case AnimatedProperty::RotationY:
    case AnimatedProperty::RotationZ: {
      glm::vec3 e = t.localEulerAngles();
      e[static_cast<int>(property) - static_cast<int>(AnimatedProperty::RotationX)] = value;
      t.SetLocalEulerAngles(e);
      break;
    }
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY:
    case AnimatedProperty::ScaleZ: {
      glm::vec3 s = t.localScale();
      s[static_cast<int>(property) - static_cast<int>(AnimatedProperty::ScaleX)] = value;
      t.SetLocalScale(s);
      break;
    }
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA:
      if (Color* c = TintOf(target)) (*c)[static_cast<int>(property) - static_cast<int>(AnimatedProperty::ColorR)] = value;
      break;
    case AnimatedProperty::Active: {
      const bool on = value > 0.5f;
      // Sampling repeats each frame, so SetActive is called just when the flag really changes.
      if (target.activeSelf() != on) target.SetActive(on);
      break;
    }
    case AnimatedProperty::Sprite: {
      // The value is a float index and is rounded to the nearest, so 1.6 picks entry 2. An index
      // outside the list keeps the present sprite, while a null entry inside the list is still
      // assigned.
      const long i = std::lround(value);
      if (i < 0 || i >= static_cast<long>(sprites.size())) break;
      if (auto* s = target.GetComponent<SpriteRenderer>()) {
        if (s->sprite != sprites[static_cast<std::size_t>(i)]) s->sprite = sprites[static_cast<std::size_t>(i)];
      }
      break;
    }
    case AnimatedProperty::AnchoredX:
    case AnimatedProperty::AnchoredY:
      if (auto* r = target.GetComponent<ui::RectTransform>()) {
        glm::vec2 p = r->anchoredPosition();
        p[property == AnimatedProperty::AnchoredX ? 0 : 1] = value;
        r->SetAnchoredPosition(p);
      }
      break;
    case AnimatedProperty::GroupAlpha:
      if (auto* g = target.GetComponent<ui::CanvasGroup>()) g->alpha = value;
      break;
  }
}

// The counterpart of ApplyAnimatedProperty, used to find where a blend starts. The fallback
// differs by property when the component is missing: 0 for a colour or anchored position, 1 for
// group alpha and -1 for a sprite.
float ReadAnimatedProperty(const GameObject& target, AnimatedProperty property, const std::vector<SpritePtr>& sprites) {
  const Transform& t = target.transform();
  switch (property) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY:
    case AnimatedProperty::PositionZ:
      return t.localPosition()[static_cast<int>(property) - static_cast<int>(AnimatedProperty::PositionX)];
    case AnimatedProperty::RotationX:
    case AnimatedProperty::RotationY:
    case AnimatedProperty::RotationZ:
      return t.localEulerAngles()[static_cast<int>(property) - static_cast<int>(AnimatedProperty::RotationX)];
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY:
    case AnimatedProperty::ScaleZ:
      return t.localScale()[static_cast<int>(property) - static_cast<int>(AnimatedProperty::ScaleX)];
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA:
      // TintOf takes a non-const object because the writing side shares it; here the colour is
      // just read.
      if (Color* c = TintOf(const_cast<GameObject&>(target))) {
        return (*c)[static_cast<int>(property) - static_cast<int>(AnimatedProperty::ColorR)];
      }
      return 0.0f;
    case AnimatedProperty::Active:
      return target.activeSelf() ? 1.0f : 0.0f;
    case AnimatedProperty::Sprite:
      if (auto* s = target.GetComponent<SpriteRenderer>()) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
          if (sprites[i] == s->sprite) return static_cast<float>(i);
        }
      }
      // Also the answer when the shown sprite is not in the list. ApplyAnimatedProperty ignores a
      // negative index, so passing this value back changes nothing.
      return -1.0f;
    case AnimatedProperty::AnchoredX:
    case AnimatedProperty::AnchoredY:
      if (auto* r = target.GetComponent<ui::RectTransform>()) {
        return r->anchoredPosition()[property == AnimatedProperty::AnchoredX ? 0 : 1];
      }
      return 0.0f;
    case AnimatedProperty::GroupAlpha:
      if (auto* g = target.GetComponent<ui::CanvasGroup>()) return g->alpha;
      return 1.0f;
  }
  return 0.0f;
}

// ------------------------------------------------------------------------------- clips

AnimationClip& AnimationClip::Curve(std::string path, AnimatedProperty property, std::vector<CurveKey> keys,
                                    CurveMode mode) {
  // Values between two keys have no meaning for these properties: going from sprite 1 to sprite 3
  // would pass through 2. The requested mode is overridden, also for tracks read from JSON.
  if (property == AnimatedProperty::Active || property == AnimatedProperty::Sprite) mode = CurveMode::Step;
  tracks.push_back({std::move(path), property, KeyCurve(std::move(keys), mode)});
  // The keys were moved into the track, so the end time is read from there. The length can grow
  // here but does not shrink.
  length = std::max(length, tracks.back().curve.endTime());
  return *this;
}

AnimationClip& AnimationClip::SpriteFrames(std::string path, std::vector<SpritePtr> frames, float frameSeconds) {
  std::vector<CurveKey> keys;
  for (SpritePtr& f : frames) {
    // Before the push, keys.size() is the frame's number and sprites.size() is the place the frame
    // will take in the clip's shared list. With 2 sprites already present, three frames at 0.1 s
    // get keys (0, 2), (0.1, 3) and (0.2, 4).
    keys.push_back({frameSeconds * static_cast<float>(keys.size()), static_cast<float>(sprites.size())});
    sprites.push_back(std::move(f));
  }
  tracks.push_back({std::move(path), AnimatedProperty::Sprite, KeyCurve(std::move(keys), CurveMode::Step)});
  // Counts one frame beyond the last key so that the last frame is shown for its full time: 0.3 s
  // in that example, not 0.2. Moving the sprites out did not change frames.size().
  length = std::max(length, frameSeconds * static_cast<float>(frames.size()));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function, float floatParameter, int intParameter,
                                       std::string stringParameter) {
  AnimationEvent e{time, std::move(function), floatParameter, intParameter, std::move(stringParameter)};
  // Events of equal time stay in the order they were added, and so fire in that order when played
  // forwards.
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
  return *this;
}

void AnimationClip::SampleOnto(GameObject& root, float time) const {
  for (const AnimationTrack& track : tracks) {
    // Looked up by path at each sample, so children may be added, renamed or removed while the
    // clip plays. A missing target skips its track without a warning.
    Transform* t = root.transform().Find(track.path);
    if (!t) continue;
    ApplyAnimatedProperty(t->gameObject(), track.property, track.curve.Evaluate(time), sprites);
  }
}

void AnimationClip::SampleBlended(GameObject& root, float time, float weight) const {
  // At full weight the present values do not matter, so the reads are saved and the curve's exact
  // values are written.
  if (weight >= 1.0f) {
    SampleOnto(root, time);
    return;
  }
  for (const AnimationTrack& track : tracks) {
    Transform* t = root.transform().Find(track.path);
    if (!t) continue;
    const float to = track.curve.Evaluate(time);
    const AnimatedProperty p = track.property;
    // These cannot be partly applied, so they switch at any weight, even 0.
    if (p == AnimatedProperty::Active || p == AnimatedProperty::Sprite) {
      ApplyAnimatedProperty(t->gameObject(), p, to, sprites);
      continue;
    }
    const float from = ReadAnimatedProperty(t->gameObject(), p, sprites);
    float delta = to - from;
    if (p == AnimatedProperty::RotationX || p == AnimatedProperty::RotationY || p == AnimatedProperty::RotationZ) {
      // From 350 to 10 degrees the plain difference is -340; the remainder is 20, so half weight
      // gives 360 and not 180.
      delta = std::remainder(delta, 360.0f);  // the short way round
    }
    ApplyAnimatedProperty(t->gameObject(), p, from + delta * weight, sprites);
  }
}

// Reads leniently: bad entries are dropped and the rest of the clip is kept. Missing members leave
// the defaults in place.
std::optional<AnimationClip> AnimationClip::FromJson(const Json& json, const SpriteResolver& resolve) {
  if (!json.is_object()) return std::nullopt;
  AnimationClip clip;
  ReadMember(json, "name", clip.name);
  clip.length = 0.0f;
  // Kept apart from clip.length, which the tracks stretch while they load. The negative start
  // marks that no length was given.
  float length = -1.0f;
  ReadMember(json, "length", length);
  ReadMember(json, "loop", clip.loop);
  if (auto it = json.find("sprites"); it != json.end() && it->is_array()) {
    for (const Json& s : *it) {
      SpritePtr sprite = (s.is_string() && resolve) ? resolve(s.get<std::string>()) : nullptr;
      if (!sprite) Log::Warning("Animation clip \"", clip.name, "\": unknown sprite ", s.dump());
      // An unknown sprite keeps its place as null. Dropping it would shift the later ones and make
      // Sprite keys point at the wrong entries.
      clip.sprites.push_back(std::move(sprite));
    }
  }
  if (auto it = json.find("tracks"); it != json.end() && it->is_array()) {
    for (const Json& t : *it) {
      std::string propertyName;
      ReadMember(t, "property", propertyName);
      auto property = AnimatedPropertyFromName(propertyName);
      if (!property) {
        Log::Warning("Animation clip \"", clip.name, "\": unknown property \"", propertyName, "\"");
        continue;
      }
      std::string path;
      ReadMember(t, "path", path);
      std::string modeName = "linear";
      ReadMember(t, "mode", modeName);
      CurveMode mode = CurveModeFromName(modeName).value_or(CurveMode::Linear);
      std::vector<CurveKey> keys;
      if (auto k = t.find("keys"); k != t.end() && k->is_array()) {
        for (const Json& key : *k) {
          if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number()) {
            keys.push_back({key[0].get<float>(), key[1].get<float>()});
          } else if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_boolean()) {
            // Lets an active track be written as [0.5, true], stored as 1 or 0 to suit the 0.5
            // threshold used when applying.
            keys.push_back({key[0].get<float>(), key[1].get<bool>() ? 1.0f : 0.0f});
          } else {
            Log::Warning("Animation clip \"", clip.name, "\": bad key ", key.dump());
          }
        }
      }
      clip.Curve(std::move(path), *property, std::move(keys), mode);
    }
  }
  if (auto it = json.find("events"); it != json.end() && it->is_array()) {
    for (const Json& e : *it) {
      AnimationEvent ev;
      if (!ReadMember(e, "time", ev.time) || !ReadMember(e, "function", ev.function)) {
        Log::Warning("Animation clip \"", clip.name, "\": bad event ", e.dump());
        continue;
      }
      ReadMember(e, "float", ev.floatParameter);
      ReadMember(e, "int", ev.intParameter);
      ReadMember(e, "string", ev.stringParameter);
      clip.AddEvent(ev.time, std::move(ev.function), ev.floatParameter, ev.intParameter, std::move(ev.stringParameter));
    }
  }
  // A positive length in the data wins over the one gathered from the tracks, even when shorter:
  // keys up to 2 s with a length of 1.5 give 1.5. Without either, the clip lasts 1 s so that its
  // length stays positive.
  if (length > 0.0f) clip.length = length;
  if (clip.length <= 0.0f) clip.length = 1.0f;
  return clip;
}

// The result is shared and const, so several states can use one loaded clip. A clip without a name
// takes its path, which keeps later log messages traceable.
AnimationClipPtr AnimationClip::Load(const std::string& resourcesPath, const SpriteResolver& sprites) {
  std::optional<Json> json = Assets::LoadJson(resourcesPath);
  if (!json) return nullptr;
  std::optional<AnimationClip> clip = FromJson(*json, sprites);
  if (!clip) {
    Log::Warning("Animation clip \"", resourcesPath, "\" is not a clip");
    return nullptr;
  }
  if (clip->name.empty()) clip->name = resourcesPath;
  return std::make_shared<const AnimationClip>(std::move(*clip));
}

}  // namespace engine
