#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/pointer.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/render_component.h"
#include "engine/render/screen.h"

namespace engine {

// ---------------------------------------------------------------- RenderComponent

RenderComponent::~RenderComponent() {
  if (renderer_) renderer_->Remove(this);
}

void RenderComponent::Awake() { engine().GetModule<Renderer>().Add(this); }

void RenderComponent::OnDestroy() {
  if (renderer_) renderer_->Remove(this);
}

void RenderComponent::SetSortingLayerName(std::string_view name) {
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
    Painter& painter = display->BeginFrame();
    Render(painter);
    display->Present();
  });
  simulateSystem_ = engine.AddSystem(Phase::PostLate, [this] { Simulate(engine_.time().deltaTime); });
  engine.GetModule<Raycasters>().SetScreenRay([this](glm::vec2 screen) -> std::optional<Ray> {
    Camera* cam = mainCamera();
    if (!cam) return std::nullopt;
    return cam->ScreenPointToRay(screen);
  });
}

Renderer::~Renderer() {
  engine_.RemoveSystem(renderSystem_);
  engine_.RemoveSystem(simulateSystem_);
  if (Raycasters* r = engine_.FindModule<Raycasters>()) r->SetScreenRay(nullptr);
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
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order, [](int o, const Pass& p) { return o < p.order; });
  passes_.insert(at, Pass{id, order, std::move(pass)});
  return id;
}

void Renderer::RemoveOverlayPass(int id) {
  for (auto& p : passes_) {
    if (p.id == id) p.fn = nullptr;
  }
}

void Renderer::Add(RenderComponent* c) {
  if (c->renderer_ == this) return;
  c->renderer_ = this;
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

const std::vector<Camera*>& Renderer::camerasInOrder() {
  ordered_.clear();
  for (Camera* c : cameras_) {
    if (c->isActiveAndEnabled() && !c->destroyRequested()) ordered_.push_back(c);
  }
  std::stable_sort(ordered_.begin(), ordered_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->serial() < b->serial();
  });
  return ordered_;
}

Camera* Renderer::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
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
    if (c->renderer_ != this) continue;
    if (!c->isActiveAndEnabled()) continue;
    c->Simulate(dt);
  }
}

void Renderer::Render(Painter& painter) {
  stats_ = {};
  painter.Clear(Color::Black());
  // A draw may touch the camera list; walk a copy.
  cameraSnapshot_ = camerasInOrder();
  for (Camera* cam : cameraSnapshot_) {
    DrawCamera(*cam, painter);
    ++stats_.cameras;
  }
  for (std::size_t i = 0; i < passes_.size(); ++i) {
    if (passes_[i].fn) {
      auto fn = passes_[i].fn;  // a pass may add or remove passes
      fn(painter);
    }
  }
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [](const Pass& p) { return !p.fn; }), passes_.end());
}

void Renderer::DrawCamera(Camera& camera, Painter& painter) {
  CameraView view = camera.View();
  if (view.pixelRect.width <= 0 || view.pixelRect.height <= 0) return;
  bool partial = view.pixelRect.x > 0 || view.pixelRect.y > 0 || view.pixelRect.width < Screen::width() ||
                 view.pixelRect.height < Screen::height();
  if (partial) painter.PushClip(view.pixelRect);
  if (camera.clearFlags == CameraClearFlags::SolidColor)
    painter.ClearRect(view.pixelRect, camera.backgroundColor.WithAlpha(1.0f));

  opaque_.clear();
  items_.clear();
  FrameContext frame{painter, view, *this, opaque_};
  for (RenderComponent* c : components_) {
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
    int layer = c->gameObject().layer();
    if (layer < 0 || layer > 31 || !(camera.cullingMask & (1 << layer))) continue;
    if (c->CollectOpaque(frame)) {
      ++stats_.drawn;
      continue;
    }
    items_.push_back({SortingLayerOrder(c->sortingLayerID), c->sortingOrder, c->SortDepth(view), c->serial(), c});
  }
  DrawOpaque(painter);
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // far first
    return a.serial < b.serial;
  });
  for (const Item& it : items_) {
    it.component->Draw(frame);
    ++stats_.drawn;
  }
  if (partial) painter.PopClip();
}

void Renderer::DrawOpaque(Painter& painter) {
  if (opaque_.empty()) return;
  opaqueOrder_.resize(opaque_.size());
  for (std::size_t i = 0; i < opaque_.size(); ++i) opaqueOrder_[i] = static_cast<int>(i);
  std::sort(opaqueOrder_.begin(), opaqueOrder_.end(), [this](int a, int b) {
    const ShadedTriangle& ta = opaque_[static_cast<std::size_t>(a)];
    const ShadedTriangle& tb = opaque_[static_cast<std::size_t>(b)];
    if (ta.depth != tb.depth) return ta.depth > tb.depth;
    return a < b;
  });
  // Consecutive triangles with the same texture go out together.
  batch_.clear();
  const Texture* current = nullptr;
  for (int idx : opaqueOrder_) {
    const ShadedTriangle& t = opaque_[static_cast<std::size_t>(idx)];
    if (t.texture != current && !batch_.empty()) {
      painter.DrawGeometry(batch_, {}, current);
      batch_.clear();
    }
    current = t.texture;
    batch_.insert(batch_.end(), t.v, t.v + 3);
  }
  if (!batch_.empty()) painter.DrawGeometry(batch_, {}, current);
  stats_.triangles += static_cast<int>(opaque_.size());
}

}  // namespace engine
