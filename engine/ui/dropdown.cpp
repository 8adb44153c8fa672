/*
 * Keeps a chosen index in step with its caption, and builds the option list afresh each time it
 * opens. Show puts a blocker and a list panel under the root canvas object, and their buttons call
 * back into the drop-down through a weak pointer. Choosing an item goes through Set, which clamps,
 * refreshes the caption and then notifies, before Hide tears both objects down. The weak list_
 * reference doubles as the open or closed state.
 */
#include "engine/ui/dropdown.h"
#include "engine/ui/kinds.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/factory.h"

namespace engine::ui {

namespace {
constexpr int kListSortingOrder = 30000;
constexpr float kListPadding = 12.0f;
}  // namespace

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Resets the choice directly, so onValueChanged does not fire.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // options is public and can shrink without value_ changing, so an index out of range gives an
  // empty caption instead of a bad read.
  const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(value_)] : nullptr;
  if (Text* t = captionText.get()) t->text = o ? o->text : std::string();
  if (Image* img = captionImage.get()) {
    img->sprite = o ? o->image : nullptr;
    img->SetEnabled(img->sprite != nullptr);
  }
}

void Dropdown::Set(int v, bool notify) {
  int last = std::max(0, static_cast<int>(options.size()) - 1);
  // With three options, 9 becomes 2; with none, every value becomes 0. The comparison below uses
  // the clamped value, so asking for 9 while 2 is chosen does nothing.
  v = std::clamp(v, 0, last);
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  // Comes last, so listeners see the new value and caption.
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  if (isExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnDisable() {
  // The list and blocker hang under the root canvas object, not under this one, so disabling the
  // drop-down would not take them along.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Show() {
  if (isExpanded() || !IsActive() || !IsInteractable()) return;
  Canvas* canvas = GetComponentInParent<Canvas>();
  RectTransform* self = kinds::RectOf(gameObject());
  if (!canvas || !self) return;
  Canvas* root = canvas->rootCanvas();
  GameObject& rootObject = root->gameObject();
  float scale = root->scaleFactor();
  glm::vec2 rootSize = root->rootSize();
  // The buttons made here belong to other objects, so their listeners must cope with the drop-down
  // having gone.
  Weak<Dropdown> weakSelf = this;

  // A clear, screen-wide button just under the list: a tap anywhere else closes it.
  RectTransform* blocker = CreateRect(rootObject, "Blocker", Place::Stretch());
  Canvas* blockerCanvas = blocker->gameObject().AddComponent<Canvas>();
  // Without the override, a nested canvas would take its parent's order and lose its place
  // directly beneath the list.
  blockerCanvas->overrideSorting = true;
  blockerCanvas->sortingOrder = kListSortingOrder - 1;
  blocker->gameObject().AddComponent<Image>()->color = Color::Clear();
  Button* close = blocker->gameObject().AddComponent<Button>();
  close->transition = Selectable::Transition::None;
  close->onClick.AddListener([weakSelf] {
    if (Dropdown* d = weakSelf.get()) d->Hide();
  });
  blocker_ = &blocker->gameObject();

  // Below the drop-down when it fits (or when there is more room there), else above it.
  Rect r = self->ScreenRect();
  int count = static_cast<int>(options.size());
  // At least one row is shown, even with no options or a maxVisibleItems of zero. Ten options with
  // a limit of 6 and rows of 110 give a height of 6 * 110 + 24 = 684.
  int shown = std::max(1, std::min(count, std::max(1, maxVisibleItems)));
  float height = static_cast<float>(shown) * itemHeight + 2.0f * kListPadding;
  float below = r.yMin() / scale;
  float above = r.yMax() / scale;
  // Say the root is 960 high and the control spans 500 to 600 in canvas units. A 684 list does not
  // fit below, but the 500 there exceeds the 360 above, so it still opens downwards.
  bool down = below - height >= 0.0f || below >= rootSize.y - above;
  // The pivot is the panel's top left corner when opening down and its bottom left when opening
  // up, so it grows away from the control across a gap of 8.
  Place p = Place::At({0.0f, 0.0f}, down ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f),
                      {r.width / scale, height},
                      {r.xMin() / scale, down ? below - 8.0f : above + 8.0f});
  Image* panel = CreatePanel(rootObject, "Dropdown List", p, Palette::Panel(), 28.0f);
  GameObject& listObject = panel->gameObject();
  Canvas* listCanvas = listObject.AddComponent<Canvas>();
  listCanvas->overrideSorting = true;
  listCanvas->sortingOrder = kListSortingOrder;
  list_ = &listObject;

  RectTransform* viewport = CreateRect(listObject, "Viewport", Place::Stretch({kListPadding, kListPadding}, {kListPadding, kListPadding}));
  viewport->gameObject().AddComponent<RectMask2D>();
  // Holds all rows, not just the visible ones: ten rows of 110 make it 1100 high. The anchors set
  // next stretch it across the viewport's top edge.
  Place contentPlace = Place::At({0.5f, 1.0f}, {0.0f, static_cast<float>(count) * itemHeight});
  contentPlace.anchorMin = {0.0f, 1.0f};
  contentPlace.anchorMax = {1.0f, 1.0f};
  RectTransform* content = CreateRect(viewport->gameObject(), "Content", contentPlace);
  ScrollRect* scroll = listObject.AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->viewport = viewport;
  scroll->content = content;

  for (int i = 0; i < count; ++i) {
    const OptionData& o = options[static_cast<std::size_t>(i)];
    // Rows hang from the top of the content, so row 2 sits at -220 when rows are 110 high.
    Place ip = Place::At({0.5f, 1.0f}, {0.0f, itemHeight}, {0.0f, -static_cast<float>(i) * itemHeight});
    ip.anchorMin = {0.0f, 1.0f};
    ip.anchorMax = {1.0f, 1.0f};
    Color background = i == value_ ? Palette::Primary().WithAlpha(0.45f) : Palette::Panel();
    Image* item = CreatePanel(content->gameObject(), "Item " + std::to_string(i), ip, background, 20.0f);
    Button* b = item->gameObject().AddComponent<Button>();
    b->targetGraphic = item;
    float textLeft = 24.0f;
    if (o.image) {
      float side = itemHeight * 0.7f;
      CreateImage(item->gameObject(), "Item Image", o.image,
                  Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {side, side}, {16.0f, 0.0f}));
      // With rows of 110 the picture is 77 wide and starts at 16, so the label moves from 24 to
      // 109 and clears it.
      textLeft += side + 8.0f;
    }
    Text* label = CreateText(item->gameObject(), "Item Label", o.text, Place::Stretch({textLeft, 0.0f}, {16.0f, 0.0f}),
                             itemFontSize, Palette::TextDark(), TextAnchor::MiddleLeft, false);
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    // Captures the index rather than the option, since options may change while the list is open;
    // Set clamps it.
    b->onClick.AddListener([weakSelf, i] {
      if (Dropdown* d = weakSelf.get()) {
        // Runs before Hide, so listeners are called while isExpanded is still true. Picking the
        // current option sends no event but still closes the list.
        d->SetValue(i);
        d->Hide();
      }
    });
  }
  // The chosen option in view.
  if (count > shown) {
    // 1 is the top and 0 the bottom. With ten options and six shown, value 3 gives 1 - 3/4 = 0.25,
    // and values from 4 up give 0. The enclosing test keeps the divisor above zero.
    float n = 1.0f - static_cast<float>(std::min(value_, count - shown)) / static_cast<float>(count - shown);
    scroll->SetVerticalNormalizedPosition(n);
  }
}

void Dropdown::Hide() {
  // Iterates over pointers so that reset clears the members themselves. Empty references are
  // skipped, which makes a call on a closed list harmless.
  for (Weak<GameObject>* w : {&list_, &blocker_}) {
    if (GameObject* g = w->get()) {
      g->SetActive(false);
      Destroy(g);
    }
    w->reset();
  }
}

}  // namespace engine::ui
