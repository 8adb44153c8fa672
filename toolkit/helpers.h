#pragma once
// Static helpers shared by many games: random picks from lists and enumerations, list
// reordering, destroying or recycling an object's children, rays against planes, and number and
// time formatting. Random draws use the engine's random source (integer draws exclude the upper
// bound; the unit draw lies in [0, 1], both ends included).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/pointer.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "toolkit/enum_names.h"

namespace engine {
class Camera;
class SpriteRenderer;
struct Color;
struct RaycastHit;
struct RaycastHit2D;
namespace ui {
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace QuorTools {

// A plane: the points p with dot(normal, p) + distance = 0.
struct Plane {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  Plane() = default;
  Plane(const glm::vec3& inNormal, const glm::vec3& inPoint);
  Plane(const glm::vec3& inNormal, float d);
  // Where the ray meets the plane in front of its origin: true and the distance along the ray;
  // false otherwise (distance 0 for a ray parallel to the plane).
  bool Raycast(const engine::Ray& ray, float& enter) const;
};

class Helpers {
 public:
  // ---- lists and enumerations

  // Fisher-Yates in place: for i from the count down to 2, swaps item i-1 with a drawn item
  // j in [0, i-1]. Lists of 0 or 1 items draw nothing.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()); i > 1; --i) {
      int j = engine::Random::Range(0, i);
      using std::swap;
      swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(i - 1)]);
    }
  }

  // An item at a drawn index; the list must not be empty.
  template <class T>
  static const T& RandomElement(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("RandomElement: the list is empty");
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }

  // r = total weight x unit draw, walked down the weights: the first index whose weight exceeds
  // what is left of r, else the last index.
  static int RandomByWeight(const std::vector<float>& weights);

  // The enumeration's values in ascending order, at a drawn position from the position `min`
  // up to `max` - 1 (the numbers of min and max are used as positions).
  template <NamedEnum E>
  static E GetRandomEnum(E min, E max) {
    std::vector<E> values = EnumValues<E>();
    int index = engine::Random::Range(static_cast<int>(min), static_cast<int>(max));
    if (index < 0 || index >= static_cast<int>(values.size())) {
      throw std::out_of_range("GetRandomEnum: position beyond the enumeration");
    }
    return values[static_cast<std::size_t>(index)];
  }

  template <NamedEnum E>
  static std::vector<E> GetAllEnum() {
    return EnumValues<E>();
  }

  // Up to n distinct items of the list, drawn at random (in the order first drawn), leaving out
  // every item equal to `excluded` unless that is the type's empty value. Asked for more
  // distinct items than there are, it gives all there are.
  template <class T>
  static std::vector<T> GetDistinctElements(const std::vector<T>& list, int n, const T& excluded = T{}) {
    std::vector<T> pool = list;
    if (!(excluded == T{})) std::erase(pool, excluded);
    // The distinct items left: drawing stops once every one of them is taken.
    std::vector<T> distinct;
    for (const T& item : pool) {
      if (!Contains(distinct, item)) distinct.push_back(item);
    }
    std::vector<T> drawn;
    if (pool.empty() || n <= 0) return drawn;
    engine::XoshiroSource generator(engine::Random::Source().NextU32());
    const std::size_t wanted = std::min(static_cast<std::size_t>(n), distinct.size());
    while (drawn.size() < wanted) {
      const T& item = pool[generator.NextBelow(static_cast<std::uint32_t>(pool.size()))];
      if (!Contains(drawn, item)) drawn.push_back(item);
    }
    return drawn;
  }

  // Moves (or inserts) the item to the target index, clamped to 0..count. Returns true when the
  // item was inserted, false when it was moved (or already stood there). A missing list logs
  // "List is null!" and gives false.
  template <class T>
  static bool InsertOrMoveToIndex(std::vector<T>* list, const T& item, int targetIndex) {
    if (!list) {
      engine::Log::Error("List is null!");
      return false;
    }
    int count = static_cast<int>(list->size());
    if (targetIndex < 0) targetIndex = 0;
    if (targetIndex > count) targetIndex = count;
    int old = -1;
    for (int i = 0; i < count; ++i) {
      if ((*list)[static_cast<std::size_t>(i)] == item) {
        old = i;
        break;
      }
    }
    if (old < 0) {
      list->insert(list->begin() + targetIndex, item);
      return true;
    }
    if (old == targetIndex) return false;
    T moved = std::move((*list)[static_cast<std::size_t>(old)]);
    list->erase(list->begin() + old);
    int at = old < targetIndex ? targetIndex - 1 : targetIndex;
    list->insert(list->begin() + at, std::move(moved));
    return false;
  }
  template <class T>
  static bool MoveToFirst(std::vector<T>* list, const T& item) {
    return InsertOrMoveToIndex(list, item, 0);
  }
  template <class T>
  static bool MoveToLast(std::vector<T>* list, const T& item) {
    if (!list) return false;
    return InsertOrMoveToIndex(list, item, static_cast<int>(list->size()));
  }

  // The first T on the parent and on each of its descendants that has one, inactive ones
  // included, depth first with the parent first.
  template <class T>
  static std::vector<T*> GetAllChildsComponent(engine::GameObject* parent) {
    std::vector<T*> out;
    if (parent) CollectComponents(*parent, out);
    return out;
  }

  // ---- children

  // Destroys every child, last child first (at the end of the frame).
  static void DestroyAllChilds(engine::Transform* parent);
  // The same, at once.
  static void DestroyImmediateAllChilds(engine::Transform* parent);
  // Gives every child back to the object pool, last child first.
  static void RecycleAllChilds(engine::GameObject* parent);

  // ---- rays

  // Where the ray meets the plane in front of its origin; point zero and false when it does not.
  static bool GetMousePostionOnPlane(const engine::Ray& ray, const Plane& plane, glm::vec3& point);
  // The first 3D collider of the layers in `layerMask` along the ray (no length limit): true and
  // the hit point (or the whole hit record); false and point zero (an empty record) on a miss.
  static bool GetMousePostionOnCollider(const engine::Ray& ray, int layerMask, glm::vec3& point);
  static bool GetMousePostionOnCollider(const engine::Ray& ray, int layerMask, engine::RaycastHit& hit);
  // (point.x - direction.y, direction.x + point.y)
  static glm::vec2 PerpendicularVector(const glm::vec2& direction, const glm::vec2& point);
  // The 2D collider under the pointer, seen through the camera: true and the hit when there is
  // one (a point test at the pointer's world position).
  static bool PhysicRaycast2D(const engine::Camera* camera, engine::RaycastHit2D& hit);
  // The main camera's screen point of a world position, in the canvas's local rectangle
  // coordinates (z = 0).
  static glm::vec3 WorldToLocalPointInRectangle(const glm::vec3& worldPosition, const engine::ui::Canvas& canvas);
  // The screen is taller than 9:16.
  static bool IsLongScreen();

  // ---- animations

  // A score pop-up: stops the animation held in `handle` where it is and stores the new one;
  // shows the target, writes the score ("+5", "0", "-2") fully transparent, then moves the
  // target 1 unit up in 0.5 s (out-back) while the text fades in over 0.4 s, waits 1 s, fades
  // the text out in 0.4 s and hides the target.
  static void PlayAnimAddScore(engine::Sequence& handle, engine::GameObject* target, engine::ui::Text* text,
                               int score);
  // A tutorial hand on the image (or, without one, the sprite, moving `pivot`): shown at scale
  // 1.2 and full opacity at the start position, then scale to 1, move to the end position and
  // scale to 1.3 (0.5 s each, in-out sine), fade out in 0.5 s; looping adds a 0.5 s pause and
  // repeats for ever.
  static engine::Sequence PlayHandTUT(engine::Transform* pivot, const glm::vec3& startPosition,
                                      const glm::vec3& endPosition, engine::ui::Image* image,
                                      engine::SpriteRenderer* sprite, bool loop);

  // ---- debug drawing

  // Only while the debug switch is on (HvDebug): three circles of 24 lines (15 degrees each) on
  // the sphere, around the vertical axis (from forward), the sideways axis and the forward axis
  // (both from up), for `duration` real seconds (0: the frame it is drawn in). The lines are one
  // object, returned (null when nothing is drawn). Debug lines always draw over the scene:
  // `depthTest` is accepted and has no effect.
  static engine::GameObject* DrawWireSphere(const glm::vec3& center, float radius, const engine::Color& color,
                                            float duration = 0.0f, bool depthTest = true);

  // ---- numbers and text

  // Commas become points, then the text is read as a decimal number ("." separator, no digit
  // grouping); a text that is no number logs "Fail to parse: " + text and gives 0.
  static float ParseFloatWithPoint(const std::string& text);
  // value x 10^digits truncated toward zero, divided by 10^digits (2.789 -> 2.78).
  static float Round(float value, int digits);
  // Whole minutes and whole seconds, at least two digits each: 75.9 -> "01:15".
  static std::string FormatTime(float seconds);
  static long long Fibonacci(int n);
  // Writes a text file under the data folder (an editing-time tool).
  static void SaveStringToFile(const std::string& path, const std::string& text);
  // The text of the text asset at the resources path (the file itself, or with .txt, .json or
  // .xml added); throws std::runtime_error when there is none.
  static std::string LoadFileToString(const std::string& path);

 private:
  template <class T>
  static bool Contains(const std::vector<T>& list, const T& item) {
    for (const T& i : list) {
      if (i == item) return true;
    }
    return false;
  }
  template <class T>
  static void CollectComponents(engine::GameObject& object, std::vector<T*>& out) {
    if (T* c = object.GetComponent<T>()) out.push_back(c);
    for (engine::GameObject* child : object.children()) CollectComponents(*child, out);
  }
};

}  // namespace QuorTools
