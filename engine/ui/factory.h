#pragma once
// Quick builders for interface trees in code, with defaults that look good: rounded shapes,
// a soft pastel palette, DejaVu Sans Bold labels. Every builder takes a Place (anchors, pivot,
// position and size in the parent) and returns the main component of what it made.
//
//   GameObject* canvas = ui::CreateCanvas(engine, "HUD");
//   ui::Button* play = ui::CreateButton(*canvas, "Play", "Play", ui::Place::Center({480, 160}));
//   play->onClick.AddListener([] { ... });

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

// The colours of the built-in look.
struct Palette {
  static constexpr Color Background() { return Color::FromRGB(0xFFF6EC); }
  static constexpr Color Panel() { return Color::FromRGB(0xFFFFFF); }
  static constexpr Color Primary() { return Color::FromRGB(0x8EC5FC); }    // soft blue
  static constexpr Color Secondary() { return Color::FromRGB(0xF7B2C4); }  // soft pink
  static constexpr Color Accent() { return Color::FromRGB(0xB5E8C3); }     // mint
  static constexpr Color Warm() { return Color::FromRGB(0xFFD59E); }       // peach
  static constexpr Color Track() { return Color::FromRGB(0xE6E1F0); }      // lavender grey
  static constexpr Color TextDark() { return Color::FromRGB(0x4A4458); }
  static constexpr Color TextLight() { return Color::FromRGB(0xFFFFFF); }
  static constexpr Color Placeholder() { return Color::FromRGB(0xA8A2B5); }
};

// Where a new element goes in its parent.
struct Place {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.0f};  // anchored position
  glm::vec2 size{100.0f};    // size delta (the size itself when the anchors meet)

  // size at the parent's centre, moved by position.
  static Place Center(glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
  // size at an anchor point of the parent (pivot at the same point unless given).
  static Place At(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f});
  static Place At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 position);
  // The whole parent, inset by insetMin (left, bottom) and insetMax (right, top).
  static Place Stretch(glm::vec2 insetMin = {0.0f, 0.0f}, glm::vec2 insetMax = {0.0f, 0.0f});
  // A band across the top or bottom of the parent, `height` tall.
  static Place Top(float height, float inset = 0.0f);
  static Place Bottom(float height, float inset = 0.0f);

  void ApplyTo(RectTransform& rect) const;
};

// White rounded rectangle (sliced, so any size keeps the corners), circle and check mark
// sprites, shared; tint them with the image colour.
SpritePtr RoundedSprite(float radius = 32.0f);
SpritePtr CircleSprite();
SpritePtr CheckSprite();
SpritePtr ArrowDownSprite();

// The layer interface objects are on ("UI").
inline constexpr int kUILayer = 5;

// A screen-space canvas on the UI layer with a scaler (1080x1920 reference, matching width or height by match).
GameObject* CreateCanvas(Engine& engine, std::string name, int sortingOrder = 0, float match = 0.0f,
                         GameObject* parent = nullptr);
// An empty rectangle.
RectTransform* CreateRect(GameObject& parent, std::string name, const Place& place);
Image* CreateImage(GameObject& parent, std::string name, Color color, const Place& place);
// A sprite image; rounded-rectangle sprites are sliced.
Image* CreateImage(GameObject& parent, std::string name, SpritePtr sprite, const Place& place,
                   Color color = Color::White());
// A rounded panel.
Image* CreatePanel(GameObject& parent, std::string name, const Place& place, Color color = Palette::Panel(),
                   float radius = 32.0f);
Text* CreateText(GameObject& parent, std::string name, std::string text, const Place& place,
                 float fontSize = 48.0f, Color color = Palette::TextDark(),
                 TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true);
Button* CreateButton(GameObject& parent, std::string name, std::string label, const Place& place,
                     Color color = Palette::Primary(), float fontSize = 52.0f);
// A horizontal slider: track, fill and round handle.
Slider* CreateSlider(GameObject& parent, std::string name, const Place& place, float minValue = 0.0f,
                     float maxValue = 1.0f, float value = 0.0f);
Toggle* CreateToggle(GameObject& parent, std::string name, std::string label, const Place& place,
                     bool isOn = false, ToggleGroup* group = nullptr);
Dropdown* CreateDropdown(GameObject& parent, std::string name, const std::vector<std::string>& options,
                         const Place& place);
InputField* CreateInputField(GameObject& parent, std::string name, std::string placeholder, const Place& place);
// A scroll view: a rounded viewport with a mask and a content rectangle anchored at its top
// (vertical) or left (horizontal) edge; add children to scroll->content.
ScrollRect* CreateScrollView(GameObject& parent, std::string name, const Place& place, bool vertical = true,
                             bool horizontal = false);

}  // namespace engine::ui
