/*
 * Works out a centre and one even scale from the play area and writes them to the sheet on start
 * and in each late update, so a changed area is followed without any event.
 */
#include "minigames/fidget/bubblewrap/sheet_fit.h"

#include <algorithm>
#include <cmath>

#include "shell/play_area.h"

namespace Tranquo::MiniGame::BubblWrap {

SheetFit::Placement SheetFit::PlaceIn(const engine::Rect& area) const {
  const float bottom = area.y + margin;
  const float top = area.yMax() - topRoom;
  Placement p;
  // The tighter side decides: 14.8 units of free height for a 16.4 sheet give about 0.9 if the
  // width allows it.
  p.scale = std::clamp(std::min((top - bottom) / sheetSize.y, area.width / sheetSize.x), 0.1f, 1.0f);
  p.centre = {area.center().x, (bottom + top) * 0.5f};
  return p;
}

void SheetFit::Fit() {
  engine::Camera* cam = camera.get();
  if (!cam) cam = engine::Camera::main();
  if (!cam) return;
  const Placement p = PlaceIn(PlayArea::WorldRect(*cam));
  engine::Transform& t = transform();
  const glm::vec3 at = t.position();
  // Differences too small to see don't touch the transform.
  if (std::abs(at.x - p.centre.x) > 1e-4f || std::abs(at.y - p.centre.y) > 1e-4f) {
    t.SetPosition({p.centre.x, p.centre.y, at.z});
  }
  if (std::abs(t.localScale().x - p.scale) > 1e-4f) t.SetLocalScale(glm::vec3(p.scale, p.scale, 1.0f));
}

}  // namespace Tranquo::MiniGame::BubblWrap
