#pragma once
// Canvases, the scaler that sizes a canvas for the screen, canvas groups and rectangular masks.

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class CanvasScaler;

// The root of an interface tree. Screen-space canvases (overlay, and camera, which is treated the
// same) cover the screen: their rectangle is the screen divided by the scale factor. Canvases
// draw after the world cameras, in sorting order (lowest first). A nested canvas draws with its
// parent unless it overrides the sorting.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only

  // The scale of the canvas: from its scaler, else the value set here (1 by default). A nested
  // canvas reports its root's.
  float scaleFactor() const;
  void SetScaleFactor(float scale) { scaleFactor_ = scale > 0.0f ? scale : 1.0f; }

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The sorting order this canvas draws with (its own when root or overriding, else its
  // parent canvas's).
  int EffectiveSortingOrder() const;

  glm::vec2 screenSize() const;
  // Root canvases: the rectangle size (screen / scale factor).
  glm::vec2 rootSize() const;
  // Root canvases: places the object's Transform over the screen.
  void PlaceRoot();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float scaleFactor_ = 1.0f;
  bool registered_ = false;
};

// Scales a canvas for the screen. ScaleWithScreenSize compares the screen with the reference
// resolution; MatchWidthOrHeight blends the width and height ratios on a logarithmic scale
// (0 follows the width, 1 the height), Expand takes the smaller ratio (the whole reference area
// stays visible) and Shrink the larger.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;

  float ScaleFor(glm::vec2 screen) const;
};

// Alpha, interactivity and raycast blocking for a subtree; nested groups multiply (alpha) and
// combine (the flags) unless a group ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Clips the subtree (drawing and raycasts) to this object's rectangle.
class RectMask2D : public Component {};

// A mask shaped by the object's rectangle; showMaskGraphic false hides the graphic on the mask
// object itself (it still clips, and still takes raycasts).
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

// The combined canvas groups above (and on) an object.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine::ui
