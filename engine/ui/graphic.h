#pragma once
// The base of everything an interface draws (images, texts): a colour, whether pointers can hit
// it, and a tint that selectables cross-fade (multiplied into the colour when drawn).

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Painter;
}

namespace engine::ui {

class Canvas;

// Everything a graphic needs to draw itself.
struct DrawContext {
  glm::mat4 localToScreen{1.0f};  // the graphic's local space to screen pixels
  Rect rect;                      // the graphic's rectangle, local
  float alpha = 1.0f;             // canvas groups above, multiplied
  float scale = 1.0f;             // canvas scale factor (local units to pixels)
  const Canvas* canvas = nullptr;
  // The screen corners of a local point.
  glm::vec2 ToScreen(glm::vec2 local) const;
};

class Graphic : public Component, public ILayoutElement {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;

  // The tint selectables and toggles fade (white: none).
  Color canvasTint() const { return tint_; }
  // Fades the tint to `target` over `duration` seconds (0: at once); without useAlpha the
  // tint's alpha stays.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  // colour * tint * alpha of the canvas groups.
  Color FinalColor(float groupAlpha) const;

  // Whether a point in local space hits this graphic (by default: inside the rectangle).
  virtual bool HitTest(glm::vec2 local, const Rect& rect) const { return rect.Contains(local); }
  // Draws the graphic (after the interface has placed it).
  virtual void Draw(Painter& painter, const DrawContext& ctx) = 0;
  // Whether the graphic draws anything (the raycast ignores this: clear graphics still block).
  virtual bool visible() const { return true; }
  // Paints every pixel of rect fully opaque at full group alpha (what lies under it can be
  // skipped). False unless a kind of graphic knows better.
  virtual bool OpaqueOver(const Rect& /*rect*/) const { return false; }

  // ---- layout: by default a graphic asks for nothing
  float minWidth() const override { return 0.0f; }
  float preferredWidth() const override { return 0.0f; }
  float flexibleWidth() const override { return -1.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredHeight() const override { return 0.0f; }
  float flexibleHeight() const override { return -1.0f; }
  int layoutPriority() const override { return 0; }

  bool fading() const { return fading_; }

 protected:
  // Runs the fade; subclasses that update call this too.
  void Update() override;

 private:
  Color tint_ = Color::White();
  Color fadeFrom_ = Color::White();
  Color fadeTo_ = Color::White();
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  bool fadeUnscaled_ = true;
  bool fading_ = false;
};

}  // namespace engine::ui
