#pragma once
// Fitting the interface, backgrounds and play fields to the screen's shape.
//
//   FixResolutionCanvasaa  picks the canvas scaler's width-or-height match from a table by the
//                          screen's height / width, when the scene starts and every frame.
//   BackGroundScaleFit     grows a full-screen background once so it keeps covering screens of
//                          any other shape than 9:16 (it never shrinks).
//   GamePlayScale          shrinks a scene's play field on screens of any other shape than 9:16.
//
// "The screen" is the game's logical screen (engine::Screen; the canvases' screen for the
// canvas table), which stands for the phone's display.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "toolkit/enum_names.h"

namespace engine::ui {
class CanvasScaler;
class RectTransform;
}  // namespace engine::ui

namespace Hv::Tools {

struct FixResolutionData {
  float min = 0.0f;    // the lowest height / width this entry applies to
  float match = 0.0f;  // the scaler's match: 0 follows the width, 1 the height
  std::string description;
};

enum class SCREEN_TYPE : int { PORTRAIT = 0, LANDSCAPE = 1 };

class FixResolutionCanvasaa : public engine::Component {
 public:
  SCREEN_TYPE screenType = SCREEN_TYPE::PORTRAIT;
  // Walked in order; the first entry with min <= ratio wins, so list them from the highest min
  // down. The ratio is height / width in both modes.
  std::vector<FixResolutionData> portraitData;
  std::vector<FixResolutionData> landscapeData;
  float ratio = 0.0f;  // the last measured height / width
  engine::Weak<engine::ui::CanvasScaler> canvasScaler;

  bool CheckRatio(const FixResolutionData& data) const { return data.min <= ratio; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Fit();
};

}  // namespace Hv::Tools

namespace QuorTools {

class BackGroundScaleFit : public engine::Component {
 public:
  engine::Weak<engine::ui::RectTransform> rectTransform;  // its own when empty
  float resolutionX = 0.0f;
  float resolutionY = 0.0f;
  float ratioX = 0.0f;
  float ratioY = 0.0f;

  // The factor the size is multiplied by for a screen of that size (at least 1).
  static float ScaleFactor(float width, float height);

 protected:
  void Awake() override;
  void Start() override;
};

template <>
struct EnumTable<Hv::Tools::SCREEN_TYPE> {
  using E = Hv::Tools::SCREEN_TYPE;
  static constexpr EnumEntry<E> entries[] = {{E::PORTRAIT, "PORTRAIT"}, {E::LANDSCAPE, "LANDSCAPE"}};
};

}  // namespace QuorTools

namespace Tranquo {

class GamePlayScale : public engine::Component {
 public:
  // The play field's scale, shared by every instance: width / height over 9 / 16 on narrower
  // screens, 9 / 16 over width / height on wider ones.
  static inline float aspectRatio = 1.0f;

  static float AspectRatioFor(float width, float height);

 protected:
  void Start() override;
};

}  // namespace Tranquo
