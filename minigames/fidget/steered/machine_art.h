#pragma once
// Art pieces the finger-steered machines share: a vertical gradient and the glossy plastic shell
// their bodies are painted in, each machine with its own shadow and bevel colours.

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/render/color.h"

namespace Tranquo::MiniGame::Steered {

// Bottom colour at y0, top colour at y1 (canvas y up).
engine::art::Paint Vertical(engine::Color bottom, engine::Color top, float y0, float y1);

struct PlasticLook {
  float tint = 0.2f;  // how much lighter the top of the fill is than the base
  glm::vec2 shadowOffset{4.0f, -6.0f};
  float shadowBlur = 5.0f;
  engine::Color shadow;
  float bevel = 7.0f;  // bevel width in pixels
  engine::Color bevelDark;
};

// A glossy plastic shell: a shaded fill from y0 to y1, a soft shadow, a bevel and a gloss band.
engine::art::ShapeStyle Plastic(engine::Color base, float y0, float y1, const PlasticLook& look);

}  // namespace Tranquo::MiniGame::Steered
