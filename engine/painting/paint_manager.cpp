/*
 * Step first lets the enabled tools change the surfaces' CPU pixels and only then flushes, so
 * strokes by several tools on one surface reach its texture together. Tools and surfaces are
 * shared with the caller, who can move a tool or change its settings between steps through the
 * same pointer.
 */
#include "engine/painting/paint_manager.h"

#include <algorithm>
#include <utility>

namespace engine {

std::shared_ptr<PaintTool> PaintManager::AddTool(PaintTool tool) {
  tools_.push_back(std::make_shared<PaintTool>(tool));
  return tools_.back();
}

void PaintManager::AddSurface(std::shared_ptr<PaintSurface> surface) {
  // A null surface is dropped here because the loops below dereference each entry without
  // checking.
  if (surface) surfaces_.push_back(std::move(surface));
}

void PaintManager::RemoveTool(const std::shared_ptr<PaintTool>& tool) {
  tools_.erase(std::remove(tools_.begin(), tools_.end(), tool), tools_.end());
}

void PaintManager::RemoveSurface(const std::shared_ptr<PaintSurface>& surface) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
}

int PaintManager::Step() {
  for (const auto& tool : tools_) {
    if (!tool->enabled) continue;
    for (const auto& s : surfaces_) {
      if (auto* mesh = dynamic_cast<PaintableMesh*>(s.get())) {
        mesh->PaintSphere(tool->position, *tool);
      } else if (auto* sprite = dynamic_cast<PaintableSprite*>(s.get())) {
        sprite->PaintAt(glm::vec2(tool->position), *tool);
      }
    }
  }
  int changed = 0;
  for (const auto& s : surfaces_) changed += s->Flush() ? 1 : 0;
  return changed;
}

void PaintManager::SetColor(Color c) {
  for (const auto& t : tools_) t->color = c;
}

void PaintManager::ClearAll() {
  for (const auto& s : surfaces_) {
    // Clear restores only the CPU pixels; the texture shows them after the Flush that follows.
    s->Clear();
    s->Flush();
  }
}

float PaintManager::CoveredFraction() const {
  if (surfaces_.empty()) return 0.0f;
  float sum = 0.0f;
  for (const auto& s : surfaces_) sum += s->CoveredFraction();
  return sum / static_cast<float>(surfaces_.size());
}

}  // namespace engine
