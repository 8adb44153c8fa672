#pragma once
// Drop-downs: a caption showing the chosen option (text and image); a tap opens a list of the
// options over everything (with a screen-wide blocker behind it that closes it); choosing an
// option closes the list and changes the value.

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    SpritePtr image;
  };

  std::vector<OptionData> options;
  Weak<Text> captionText;
  Weak<Image> captionImage;
  float itemHeight = 110.0f;
  int maxVisibleItems = 6;  // more scroll
  float itemFontSize = 44.0f;
  Event<int> onValueChanged;

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& more);
  void ClearOptions();
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  // The open list (null when closed); its items are named "Item 0", "Item 1" ...
  GameObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Start() override { RefreshShownValue(); }
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Weak<GameObject> list_;
  Weak<GameObject> blocker_;
};

}  // namespace engine::ui
