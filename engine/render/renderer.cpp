/*
 * Keeps raw-pointer lists of the components, cameras, lights and sorting groups that register
 * themselves, and turns them into frames. The constructor hooks two systems: the render one goes
 * through DrawFrame to Render, which runs DrawCamera for each camera and then the overlay passes;
 * the late one runs Simulate. An object's renderer_ back pointer mirrors its place in a list, so
 * Add and Remove must change both together. Scratch lists such as items_, opaque_ and
 * cameraSnapshot_ are members so that their storage is reused between frames, which means Render
 * must not be entered again while it runs.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/pointer.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_component.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_group.h"

namespace engine {

// ---------------------------------------------------------------- RenderComponent

RenderComponent::~RenderComponent() {
  // Remove clears renderer_, so when OnDestroy has already run this does nothing; it catches a
  // component destroyed without that call.
  if (renderer_) renderer_->Remove(this);
}

void RenderComponent::Awake() { engine().GetModule<Renderer>().Add(this); }

void RenderComponent::OnDestroy() {
  if (renderer_) renderer_->Remove(this);
}

void RenderComponent::SetSortingLayerName(std::string_view name) {
  // The id is looked up once, here: a layer of this name added later doesn't change a component
  // that already fell back to id 0.
  int id = engine().GetModule<Renderer>().SortingLayerId(name);
  if (id < 0) {
    Log::Warning("Unknown sorting layer '", name, "' on ", gameObject().name(), "; using Default");
    id = 0;
  }
  sortingLayerID = id;
}

std::string RenderComponent::sortingLayerName() const {
  return engine().GetModule<Renderer>().SortingLayerName(sortingLayerID);
}

float RenderComponent::SortDepth(const CameraView& view) const { return view.Depth(transform().position()); }

// ---------------------------------------------------------------- Light

Light::~Light() {
  if (renderer_) renderer_->Remove(this);
}
void Light::Awake() { engine().GetModule<Renderer>().Add(this); }
void Light::OnDestroy() {
  if (renderer_) renderer_->Remove(this);
}

// ---------------------------------------------------------------- Renderer

Renderer::Renderer(Engine& engine) : engine_(engine) {
  renderSystem_ = engine.AddSystem(Phase::Render, [this] {
    Display* display = Display::Current();
    if (!display || !display->canDraw()) return;
    if (!display->drawsOnDemand()) {
      DrawFrame(*display, false);
      return;
    }
    // Every pass runs, so what drawing caches (atlas places, pictures painted when they first
    // show) and what is drawn into textures is as in a drawn frame; the screen's pixels wait.
    if (gpu::Device* device = display->device()) device->SetDiscardScreen(true);
    DrawFrame(*display, false);
    if (gpu::Device* device = display->device()) device->SetDiscardScreen(false);
    // Drawn again when something reads it, with the clock this frame had (a read comes in a later
    // frame's input, before anything else has moved).
    deferredTime_ = engine_.time();
    display->DeferFrame(this, [this, display] {
      // The swap puts the waiting frame's clock in place for the redraw; the second one restores
      // the live clock and leaves the saved one in deferredTime_ as it was.
      std::swap(engine_.time(), deferredTime_);
      DrawFrame(*display, true);
      std::swap(engine_.time(), deferredTime_);
    });
  });
  simulateSystem_ = engine.AddSystem(Phase::PostLate, [this] { Simulate(engine_.time().deltaTime); });
  engine.GetModule<Raycasters>().SetScreenRay([this](glm::vec2 screen) -> std::optional<Ray> {
    Camera* cam = mainCamera();
    if (!cam) return std::nullopt;
    return cam->ScreenPointToRay(screen);
  });
}

Renderer::~Renderer() {
  // The deferred frame's closure holds this renderer, so it is dropped before the renderer goes
  // away.
  if (Display* display = Display::Current()) display->DropFrame(this);
  engine_.RemoveSystem(renderSystem_);
  engine_.RemoveSystem(simulateSystem_);
  if (Raycasters* r = engine_.FindModule<Raycasters>()) r->SetScreenRay(nullptr);
  // Objects that outlive the module find a null back pointer, so their destructors no longer call
  // Remove on it.
  for (RenderComponent* c : components_) c->renderer_ = nullptr;
  for (Camera* c : cameras_) c->renderer_ = nullptr;
  for (Light* l : lights_) l->renderer_ = nullptr;
}

int Renderer::AddSortingLayer(const std::string& name) {
  int existing = SortingLayerId(name);
  if (existing >= 0) return existing;
  layers_.push_back({nextLayerId_, name});
  return nextLayerId_++;
}

int Renderer::SortingLayerId(std::string_view name) const {
  for (const auto& l : layers_) {
    if (l.name == name) return l.id;
  }
  return -1;
}

std::string Renderer::SortingLayerName(int id) const {
  for (const auto& l : layers_) {
    if (l.id == id) return l.name;
  }
  return "Default";
}

int Renderer::SortingLayerOrder(int id) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].id == id) return static_cast<int>(i);
  }
  return 0;
}

int Renderer::AddOverlayPass(int order, std::function<void(Painter&)> pass) {
  int id = nextPassId_++;
  // upper_bound lands after entries of equal order: with orders 0, 10, 20 a new 10 goes in at
  // index 2, between the old 10 and the 20.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order, [](int o, const Pass& p) { return o < p.order; });
  passes_.insert(at, Pass{id, order, std::move(pass)});
  return id;
}

void Renderer::RemoveOverlayPass(int id) {
  for (auto& p : passes_) {
    // Only the function is emptied. Erasing here would shift the entries under Render's index loop
    // when a pass removes itself or another; Render sweeps the empty ones out after its walk.
    if (p.id == id) p.fn = nullptr;
  }
}

void Renderer::Add(RenderComponent* c) {
  if (c->renderer_ == this) return;
  c->renderer_ = this;
  // A serial is given once and kept through a later Remove and Add, so the tie-break order doesn't
  // change. Counting starts at 1, which leaves 0 to mean none yet; components, cameras and groups
  // draw from the same counter.
  if (c->serial_ == 0) c->serial_ = nextSerial_++;
  components_.push_back(c);
}

void Renderer::Remove(RenderComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
  c->renderer_ = nullptr;
}

void Renderer::Add(Camera* c) {
  if (c->renderer_ == this) return;
  c->renderer_ = this;
  if (c->serial_ == 0) c->serial_ = nextSerial_++;
  cameras_.push_back(c);
}

void Renderer::Remove(Camera* c) {
  auto it = std::find(cameras_.begin(), cameras_.end(), c);
  if (it != cameras_.end()) cameras_.erase(it);
  // camerasInOrder returns ordered_ by reference, so the pointer has to leave that list as well.
  ordered_.erase(std::remove(ordered_.begin(), ordered_.end(), c), ordered_.end());
  c->renderer_ = nullptr;
}

void Renderer::Add(Light* l) {
  if (l->renderer_ == this) return;
  l->renderer_ = this;
  lights_.push_back(l);
}

void Renderer::Remove(Light* l) {
  auto it = std::find(lights_.begin(), lights_.end(), l);
  if (it != lights_.end()) lights_.erase(it);
  l->renderer_ = nullptr;
}

void Renderer::Add(SortingGroup* g) {
  if (g->renderer_ == this) return;
  g->renderer_ = this;
  if (g->serial_ == 0) g->serial_ = nextSerial_++;
  groups_.push_back(g);
}

void Renderer::Remove(SortingGroup* g) {
  auto it = std::find(groups_.begin(), groups_.end(), g);
  if (it != groups_.end()) groups_.erase(it);
  g->renderer_ = nullptr;
}

SortingGroup* Renderer::SortingGroupOf(const RenderComponent& c) const {
  if (groups_.empty()) return nullptr;
  for (const GameObject* go = &c.gameObject(); go; go = go->parent()) {
    // The walk starts at the component's own object. A disabled or dying group is passed over and
    // the search goes on upward; the first usable one wins, so a group nested in another ignores
    // the outer one's keys.
    SortingGroup* g = go->GetComponent<SortingGroup>();
    if (g && g->isActiveAndEnabled() && !g->destroyRequested()) return g;
  }
  return nullptr;
}

const std::vector<Camera*>& Renderer::camerasInOrder() {
  ordered_.clear();
  for (Camera* c : cameras_) {
    if (c->isActiveAndEnabled() && !c->destroyRequested()) ordered_.push_back(c);
  }
  // A total order, so an unstable sort (which needs no scratch buffer) gives the same list.
  std::sort(ordered_.begin(), ordered_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->serial() < b->serial();
  });
  return ordered_;
}

Camera* Renderer::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
    // A tagged camera beats an untagged one, and within the same kind the lowest serial wins. With
    // untagged 1, tagged 5 and tagged 3 in list order, first goes 1, 5, 3. Camera depth plays no
    // part.
    if (c->gameObject().CompareTag("MainCamera")) {
      if (!first || !first->gameObject().CompareTag("MainCamera") || c->serial() < first->serial()) first = c;
    } else if (!first || (!first->gameObject().CompareTag("MainCamera") && c->serial() < first->serial())) {
      first = c;
    }
  }
  return first;
}

void Renderer::Simulate(float dt) {
  simulating_.clear();
  for (RenderComponent* c : components_) {
    if (c->wantsSimulation()) simulating_.push_back(c);
  }
  // A simulation may destroy or add objects; the copy keeps the walk safe.
  for (RenderComponent* c : simulating_) {
    // An earlier Simulate in this walk may have taken the component off the list, which clears its
    // renderer_.
    if (c->renderer_ != this) continue;
    if (!c->isActiveAndEnabled()) continue;
    c->Simulate(dt);
  }
}

namespace {

// Fills d, keeping the room its light list already has.
void CameraDataOf(const CameraView& view, const Renderer& renderer, gpu::CameraData& d) {
  // Builds a projection that lands in the camera's pixelRect within the whole screen's clip space.
  // d is reused for camera after camera, so the lights of the one before must go first.
  d.lights.clear();
  d.active = true;
  d.orthographic = view.orthographic;
  // A far plane at or before the near one is moved just past it, to keep f - n from being zero in
  // the divisions below: near 0.3 and far 0.3 give f = 0.301.
  const float n = view.nearClip, f = std::max(view.farClip, view.nearClip + 1e-3f);
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const Rect& pr = view.pixelRect;
  glm::mat4 p(0.0f);
  // Centre of pixelRect in clip space, where the screen runs from -1 to 1. On a 1080 wide screen a
  // rect with x 540 and width 540 gives tx = 1620 / 1080 - 1 = 0.5.
  const float tx = (2.0f * pr.x + pr.width) / W - 1.0f, ty = (2.0f * pr.y + pr.height) / H - 1.0f;
  if (view.orthographic) {
    d.depthA = 2.0f / (f - n);
    d.depthB = -(f + n) / (f - n);
    p[0][0] = pr.width / (W * view.orthographicSize * view.aspect);
    // A point orthographicSize above the middle reaches the rect's top edge: 960 pixels of a 1920
    // screen scale it to 0.5, half the rect's clip height of 1.
    p[1][1] = pr.height / (H * view.orthographicSize);
    p[3][0] = tx;
    p[3][1] = ty;
    p[2][2] = d.depthA;
    p[3][2] = d.depthB;
    p[3][3] = 1.0f;
  } else {
    d.depthA = (f + n) / (f - n);
    d.depthB = -2.0f * f * n / (f - n);
    p[0][0] = pr.width / (W * view.tanHalfFov * view.aspect);
    p[1][1] = pr.height / (H * view.tanHalfFov);
    // The offset sits in the z column because w is z here (p[2][3] = 1): tx * z divided by w gives
    // tx back.
    p[2][0] = tx;
    p[2][1] = ty;
    p[2][2] = d.depthA;
    p[3][2] = d.depthB;
    p[2][3] = 1.0f;
  }
  d.viewProj = p * view.worldToCamera;
  d.worldToCamera = view.worldToCamera;
  d.position = view.position;
  d.forward = view.forward;
  const Color& a = renderer.ambientLight;
  d.ambient = {a.r, a.g, a.b};
  for (const Light* l : renderer.lights()) {
    if (!l->isActiveAndEnabled()) continue;
    gpu::LightData ld;
    if (l->type == LightType::Directional) {
      ld.position = glm::vec4(-l->transform().forward(), 0.0f);
    } else {
      ld.position = glm::vec4(l->transform().position(), 1.0f);
    }
    ld.color = glm::vec4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, l->range);
    d.lights.push_back(ld);
  }
}

bool FullScreen(const Rect& r) {
  return r.x <= 0.0f && r.y <= 0.0f && r.xMax() >= static_cast<float>(Screen::width()) &&
         r.yMax() >= static_cast<float>(Screen::height());
}

}  // namespace

void Renderer::DrawFrame(Display& display, bool again) {
  Painter& painter = display.BeginFrame(again);
  Render(painter);
  display.Present();
}

const Renderer::Stats& Renderer::stats() {
  if (Display* display = Display::Current()) display->DrawDeferredFrame();
  return stats_;
}

void Renderer::Render(Painter& painter) {
  stats_ = {};
  // A draw may touch the camera list; walk a copy.
  cameraSnapshot_ = camerasInOrder();
  if (screenCovered_ && screenCovered_()) cameraSnapshot_.clear();
  // Clear once: a first camera filling the whole screen with its colour clears for us.
  bool covered = !cameraSnapshot_.empty() && cameraSnapshot_.front()->clearFlags == CameraClearFlags::SolidColor &&
                 FullScreen(cameraSnapshot_.front()->View().pixelRect);
  if (!covered) painter.Clear(Color::Black());  // (skipped cameras: the overlay paints over it)
  for (Camera* cam : cameraSnapshot_) {
    DrawCamera(*cam, painter);
    ++stats_.cameras;
  }
  for (std::size_t i = 0; i < passes_.size(); ++i) {
    if (passes_[i].fn) {
      // The copy keeps the running function alive when its own entry is emptied or an insertion
      // moves the vector's storage.
      auto fn = passes_[i].fn;  // a pass may add or remove passes
      fn(painter);
    }
  }
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [](const Pass& p) { return !p.fn; }), passes_.end());
  painter.Flush();
  stats_.triangles = static_cast<int>(painter.trianglesDrawn());
  stats_.drawCalls = static_cast<int>(painter.drawCalls());
}

void Renderer::DrawCamera(Camera& camera, Painter& painter) {
  CameraView view = camera.View();
  if (view.pixelRect.width <= 0 || view.pixelRect.height <= 0) return;
  bool partial = !FullScreen(view.pixelRect);
  if (partial) painter.PushClip(view.pixelRect);
  if (camera.clearFlags == CameraClearFlags::SolidColor)
    painter.ClearRect(view.pixelRect, camera.backgroundColor.WithAlpha(1.0f));
  else if (camera.clearFlags == CameraClearFlags::Depth)
    painter.ClearDepth(view.pixelRect);
  CameraDataOf(view, *this, cameraData_);
  painter.BeginWorld(cameraData_);

  opaque_.clear();
  items_.clear();
  // opaque_ travels in the context by reference: CollectOpaque can queue into it, and DrawOpaque
  // sorts and draws it.
  FrameContext frame{painter, view, *this, opaque_};
  for (RenderComponent* c : components_) {
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
    int layer = c->gameObject().layer();
    // The range test comes first so the shift stays within an int's bits; layer 5 tests mask value
    // 32.
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1 << layer))) continue;
    if (c->CollectOpaque(frame)) {
      ++stats_.drawn;
      continue;
    }
    const int sortingLayer = SortingLayerOrder(c->sortingLayerID);
    const float depth = c->SortDepth(view);
    if (const SortingGroup* g = SortingGroupOf(*c)) {
      // unit keeps a group's members together: two groups equal in layer, order and depth still
      // differ in it, so their members don't mix. The 2^40 offset puts groups after lone
      // components on such a tie: group serial 3 gives 1099511627779.
      constexpr long long kGroups = 1LL << 40;
      items_.push_back({SortingLayerOrder(g->sortingLayerID), g->sortingOrder, view.Depth(g->transform().position()),
                        kGroups + g->serial(), sortingLayer, c->sortingOrder, depth, c->serial(), c});
    } else {
      items_.push_back({sortingLayer, c->sortingOrder, depth, c->serial(), sortingLayer, c->sortingOrder, depth,
                        c->serial(), c});
    }
  }
  DrawOpaque(frame);
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // far first
    if (a.unit != b.unit) return a.unit < b.unit;
    if (a.innerLayer != b.innerLayer) return a.innerLayer < b.innerLayer;
    if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
    if (a.innerDepth != b.innerDepth) return a.innerDepth > b.innerDepth;
    return a.serial < b.serial;
  });
  for (const Item& it : items_) {
    it.component->Draw(frame);
    ++stats_.drawn;
  }
  painter.EndWorld();
  if (partial) painter.PopClip();
}

void Renderer::DrawOpaque(FrameContext& frame) {
  if (opaque_.empty()) return;
  // Opaque before cut-out; within a queue by material, then by mesh (copies of a mesh draw as one
  // instanced call), then near to far so the depth test rejects hidden pixels early.
  std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueItem& a, const OpaqueItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.key != b.key) return a.key < b.key;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  for (const OpaqueItem& item : opaque_) item.renderer->DrawOpaque(frame);
}

}  // namespace engine
