/*
 * Turns the registered canvases into one flat list of placed graphics and serves drawing and hit
 * tests from it. Collect walks the live root canvases, Walk carries the inherited state down the
 * tree, and a sort puts the list in draw order. Draw reads that list forwards and the raycasts
 * read it backwards, so what is painted last is hit first. Each of these calls Collect itself and
 * thereby remakes the shared placed_, so neither references nor indices into it may be kept across
 * calls. Typed text takes a separate path, straight to the focused field.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/kinds.h"
#include "engine/ui/layout.h"

namespace engine::ui {

namespace {

bool Live(const Component* c) { return c && !c->destroyRequested() && c->isActiveAndEnabled(); }

// Gives the upright box around the four transformed corners. A rotated mask therefore clips to its
// bounding box, not to its slanted outline: a 100 by 100 square turned by 45 degrees clips to
// about 141 by 141.
Rect ScreenBounds(const glm::mat4& m, const Rect& r) {
  glm::vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (glm::vec2 c : corners) {
    glm::vec4 p = m * glm::vec4(c, 0.0f, 1.0f);
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {
  // The text typed this frame (window keys or a script) goes to the focused field, once the input
  // module has gathered it.
  engine.GetModule<Input>();
  textSystem_ = engine.AddSystem(Phase::Input, [this] {
    if (const std::string& typed = Input::inputString(); !typed.empty()) ProcessText(typed);
  });
  layoutSystem_ = engine.AddSystem(Phase::PostLate, [this] { UpdateLayout(); });
  raycaster_ = engine.GetModule<Raycasters>().Add(
      kRaycastPriority, [this](glm::vec2 screen, std::vector<RaycastResult>& out) { RaycastAll(screen, out); });
  auto& renderer = engine.GetModule<Renderer>();
  overlayPass_ = renderer.AddOverlayPass(kOverlayOrder, [this](Painter& p) { Draw(p); });
  // A screen-filling opaque interface hides every camera: they need not draw.
  renderer.SetScreenCovered([this] { return FirstVisible(Collect()) > 0 || coversFromFirst_; });
}

// The callbacks registered in the constructor capture this, so they must all be withdrawn here.
// The two modules are looked up with a null check because either may be absent by now.
UISystem::~UISystem() {
  engine_.RemoveSystem(textSystem_);
  engine_.RemoveSystem(layoutSystem_);
  if (auto* r = engine_.FindModule<Raycasters>()) r->Remove(raycaster_);
  if (auto* r = engine_.FindModule<Renderer>()) {
    r->RemoveOverlayPass(overlayPass_);
    r->SetScreenCovered(nullptr);
  }
}

// ---------------------------------------------------------------- screen

glm::vec2 UISystem::screenSize() const {
  if (screenOverride_) return *screenOverride_;
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UISystem::SetScreenSize(int width, int height) {
  // Sizes are held to at least one pixel: (0, 720) becomes 1 by 720.
  screenOverride_ = glm::vec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
}

void UISystem::ClearScreenSize() { screenOverride_.reset(); }

// ---------------------------------------------------------------- canvases

void UISystem::Register(Canvas* canvas) {
  // A repeated registration is ignored, which keeps a canvas from being drawn twice. The position
  // in this list also decides between root canvases of equal sorting order: the later one gets the
  // higher segment and draws on top.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UISystem::UpdateLayout() {
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    // Nested canvases are skipped as starting points, since they lie in the tree of their root.
    if (!Live(c) || !c->isRootCanvas()) continue;
    LayoutRebuilder::Rebuild(c->gameObject(), scratch_);
  }
  Collect();
}

// ---------------------------------------------------------------- placing

const std::vector<PlacedGraphic>& UISystem::Collect() {
  placed_.clear();
  segments_ = 0;
  sequence_ = 0;
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    if (!Live(c) || !c->isRootCanvas()) continue;
    RectTransform* rt = kinds::RectOf(c->gameObject());
    if (!rt) continue;
    // The root is placed before its matrix and rectangle are read, because everything below it is
    // computed from these two.
    c->PlaceRoot();
    WalkState s;
    s.world = c->transform().localToWorldMatrix();
    s.rect = rt->rect();
    s.canvas = c;
    s.sortingOrder = c->sortingOrder;
    s.segment = segments_++;
    Walk(c->gameObject(), s);
  }
  // The sequence is unique across the list, so the order is fully determined and an unstable sort
  // is enough. With root A (order 0, segment 0), a canvas nested in it that overrides to order 5
  // (segment 1) and root B (order 0, segment 2), the result is A, B, then the nested one.
  std::sort(placed_.begin(), placed_.end(), [](const PlacedGraphic& a, const PlacedGraphic& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.segment != b.segment) return a.segment < b.segment;
    return a.sequence < b.sequence;
  });
  return placed_;
}

// The state is passed by value, so what an object changes reaches its own subtree but not its
// siblings. The components are read in three passes (groups and canvases, masks, graphics), so
// their order on the object does not decide whether a group or mask affects a graphic beside it.
// Graphics are listed before the children are visited, which puts children on top of their parent
// within a segment.
void UISystem::Walk(GameObject& node, WalkState s) {
  const auto& comps = node.components();
  // Canvas groups, nested canvases and masks on this object shape what it and its subtree get.
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!Live(c)) continue;
    std::uint32_t k = kinds::Of(c);
    if (!(k & (kinds::kCanvasGroup | kinds::kCanvas))) continue;
    if (auto* group = kinds::As<CanvasGroup>(c, kinds::kCanvasGroup)) {
      // Such a group replaces the inherited values instead of combining with them. Under a parent
      // alpha of 0.5, a group of 0.5 gives 0.25 normally and 0.5 when it ignores its parents.
      if (group->ignoreParentGroups) {
        s.alpha = group->alpha;
        s.blocksRaycasts = group->blocksRaycasts;
      } else {
        s.alpha *= group->alpha;
        s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
      }
    } else if (auto* canvas = kinds::As<Canvas>(c, kinds::kCanvas); canvas && s.canvas != canvas) {
      s.canvas = canvas;
      // Without the override, the nested canvas keeps the outer order and segment and its graphics
      // stay interleaved with their surroundings. With it they form a segment of their own, which
      // even at an equal order draws after the rest of the enclosing one.
      if (canvas->overrideSorting) {
        s.sortingOrder = canvas->sortingOrder;
        s.segment = segments_++;
      }
    }
  }
  bool hiddenMaskGraphic = false;
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!Live(c)) continue;
    std::uint32_t k = kinds::Of(c);
    if (!(k & (kinds::kRectMask | kinds::kMask))) continue;
    bool isMask = false;
    if (k & kinds::kRectMask) {
      isMask = true;
    } else if (auto* mask = kinds::As<Mask>(c, kinds::kMask)) {
      isMask = true;
      hiddenMaskGraphic = hiddenMaskGraphic || !mask->showMaskGraphic;
    }
    if (isMask) {
      Rect bounds = ScreenBounds(s.world, s.rect);
      // Nested masks can only narrow the clip. The first one has nothing to intersect with, as an
      // unclipped state holds an empty rectangle.
      s.clip = s.clipped ? s.clip.Intersect(bounds) : bounds;
      s.clipped = true;
    }
  }
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!Live(c)) continue;
    std::uint32_t k = kinds::Of(c);
    if (!(k & (kinds::kGraphic | kinds::kParticles))) continue;
    auto* g = kinds::As<Graphic>(c, kinds::kGraphic);
    auto* ps = g ? nullptr : kinds::As<ParticleSystem>(c, kinds::kParticles);
    if (!g && !ps) continue;
    // The cameras must leave the system alone from here on, or it would appear twice.
    if (ps) ps->drawInWorld = false;
    PlacedGraphic p;
    p.graphic = g;
    p.particles = ps;
    p.canvas = s.canvas;
    p.localToScreen = s.world;
    p.rect = s.rect;
    p.clip = s.clip;
    p.clipped = s.clipped;
    p.alpha = s.alpha;
    p.blocksRaycasts = s.blocksRaycasts;
    // A hidden mask graphic is still listed, because the raycasts do not look at this flag and can
    // hit it.
    p.drawn = !hiddenMaskGraphic;
    p.sortingOrder = s.sortingOrder;
    p.segment = s.segment;
    p.sequence = sequence_++;
    placed_.push_back(p);
  }
  const auto& children = node.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    GameObject* child = children[i];
    if (!child->activeInHierarchy() || child->destroyRequested()) continue;
    WalkState cs = s;
    if (RectTransform* rt = kinds::RectOf(*child)) {
      // Apply comes before localMatrix is read below, so that the matrix belongs to the placement
      // in the parent's current rectangle.
      rt->Apply(s.rect);
      glm::vec2 size = rt->SizeIn(s.rect);
      glm::vec2 pivot = rt->pivot();
      // The local origin is the pivot: a size of 100 by 40 with pivot (0.5, 0.5) spans -50 to 50
      // and -20 to 20.
      cs.rect = Rect(-pivot * size, size);
    } else {
      // A child without a RectTransform has no area, and rectangles below it are placed against
      // this empty one.
      cs.rect = Rect{};
    }
    cs.world = s.world * child->transform().localMatrix();
    Walk(*child, cs);
  }
}

// ---------------------------------------------------------------- raycasts

void UISystem::RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) {
  Collect();
  // Going from the end of the draw order yields the nearest hit first.
  for (std::size_t i = placed_.size(); i-- > 0;) {
    const PlacedGraphic& p = placed_[i];
    if (!p.graphic || !p.blocksRaycasts || !p.graphic->raycastTarget) continue;
    // The clip is in screen pixels, so it is tested before the point is converted to local space.
    if (p.clipped && !p.clip.Contains(screen)) continue;
    glm::vec2 local;
    if (!rect_utility::ScreenToLocal(p.localToScreen, screen, local)) continue;
    if (!p.graphic->HitTest(local, p.rect)) continue;
    RaycastResult r;
    GameObject& go = p.graphic->gameObject();
    r.gameObject = &go;
    r.distance = 0.0f;
    r.worldPosition = glm::vec3(screen, 0.0f);
    r.screenPosition = screen;
    // The list index serves as the order, which makes hits comparable across canvases: of three
    // placed graphics, the topmost reports 2.
    r.sortingOrder = static_cast<int>(i);
    r.layer = go.layer();
    r.module = "UI";
    out.push_back(std::move(r));
  }
}

std::vector<RaycastResult> UISystem::RaycastAll(glm::vec2 screen) {
  std::vector<RaycastResult> out;
  RaycastAll(screen, out);
  return out;
}

// Applies the same tests as RaycastAll but stops at the first hit and builds no results. The two
// sets of conditions must be kept alike.
bool UISystem::IsPointerOverUI(glm::vec2 screen) {
  Collect();
  for (std::size_t i = placed_.size(); i-- > 0;) {
    const PlacedGraphic& p = placed_[i];
    if (!p.graphic || !p.blocksRaycasts || !p.graphic->raycastTarget) continue;
    if (p.clipped && !p.clip.Contains(screen)) continue;
    glm::vec2 local;
    if (rect_utility::ScreenToLocal(p.localToScreen, screen, local) && p.graphic->HitTest(local, p.rect)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- drawing

std::size_t UISystem::FirstVisible(const std::vector<PlacedGraphic>& placed) const {
  coversFromFirst_ = false;
  const glm::vec2 screen = screenSize();
  for (std::size_t i = placed.size(); i-- > 0;) {
    const PlacedGraphic& p = placed[i];
    // Anything that might let the layers below show through is passed over; wrongly accepting a
    // graphic here would make those layers vanish.
    if (!p.graphic || p.particles || !p.drawn || p.alpha < 1.0f || !p.graphic->visible()) continue;
    if (!p.graphic->isActiveAndEnabled()) continue;
    // The clip has to contain the whole screen, otherwise the graphic is cut short of an edge.
    if (p.clipped && (p.clip.x > 0.0f || p.clip.y > 0.0f || p.clip.xMax() < screen.x || p.clip.yMax() < screen.y)) continue;
    // Only an unrotated rectangle reaching every edge.
    const glm::mat4& m = p.localToScreen;
    if (std::abs(m[0][1]) > 1e-4f || std::abs(m[1][0]) > 1e-4f || m[0][0] <= 0.0f || m[1][1] <= 0.0f) continue;
    glm::vec4 lo = m * glm::vec4(p.rect.x, p.rect.y, 0, 1), hi = m * glm::vec4(p.rect.xMax(), p.rect.yMax(), 0, 1);
    // Half a pixel of slack absorbs rounding. On a screen 1920 wide, a span from 0.4 to 1919.6
    // counts as covering, while one starting at 0.6 does not.
    if (lo.x > 0.5f || lo.y > 0.5f || hi.x < screen.x - 0.5f || hi.y < screen.y - 0.5f) continue;
    if (!p.graphic->OpaqueOver(p.rect)) continue;
    coversFromFirst_ = i == 0;
    return i;
  }
  return 0;
}

void UISystem::Draw(Painter& painter) {
  Collect();
  std::size_t first = FirstVisible(placed_);
  for (std::size_t i = first; i < placed_.size(); ++i) {
    const PlacedGraphic& p = placed_[i];
    if (p.clipped && (p.clip.width <= 0.0f || p.clip.height <= 0.0f)) continue;
    if (p.particles) {
      if (p.clipped) painter.PushClip(p.clip);
      // Graphics receive their alpha through the DrawContext; particles get it from the painter's
      // stack. Pushes and pops must stay paired on this path.
      painter.PushAlpha(p.alpha);
      p.particles->DrawParticles(painter, glm::mat4(1.0f));
      painter.PopAlpha();
      if (p.clipped) painter.PopClip();
      continue;
    }
    if (!p.drawn || !p.graphic->visible()) continue;
    DrawContext ctx;
    ctx.localToScreen = p.localToScreen;
    ctx.rect = p.rect;
    ctx.alpha = p.alpha;
    // The length of the transformed y axis gives screen pixels per local unit, and it holds under
    // rotation: scale 2 turned by 90 degrees has the column (-2, 0), still of length 2.
    ctx.scale = std::sqrt(p.localToScreen[1][0] * p.localToScreen[1][0] + p.localToScreen[1][1] * p.localToScreen[1][1]);
    ctx.canvas = p.canvas;
    if (p.clipped) painter.PushClip(p.clip);
    p.graphic->Draw(painter, ctx);
    if (p.clipped) painter.PopClip();
  }
}

// ---------------------------------------------------------------- text input

InputField* UISystem::focusedInputField() const { return dynamic_cast<InputField*>(focused_.get()); }

void UISystem::SetFocusedInputField(InputField* field) {
  InputField* old = focusedInputField();
  if (old == field) return;
  // The new focus is stored first, so code that runs during the old field's deactivation already
  // sees it. Passing null just clears the focus.
  focused_ = field;
  if (old) old->DeactivateInputField();
}

void UISystem::ProcessText(std::string_view text) {
  // With no field focused, the text is dropped.
  if (InputField* f = focusedInputField()) f->ProcessText(text);
}

// ---------------------------------------------------------------- current engine

std::vector<RaycastResult> RaycastAll(glm::vec2 screen) {
  return Engine::Get().GetModule<UISystem>().RaycastAll(screen);
}

bool IsPointerOverUI(glm::vec2 screen) { return Engine::Get().GetModule<UISystem>().IsPointerOverUI(screen); }

}  // namespace engine::ui
