#include "shell/play_area.h"

#include <algorithm>

#include <glm/vector_relational.hpp>
#include <glm/common.hpp>

#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/sdk/panels.h"
#include "engine/sdk/sdk_module.h"
#include "engine/ui/rect_transform.h"

namespace Tranquo {
namespace {

engine::sdk::ScreenInsets Insets() {
  engine::Engine* e = engine::Engine::Current();
  engine::sdk::SdkModule* sdk = e ? e->FindModule<engine::sdk::SdkModule>() : nullptr;
  return sdk ? sdk->panels().BannerInsets() : engine::sdk::ScreenInsets{};
}

}  // namespace

float PlayArea::BannerBottom() { return Insets().bottom; }

float PlayArea::BannerTop() { return Insets().top; }

engine::Rect PlayArea::ScreenRect() {
  const engine::sdk::ScreenInsets insets = Insets();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  const float bottom = std::min(insets.bottom, height);
  const float top = std::clamp(height - insets.top, bottom, height);
  return engine::Rect::MinMax(0.0f, bottom, width, top);
}

engine::Rect PlayArea::WorldRect(const engine::Camera& camera) {
  const engine::Rect screen = ScreenRect();
  const glm::vec3 lo = camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  const glm::vec3 hi = camera.ScreenToWorldPoint({screen.xMax(), screen.yMax(), 0.0f});
  return engine::Rect::MinMax(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y));
}

void KeepClearOfBanners::Apply() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  engine::Transform* up = transform().parent();
  auto* parent = rect && up ? up->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect || !parent) return;
  if (!captured_) {
    builtMin_ = rect->offsetMin();
    builtMax_ = rect->offsetMax();
    captured_ = true;
  }
  const engine::sdk::ScreenInsets insets = Insets();
  float perPixel = 1.0f;  // canvas units per screen pixel
  const float onScreen = parent->ScreenRect().height;
  if (onScreen > 0.0f) perPixel = parent->rect().height / onScreen;
  const glm::vec2 min{builtMin_.x, builtMin_.y + insets.bottom * perPixel};
  const glm::vec2 max{builtMax_.x, builtMax_.y - insets.top * perPixel};
  if (glm::any(glm::greaterThan(glm::abs(rect->offsetMin() - min), glm::vec2(0.01f)))) rect->SetOffsetMin(min);
  if (glm::any(glm::greaterThan(glm::abs(rect->offsetMax() - max), glm::vec2(0.01f)))) rect->SetOffsetMax(max);
}

void CentreInPlayArea::Fit() {
  engine::Camera* cam = camera.get();
  if (!cam) return;
  const engine::Rect area = PlayArea::ScreenRect();
  const float ppu = 960.0f / cam->orthographicSize;
  const float centreScreen = area.y + (area.height - topRoom) * 0.5f;
  const float centreWorld = (contentTop + contentBottom) * 0.5f;
  glm::vec3 p = cam->transform().position();
  p.y = centreWorld - (centreScreen - 960.0f) / ppu;
  cam->transform().SetPosition(p);
}

}  // namespace Tranquo
