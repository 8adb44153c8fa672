#pragma once
// The panels the stand-in SDKs put over the game, built with the interface module: the
// full-screen test ad, banner and medium-rectangle views, and two-button questions (consent,
// notification permission). Each panel is its own overlay canvas that survives scene changes;
// full-screen panels take every touch, so nothing underneath gets one.
//
// Object names (for scripted taps and tests):
//   "SdkTestAd"            the test ad canvas; "SdkTestAd/Card" (a tap: the ad's clicked event),
//                          "SdkTestAd/Close" (the close button, interactable after the delay)
//   "SdkAdView_<unit>"     a banner or medium rectangle
//   "<name>/Card/Yes", "<name>/Card/No"  the buttons of a question panel

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>

#include "engine/core/engine.h"
#include "engine/sdk/config.h"

namespace engine::sdk {

// Where a banner or medium rectangle sits on the screen.
enum class AdViewPosition { TopLeft, TopCenter, TopRight, CenterLeft, Centered, CenterRight, BottomLeft,
                            BottomCenter, BottomRight };
std::string_view AdViewPositionName(AdViewPosition position);
std::optional<AdViewPosition> AdViewPositionFromName(std::string_view name);

// How far ad views reach in from the bottom and top edges of the screen, in logical screen pixels.
struct ScreenInsets {
  float bottom = 0.0f;
  float top = 0.0f;
};

struct FullScreenPanelText {
  std::string network;
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  std::string placement;
};

class Panels {
 public:
  static constexpr int kAdSortingOrder = 30000;
  static constexpr int kQuestionSortingOrder = 30010;
  static constexpr int kAdViewSortingOrder = 29000;

  explicit Panels(Engine& engine);
  ~Panels();
  Panels(const Panels&) = delete;
  Panels& operator=(const Panels&) = delete;

  // ---- the full-screen test ad
  void ShowFullScreenAd(const FullScreenPanelText& text, std::function<void()> onClose,
                        std::function<void()> onClick);
  // secondsLeft: until the close button works (0 once it does); progress: 0..1 of that wait.
  void UpdateFullScreenAd(float secondsLeft, float progress, bool closeAvailable);
  void HideFullScreenAd();
  bool fullScreenAdVisible() const;

  // ---- banners and medium rectangles (one view per ad unit)
  void ShowAdView(const std::string& unitId, AdFormat format, AdViewPosition position,
                  std::function<void()> onClick);
  void HideAdView(const std::string& unitId);
  void DestroyAdView(const std::string& unitId);
  bool adViewVisible(const std::string& unitId) const;
  // The screen the banners on it take at its bottom and top edges (medium rectangles, which come
  // and go with a popup, are not counted).
  ScreenInsets BannerInsets() const;

  // ---- a question with two answers; onAnswer(true) for yes. One panel per name.
  void ShowQuestion(const std::string& name, const std::string& title, const std::string& text,
                    const std::string& yesLabel, const std::string& noLabel,
                    std::function<void(bool)> onAnswer);
  void CloseQuestion(const std::string& name);
  bool questionVisible(const std::string& name) const;

 private:
  struct State;
  Engine& engine_;
  std::unique_ptr<State> state_;
};

}  // namespace engine::sdk
