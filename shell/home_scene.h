#pragma once
// The home scene's own content until the real shelf and popups take over: a backdrop, the
// title and every catalogue game as a tile (icon, name, ribbon, lock) in a scrolling grid.
// HomeScenePanels stands in for the popup registry while no other one is installed: it shows
// and hides that grid as the flow asks (the other panels are not there yet and are only logged).

#include "engine/core/handle.h"
#include "engine/core/game_object.h"
#include <memory>
#include <utility>
#include <vector>

#include "engine/ui/image.h"
#include "shell/frame_hooks.h"
#include "shell/mini_game_data.h"

namespace Tranquo {

class HomeScenePanels : public engine::Component, public IShellPanels {
 public:
  engine::Weak<engine::GameObject> shelf;  // the whole home screen: backdrop, title and tiles

  void ShowShelf() override;
  void HideShelf(bool animated) override;
  void ShowHomePopup() override {}
  void HideHomePopup(bool) override {}
  void HideFavoritePopup(bool) override {}
  void ShowMiniGameHomePopup() override {}
  void HideMiniGameHomePopup(bool) override {}
  void SetActiveAllButton(bool) override {}
  void ShowUpdatePopup() override;
  bool IsNoInternetPopupShown() override { return noInternetShown_; }
  void ShowNoInternetPopup() override;
  void HideNoInternetPopup(bool animated) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool noInternetShown_ = false;
};

// Paints the shelf's icons a few a frame, top tiles first, so the home screen comes up at once.
class ShelfIconPainter : public engine::Component {
 public:
  int perFrame = 2;
  void Add(engine::ui::Image* image, std::shared_ptr<MiniGameData> game);
  bool done() const { return next_ >= queue_.size(); }

 protected:
  void Update() override;

 private:
  std::vector<std::pair<engine::Weak<engine::ui::Image>, std::shared_ptr<MiniGameData>>> queue_;
  std::size_t next_ = 0;
};

}  // namespace Tranquo
