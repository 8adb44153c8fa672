/*
 * Sorts components into bit flags by running a series of dynamic casts once per concrete type. The
 * result is kept in a table keyed by type and copied into each component, so later queries are a
 * single bit test. RectOf uses those bits to find an object's rectangle without a cast that can
 * fail.
 */
#include "engine/ui/kinds.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine::ui::kinds {

namespace {
// Marks a cached answer as present, so that a component with no role at all (bits 0) is not looked
// up again. Role bits must stay below bit 31.
constexpr std::uint32_t kFound = 1u << 31;
}

std::uint32_t Of(const Component* c) {
  if (!c) return 0;
  // Each component remembers its answer; the table serves the first ask of each object.
  if (c->uiKinds_ & kFound) return c->uiKinds_ & ~kFound;
  static std::unordered_map<const std::type_info*, std::uint32_t> known;
  // typeid gives the dynamic type, which is complete only after construction; asking from a base
  // constructor would cache the wrong roles.
  const std::type_info* t = &typeid(*c);
  auto it = known.find(t);
  if (it != known.end()) {
    c->uiKinds_ = it->second | kFound;
    return it->second;
  }
  std::uint32_t k = 0;
  if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
  if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<const CanvasGroup*>(c)) k |= kCanvasGroup;
  if (dynamic_cast<const RectMask2D*>(c)) k |= kRectMask;
  if (dynamic_cast<const Mask*>(c)) k |= kMask;
  if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
  if (dynamic_cast<const ParticleSystem*>(c)) k |= kParticles;
  if (dynamic_cast<const ILayoutElement*>(c)) k |= kLayoutElement;
  if (dynamic_cast<const ILayoutController*>(c)) k |= kLayoutController;
  if (dynamic_cast<const LayoutElement*>(c)) k |= kLayoutOverride;
  if (dynamic_cast<const CanvasScaler*>(c)) k |= kCanvasScaler;
  known.emplace(t, k);
  c->uiKinds_ = k | kFound;
  return k;
}

RectTransform* RectOf(const GameObject& g) {
  for (const auto& c : g.components()) {
    // The static cast is sound because the bit is set only where the dynamic cast to RectTransform
    // succeeded.
    if ((Of(c.get()) & kRectTransform) && !c->destroyRequested()) return static_cast<RectTransform*>(c.get());
  }
  return nullptr;
}

}  // namespace engine::ui::kinds
