#pragma once
// The loading popup as the start-up load and the scene loader drive it (LoadingScenePopup), and
// a small stand-in panel that implements it: the game's name, a progress bar and a caption on a
// full-screen backdrop. Any panel that implements ILoadingScenePopup can take its place.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Tranquo {

class ILoadingScenePopup {
 public:
  virtual ~ILoadingScenePopup() = default;
  // Shows the popup (no data, no delay, animated); nothing when it is already shown.
  virtual void Show() = 0;
  virtual void Hide(bool animated) = 0;
  virtual bool IsShow() const = 0;
  // The slider's value, 0 to 1.
  virtual void SetProgress(float value) = 0;
};

class StartupLoadingPanel : public engine::Component, public ILoadingScenePopup {
 public:
  engine::Weak<engine::ui::RectTransform> barFill;  // stretched from the left to the progress
  engine::Weak<engine::ui::CanvasGroup> group;      // faded out by an animated hide
  float fadeSeconds = 0.25f;
  float minFillWidth = 44.0f;  // the fill never gets narrower than its rounded ends

  void Show() override;
  void Hide(bool animated) override;
  bool IsShow() const override;
  void SetProgress(float value) override;
  float progress() const { return progress_; }

  // Builds the panel on its own canvas (sorting order 500), hidden; `parent` may be null.
  static StartupLoadingPanel* Create(engine::Engine& engine, engine::GameObject* parent);

 protected:
  void Update() override;

 private:
  float progress_ = 0.0f;
  float fadeLeft_ = 0.0f;
};

}  // namespace Tranquo
