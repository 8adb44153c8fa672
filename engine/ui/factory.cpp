/*
 * Builds ready-made interface elements as trees of game objects. The simpler builders feed the
 * larger ones: CreateRect makes the object, copies the parent's layer and applies the Place; the
 * image and text builders add a graphic to it, and the widget builders combine those parts and
 * wire them into a control component. The sprites behind panels, knobs and marks are drawn as
 * white shapes on first use and then shared, so colour comes from each image's tint. Several
 * widgets work out radii, insets and font sizes from place.size.y, which is a real height only
 * where the vertical anchors meet.
 */
#include "engine/ui/factory.h"

#include <cmath>
#include <map>

#include "engine/render/shape.h"

namespace engine::ui {

// ---------------------------------------------------------------- places

Place Place::Center(glm::vec2 size, glm::vec2 position) {
  // Anchors and pivot keep their defaults of 0.5, so the anchors meet and size is the element's
  // real size.
  Place p;
  p.size = size;
  p.position = position;
  return p;
}

// Using the anchor as the pivot lines up matching points: with {1, 1} the element's top right
// corner sits on the parent's top right corner, and position moves it from there.
Place Place::At(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) { return At(anchor, anchor, size, position); }

// Both anchors are the same point, so size does not depend on the parent's size.
Place Place::At(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 position) {
  Place p;
  p.anchorMin = p.anchorMax = anchor;
  p.pivot = pivot;
  p.size = size;
  p.position = position;
  return p;
}

// Size is a delta on the anchored span, so insets make it negative. With {28, 0} and {100, 0} the
// size is {-128, 0} and the position {-36, 0}: the centre moves left by half the difference, which
// leaves 28 free on the left and 100 on the right. A negative inset reaches beyond the parent.
Place Place::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
  // offsetMin = insetMin, offsetMax = -insetMax, with the pivot in the middle.
  Place p;
  p.anchorMin = {0.0f, 0.0f};
  p.anchorMax = {1.0f, 1.0f};
  p.size = -(insetMin + insetMax);
  p.position = (insetMin - insetMax) * 0.5f;
  return p;
}

// The anchors span the full width, so a size.x of 0 means as wide as the parent. The pivot lies on
// the top edge, hence the minus sign: Top(120, 20) covers the strip from 20 to 140 below the
// parent's top.
Place Place::Top(float height, float inset) {
  Place p;
  p.anchorMin = {0.0f, 1.0f};
  p.anchorMax = {1.0f, 1.0f};
  p.pivot = {0.5f, 1.0f};
  p.size = {0.0f, height};
  p.position = {0.0f, -inset};
  return p;
}

// Mirrors Top with the pivot on the bottom edge, so a positive inset moves the band up.
Place Place::Bottom(float height, float inset) {
  Place p;
  p.anchorMin = {0.0f, 0.0f};
  p.anchorMax = {1.0f, 0.0f};
  p.pivot = {0.5f, 0.0f};
  p.size = {0.0f, height};
  p.position = {0.0f, inset};
  return p;
}

// Writes all five fields, so nothing set on the rectangle before shows through.
void Place::ApplyTo(RectTransform& rect) const {
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
}

// ---------------------------------------------------------------- sprites

namespace {
constexpr float kSpriteResolution = 2.0f;  // texture pixels per canvas unit: sharp on big screens
}

SpritePtr RoundedSprite(float radius) {
  static std::map<int, SpritePtr> cache;
  int key = std::max(1, static_cast<int>(std::lround(radius)));
  // A reference into the map: a new key starts out null, and the assignment below fills the cache
  // entry itself.
  SpritePtr& s = cache[key];
  if (!s) {
    float r = static_cast<float>(key);
    // Two corner radii plus 8 units of straight edge, which leaves a middle part to stretch
    // between the corners. Radius 32 gives a side of 72.
    float side = 2.0f * r + 8.0f;
    s = Sprite::FromShape(Shape::RoundedRect({side, side}, r, Style(Color::White())), 100.0f, kSpriteResolution);
    s->name = "ui/rounded-" + std::to_string(key);
  }
  return s;
}

SpritePtr CircleSprite() {
  // A function-local static runs its initialiser once, on the first call; later calls return the
  // same sprite.
  static SpritePtr s = [] {
    SpritePtr c = Sprite::FromShape(Shape::Circle(96.0f, Style(Color::White())), 100.0f, kSpriteResolution);
    c->name = "ui/circle";
    return c;
  }();
  return s;
}

SpritePtr CheckSprite() {
  static SpritePtr s = [] {
    // The points run round the outline in order. The third, {0.40, 0.48}, is the inner corner of
    // the tick, so this polygon is concave.
    std::vector<glm::vec2> points = {{0.08f, 0.52f}, {0.22f, 0.66f}, {0.40f, 0.48f},
                                     {0.78f, 0.86f}, {0.92f, 0.72f}, {0.40f, 0.20f}};
    SpritePtr c = Sprite::FromShape(Shape::Polygon({64.0f, 64.0f}, points, Style(Color::White())), 100.0f,
                                    kSpriteResolution);
    c->name = "ui/check";
    return c;
  }();
  return s;
}

SpritePtr ArrowDownSprite() {
  static SpritePtr s = [] {
    std::vector<glm::vec2> points = {{0.12f, 0.72f}, {0.88f, 0.72f}, {0.5f, 0.28f}};
    SpritePtr c = Sprite::FromShape(Shape::Polygon({48.0f, 48.0f}, points, Style(Color::White())), 100.0f,
                                    kSpriteResolution);
    c->name = "ui/arrow-down";
    return c;
  }();
  return s;
}

// ---------------------------------------------------------------- elements

GameObject* CreateCanvas(Engine& engine, std::string name, int sortingOrder, float match, GameObject* parent) {
  GameObject* g = engine.CreateObject(std::move(name), parent);
  g->SetLayer(kUILayer);  // what is built inside takes the layer of its parent
  g->AddComponent<RectTransform>();
  Canvas* canvas = g->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  CanvasScaler* scaler = g->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = match;
  return g;
}

// The base of every element here except the canvas. The layer is read from the parent during this
// call, so the parent needs its layer before children are built in it.
RectTransform* CreateRect(GameObject& parent, std::string name, const Place& place) {
  GameObject* g = parent.engine().CreateObject(std::move(name), &parent);
  g->SetLayer(parent.layer());
  RectTransform* rt = g->AddComponent<RectTransform>();
  place.ApplyTo(*rt);
  return rt;
}

// Leaves the sprite unset, which Image draws as a plain rectangle.
Image* CreateImage(GameObject& parent, std::string name, Color color, const Place& place) {
  RectTransform* rt = CreateRect(parent, std::move(name), place);
  Image* img = rt->gameObject().AddComponent<Image>();
  img->color = color;
  return img;
}

Image* CreateImage(GameObject& parent, std::string name, SpritePtr sprite, const Place& place, Color color) {
  Image* img = CreateImage(parent, std::move(name), color, place);
  // The type must be chosen before the sprite is moved away on the next line. A null sprite gives
  // Simple.
  img->type = sprite && sprite->hasBorder() ? Image::Type::Sliced : Image::Type::Simple;
  img->sprite = std::move(sprite);
  return img;
}

Image* CreatePanel(GameObject& parent, std::string name, const Place& place, Color color, float radius) {
  return CreateImage(parent, std::move(name), RoundedSprite(radius), place, color);
}

Text* CreateText(GameObject& parent, std::string name, std::string text, const Place& place, float fontSize,
                 Color color, TextAnchor alignment, bool bold) {
  RectTransform* rt = CreateRect(parent, std::move(name), place);
  Text* t = rt->gameObject().AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  t->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
  t->raycastTarget = false;  // labels let taps through to what they sit on
  return t;
}

Button* CreateButton(GameObject& parent, std::string name, std::string label, const Place& place, Color color,
                     float fontSize) {
  // The corner radius is 30% of the shorter side, held between 8 and 36: 480 by 160 gives 48, cut
  // to 36, while 200 by 60 gives 18. A stretched place has a zero or negative delta for its size
  // and ends up at 8.
  float radius = std::min(36.0f, std::max(8.0f, std::min(place.size.x, place.size.y) * 0.3f));
  Image* img = CreatePanel(parent, std::move(name), place, color, radius);
  Button* b = img->gameObject().AddComponent<Button>();
  b->targetGraphic = img;
  Text* t = CreateText(img->gameObject(), "Label", std::move(label), Place::Stretch({16.0f, 8.0f}, {16.0f, 8.0f}),
                       fontSize, Palette::TextDark(), TextAnchor::MiddleCenter, true);
  // Best fit may shrink a long label down to 18; fontSize is the upper limit.
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 18.0f;
  t->resizeTextMaxSize = fontSize;
  return b;
}

Slider* CreateSlider(GameObject& parent, std::string name, const Place& place, float minValue, float maxValue,
                     float value) {
  RectTransform* root = CreateRect(parent, std::move(name), place);
  GameObject& g = root->gameObject();
  // The height sets the other measures: the handle's width, the end insets and the track radius.
  // The track fills the middle 40% of the height, so a radius of 20% rounds its ends fully: height
  // 40 gives a track 16 tall with radius 8.
  float h = std::max(8.0f, place.size.y);
  float trackRadius = std::max(2.0f, std::floor(h * 0.2f));

  Place track = Place::Stretch();
  track.anchorMin = {0.0f, 0.3f};
  track.anchorMax = {1.0f, 0.7f};
  CreateImage(g, "Background", RoundedSprite(trackRadius), track, Palette::Track());

  // Insets of half a handle at both ends keep the handle inside the slider at its extremes. The
  // handle area below uses the same insets, so one fraction falls at the same x in both: at width
  // 400 and height 40 they run from 20 to 380, and one half is at 200.
  Place fillArea = Place::Stretch({h * 0.5f, 0.0f}, {h * 0.5f, 0.0f});
  fillArea.anchorMin.y = 0.3f;
  fillArea.anchorMax.y = 0.7f;
  RectTransform* area = CreateRect(g, "Fill Area", fillArea);
  // The fill reaches from the track's left end to the handle's centre.
  Image* fill = CreateImage(area->gameObject(), "Fill", RoundedSprite(trackRadius), Place::Stretch({-h * 0.5f, 0.0f}, {0.0f, 0.0f}),
                            Palette::Primary());

  RectTransform* handleArea = CreateRect(g, "Handle Slide Area", Place::Stretch({h * 0.5f, 0.0f}, {h * 0.5f, 0.0f}));
  Place handlePlace = Place::Stretch();
  // The width is a delta too: the handle is h wide once its horizontal anchors meet, while its
  // height follows the area.
  handlePlace.size = {h, 0.0f};
  // A coloured ring with a white knob inside.
  Image* handle = CreateImage(handleArea->gameObject(), "Handle", CircleSprite(), handlePlace, Palette::Primary());
  Image* knob = CreateImage(handle->gameObject(), "Knob", CircleSprite(), Place::Stretch({6.0f, 6.0f}, {6.0f, 6.0f}),
                            Palette::Panel());
  // Leaves the handle beneath as the pointer target, since that is the slider's targetGraphic.
  knob->raycastTarget = false;

  // The rectangles are assigned first, then the range, then the value, so the final visual update
  // has everything it needs.
  Slider* s = g.AddComponent<Slider>();
  s->fillRect = fill->rectTransform();
  s->handleRect = handle->rectTransform();
  s->targetGraphic = handle;
  s->SetMinValue(minValue);
  s->SetMaxValue(maxValue);
  s->SetValueWithoutNotify(value);
  s->UpdateVisuals();
  return s;
}

Toggle* CreateToggle(GameObject& parent, std::string name, std::string label, const Place& place, bool isOn,
                     ToggleGroup* group) {
  RectTransform* root = CreateRect(parent, std::move(name), place);
  GameObject& g = root->gameObject();
  // The box takes 80% of the row height, at least 16. A row 60 tall gives a box of 48 with corner
  // radius 12, and the label starts at 68, which is 20 after the box.
  float box = std::max(16.0f, place.size.y * 0.8f);
  Image* background = CreateImage(g, "Background", RoundedSprite(std::floor(box * 0.25f)),
                                  Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {box, box}, {0.0f, 0.0f}), Palette::Track());
  Image* check = CreateImage(background->gameObject(), "Checkmark", CheckSprite(),
                             Place::Stretch({box * 0.12f, box * 0.12f}, {box * 0.12f, box * 0.12f}), Palette::TextDark());
  check->raycastTarget = false;
  CreateText(g, "Label", std::move(label), Place::Stretch({box + 20.0f, 0.0f}, {0.0f, 0.0f}), place.size.y * 0.55f,
             Palette::TextDark(), TextAnchor::MiddleLeft, true);
  // The whole row takes taps.
  Image* hit = g.AddComponent<Image>();
  // A clear image draws nothing, since Image::Draw stops at zero alpha, yet it still counts for
  // raycasts.
  hit->color = Color::Clear();
  Toggle* t = g.AddComponent<Toggle>();
  t->targetGraphic = background;
  t->graphic = check;
  t->SetIsOnWithoutNotify(isOn);
  // The toggle joins its group with its starting state already set.
  if (group) t->SetGroup(group);
  return t;
}

Dropdown* CreateDropdown(GameObject& parent, std::string name, const std::vector<std::string>& options,
                         const Place& place) {
  Image* img = CreatePanel(parent, std::move(name), place, Palette::Panel(), 28.0f);
  GameObject& g = img->gameObject();
  float h = place.size.y;
  Dropdown* d = g.AddComponent<Dropdown>();
  d->targetGraphic = img;
  // The right inset of h keeps the caption off the arrow, which is h / 2 wide and ends 24 from the
  // edge. At height 100 the caption stops 100 from the right and the arrow covers 74 to 24.
  Text* caption = CreateText(g, "Label", "", Place::Stretch({28.0f, 0.0f}, {h, 0.0f}), h * 0.45f,
                             Palette::TextDark(), TextAnchor::MiddleLeft, true);
  caption->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  Image* arrow = CreateImage(g, "Arrow", ArrowDownSprite(), Place::At({1.0f, 0.5f}, {1.0f, 0.5f}, {h * 0.5f, h * 0.5f}, {-24.0f, 0.0f}),
                             Palette::TextDark());
  arrow->raycastTarget = false;
  d->captionText = caption;
  // List rows follow the closed control's height but are at least 60 tall.
  d->itemHeight = std::max(60.0f, h);
  d->itemFontSize = h * 0.42f;
  d->AddOptions(options);
  return d;
}

InputField* CreateInputField(GameObject& parent, std::string name, std::string placeholder, const Place& place) {
  Image* img = CreatePanel(parent, std::move(name), place, Palette::Panel(), 24.0f);
  GameObject& g = img->gameObject();
  float h = place.size.y;
  // Placeholder and text share this place, font size and alignment, so typed text appears exactly
  // where the hint stood.
  Place inner = Place::Stretch({28.0f, 6.0f}, {28.0f, 6.0f});
  Text* hint = CreateText(g, "Placeholder", std::move(placeholder), inner, h * 0.42f, Palette::Placeholder(),
                          TextAnchor::MiddleLeft, false);
  Text* text = CreateText(g, "Text", "", inner, h * 0.42f, Palette::TextDark(), TextAnchor::MiddleLeft, false);
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  InputField* f = g.AddComponent<InputField>();
  f->targetGraphic = img;
  f->textComponent = text;
  f->placeholder = hint;
  return f;
}

ScrollRect* CreateScrollView(GameObject& parent, std::string name, const Place& place, bool vertical, bool horizontal) {
  Image* img = CreatePanel(parent, std::move(name), place, Palette::Panel(), 32.0f);
  GameObject& g = img->gameObject();
  // The mask sits on the inset viewport, not on the panel, so content is clipped 12 units inside
  // the panel's edge.
  RectTransform* viewport = CreateRect(g, "Viewport", Place::Stretch({12.0f, 12.0f}, {12.0f, 12.0f}));
  viewport->gameObject().AddComponent<RectMask2D>();
  Place c;
  // Vertical wins when both directions are on, and is also the layout when neither is. The content
  // spans the viewport's width with its pivot on the top edge, so added height grows downwards. It
  // starts with zero height; whoever fills it must give it a size.
  if (vertical || !horizontal) {
    c.anchorMin = {0.0f, 1.0f};
    c.anchorMax = {1.0f, 1.0f};
    c.pivot = {0.5f, 1.0f};
    c.size = {0.0f, 0.0f};
  } else {
    // Horizontal only: full height, zero width, and a pivot on the left edge so that it grows to
    // the right.
    c.anchorMin = {0.0f, 0.0f};
    c.anchorMax = {0.0f, 1.0f};
    c.pivot = {0.0f, 0.5f};
    c.size = {0.0f, 0.0f};
  }
  RectTransform* content = CreateRect(viewport->gameObject(), "Content", c);
  ScrollRect* s = g.AddComponent<ScrollRect>();
  s->viewport = viewport;
  s->content = content;
  s->vertical = vertical;
  s->horizontal = horizontal;
  return s;
}

}  // namespace engine::ui
