/*
 * Measures the screen and adapts a canvas, a background or a play field to its shape. The canvas
 * is fitted again every frame, while the other two scale once at start.
 */
#include "toolkit/screen_fit.h"

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace Hv::Tools {

void FixResolutionCanvasaa::Start() {
  canvasScaler = GetComponent<engine::ui::CanvasScaler>();
  Fit();
}

void FixResolutionCanvasaa::Update() { Fit(); }

void FixResolutionCanvasaa::Fit() {
  glm::vec2 screen = engine().GetModule<engine::ui::UISystem>().screenSize();
  ratio = screen.y / screen.x;
  const std::vector<FixResolutionData>& table =
      screenType == SCREEN_TYPE::LANDSCAPE ? landscapeData : portraitData;
  // For a 1080 x 1920 screen the ratio is about 1.78, so with minimums 2.0, 1.7 and 0 the second
  // entry wins. If no entry fits, the scaler keeps its current match.
  for (const FixResolutionData& data : table) {
    if (!CheckRatio(data)) continue;
    if (engine::ui::CanvasScaler* scaler = canvasScaler.get()) scaler->matchWidthOrHeight = data.match;
    return;
  }
}

}  // namespace Hv::Tools

namespace QuorTools {

float BackGroundScaleFit::ScaleFactor(float width, float height) {
  float rx = width / 720.0f;
  float ry = height / 1280.0f;
  // A 1440 x 1280 screen gives 1.125 / 0.5625 = 2; a 720 x 1600 one takes the other branch and
  // gives 1.25.
  if (rx > ry) return (width / height) / 0.5625f;
  return (height / width) / 1.7777778f;
}

void BackGroundScaleFit::Awake() {
  resolutionX = static_cast<float>(engine::Screen::width());
  resolutionY = static_cast<float>(engine::Screen::height());
}

void BackGroundScaleFit::Start() {
  if (!rectTransform) rectTransform = GetComponent<engine::ui::RectTransform>();
  ratioX = resolutionX / 720.0f;
  ratioY = resolutionY / 1280.0f;
  engine::ui::RectTransform* rect = rectTransform.get();
  if (!rect || resolutionX <= 0.0f || resolutionY <= 0.0f) return;
  // This multiplies the current size, so running it twice would apply the factor twice.
  rect->SetSizeDelta(rect->sizeDelta() * ScaleFactor(resolutionX, resolutionY));
}

}  // namespace QuorTools

namespace Tranquo {

float GamePlayScale::AspectRatioFor(float width, float height) {
  float a = width / height;
  // 720 x 1600 gives 0.45 / 0.5625 = 0.8, and 1440 x 1280 gives 0.5625 / 1.125 = 0.5.
  return a <= 0.5625f ? a / 0.5625f : 0.5625f / a;
}

void GamePlayScale::Start() {
  aspectRatio =
      AspectRatioFor(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  transform().SetLocalScale(glm::vec3(aspectRatio));
}

}  // namespace Tranquo
