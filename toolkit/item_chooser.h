#pragma once
// Generic bases of a chooser list of unlockable items. A cell (BaseItemButton) shows one item
// with its icon and, while the item is locked, a shaking rewarded-ad badge; a click selects an
// unlocked item or asks for the ad and, when the reward is earned, unlocks the item and refreshes
// the cell. A list (BaseItemScrollView) fills its container with one cell per item.
//
// A concrete chooser supplies the items, their icons and the four item operations: whether an
// item is unlocked, unlocking it, selecting it, and showing the rewarded ad (which calls its
// completion only when the reward was earned).

#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "toolkit/hv_debug.h"
#include "toolkit/text_format.h"

namespace TrelTools::UI {

template <class T>
class BaseItemButton : public engine::Component {
 public:
  engine::Weak<engine::ui::Button> button;  // the clickable cell
  engine::Weak<engine::ui::Image> icon;     // shows the item
  engine::Weak<engine::ui::Image> adsIcon;  // the lock badge, shown while the item is locked
  engine::Tween shakeAnimation;             // the badge's shake (kept alive), played while locked
  T itemType{};

  virtual void Init(T item, engine::SpritePtr sprite) {
    itemType = item;
    if (engine::ui::Image* image = icon.get()) image->sprite = std::move(sprite);
    UpdateUI();
  }

  virtual void UpdateUI() {
    const bool unlocked = IsUnlocked();
    engine::ui::Image* badge = adsIcon.get();
    if (badge) badge->gameObject().SetActive(!unlocked);
    if (!unlocked) {
      shakeAnimation.Play();
    } else {
      shakeAnimation.Kill();
      if (badge) badge->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }

 protected:
  void Start() override {
    engine::Weak<BaseItemButton> self(this);
    if (engine::ui::Button* b = button.get()) {
      b->onClick.AddListener([self] {
        if (BaseItemButton* cell = self.get()) cell->OnClick();
      });
    }
  }

  virtual void OnClick() {
    Hv::Utilities::HvDebug::LogFormat("Clicked on item: {0}", itemType);
    if (IsUnlocked()) {
      OnSelect(itemType);
      return;
    }
    engine::Weak<BaseItemButton> self(this);
    ShowAds([self] {
      if (BaseItemButton* cell = self.get()) {
        cell->Unlock();
        cell->UpdateUI();
      }
    });
  }

  virtual bool IsUnlocked() = 0;
  virtual void Unlock() = 0;
  virtual void OnSelect(T item) = 0;
  // Shows the rewarded ad; calls `onRewarded` only when the reward was earned.
  virtual void ShowAds(std::function<void()> onRewarded) = 0;
};

// TButton is the concrete cell, a BaseItemButton<T>.
template <class T, class TButton>
class BaseItemScrollView : public engine::Component {
 public:
  engine::Template buttonTemplate;             // a cell; its root carries a TButton
  engine::Template& buttonPrefab = buttonTemplate;  // the same field, under the games' name
  engine::Weak<engine::GameObject> content;    // receives the cells
  std::vector<engine::Weak<TButton>> buttonList;

  // One new cell per item, in GetItemTypes order (cells already there stay).
  virtual void Spawn() {
    for (T item : GetItemTypes()) {
      engine::GameObject* cellObject = engine().Instantiate(buttonTemplate, content.get());
      TButton* cell = cellObject ? cellObject->GetComponent<TButton>() : nullptr;
      if (!cell) continue;
      cell->Init(item, GetSprite(item));
      buttonList.emplace_back(cell);
    }
  }

  virtual void UpdateAllUI() {
    for (auto& cell : buttonList) {
      if (TButton* b = cell.get()) b->UpdateUI();
    }
  }

 protected:
  virtual std::vector<T> GetItemTypes() = 0;
  virtual engine::SpritePtr GetSprite(T item) = 0;

  void Start() override { Spawn(); }
};

}  // namespace TrelTools::UI
