/*
 * Builds the fill and the plastic style that the machines' bodies are drawn with; Plastic takes
 * its fill from Vertical, and neither keeps any state.
 */
#include "minigames/fidget/steered/machine_art.h"

#include "engine/art/palette.h"

namespace Tranquo::MiniGame::Steered {

namespace art = engine::art;
using engine::Color;

art::Paint Vertical(Color bottom, Color top, float y0, float y1) {
  return art::Paint::Linear(engine::Gradient(bottom, top), {0.0f, y0}, {0.0f, y1});
}

art::ShapeStyle Plastic(Color base, float y0, float y1, const PlasticLook& look) {
  art::ShapeStyle s;
  // The base colour itself lies between the two ends: shaded at y0, tinted at y1.
  s.fill = Vertical(art::Shade(base, 0.25f), art::Tint(base, look.tint), y0, y1);
  s.dropShadow = art::ShadowStyle{look.shadowOffset, look.shadowBlur, 0.0f, look.shadow};
  s.bevel = art::BevelStyle{look.bevel, 1.0f, 120.0f, 40.0f, Color(1, 1, 1, 0.6f), look.bevelDark};
  s.gloss = art::GlossStyle{0.45f, 0.45f, 0.08f, Color::White()};
  return s;
}

}  // namespace Tranquo::MiniGame::Steered
