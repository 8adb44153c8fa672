/*
 * Paints a lit sphere into a square texture, so that a surface normal's x and y pick the colour
 * for that direction. MatcapTexture turns each pixel into a normal, Shade gives its colour for the
 * chosen kind, and a blurred highlight goes on top for the shiny kinds. Light and view directions
 * are fixed, so the lighting is baked into the texture. MatcapMaterial wraps the result in a
 * material, storing it under the property that GetMatcap reads.
 */
#include "engine/art/matcap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/art/canvas.h"
#include "engine/art/paint_cache.h"
#include "engine/art/palette.h"

namespace engine::art {

namespace {
glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The environment a metal reflects: bright sky, a sharp horizon, a darker floor.
glm::vec3 Environment(glm::vec3 r, glm::vec3 tint) {
  float sky = std::clamp(r.y, 0.0f, 1.0f);
  glm::vec3 up = glm::mix(glm::vec3(0.78f), glm::vec3(1.0f), sky);
  // The floor is darkest from r.y = -0.5 downwards.
  glm::vec3 floor = glm::mix(glm::vec3(0.22f), glm::vec3(0.08f), std::clamp(-r.y * 2.0f, 0.0f, 1.0f));
  // The horizon blends over a narrow band, from about r.y = -0.036 to 0.036, with an even mix at
  // 0.
  float horizon = std::clamp(r.y * 14.0f + 0.5f, 0.0f, 1.0f);
  return glm::mix(floor, up, horizon) * glm::mix(glm::vec3(1.0f), tint, 0.85f);
}

// Expects a unit normal with z towards the viewer. Highlights are added on top, so channels can
// pass 1 and the caller has to clamp.
glm::vec3 Shade(MatcapKind kind, glm::vec3 n, const Color& base) {
  const glm::vec3 view(0, 0, 1);
  const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.6f, 0.66f));
  const glm::vec3 half = glm::normalize(light + view);
  float diffuse = std::max(0.0f, glm::dot(n, light));
  float nh = std::max(0.0f, glm::dot(n, half));
  // Zero where the surface faces the viewer and close to 1 at the rim; n.z = 0.5 gives 0.125.
  float fresnel = std::pow(1.0f - std::clamp(n.z, 0.0f, 1.0f), 3.0f);
  glm::vec3 c = Rgb(base);
  switch (kind) {
    case MatcapKind::GlossyPlastic: {
      // The art:: qualifier is needed: inside this namespace the local three-argument Shade hides
      // the colour function of the same name.
      glm::vec3 dark = Rgb(art::Shade(base, 0.45f));
      glm::vec3 col = glm::mix(dark, c, 0.25f + 0.75f * diffuse);
      // A tight highlight plus a wide sheen: at nh = 0.95 the first power is about 0.01 while the
      // second is still 0.54.
      col += glm::vec3(std::pow(nh, 90.0f) * 0.9f + std::pow(nh, 12.0f) * 0.12f);
      col = glm::mix(col, Rgb(Tint(base, 0.5f)), fresnel * 0.35f);
      return col;
    }
    case MatcapKind::Metal: {
      // The reflection's height is 2 * n.z * n.y, so the horizon crosses the sphere at n.y = 0 and
      // a normal tilted 45 degrees up already mirrors the top of the sky.
      glm::vec3 r = glm::reflect(-view, n);
      glm::vec3 col = Environment(r, c) * (0.55f + 0.45f * diffuse);
      col += glm::vec3(std::pow(nh, 140.0f)) * 0.8f;
      return col;
    }
    case MatcapKind::Jelly: {
      glm::vec3 deep = Rgb(art::Shade(base, 0.3f));
      glm::vec3 glow = Rgb(Tint(base, 0.45f));
      // Light through the body gathers opposite the lamp.
      float through = std::pow(std::max(0.0f, -glm::dot(n, light) * 0.6f + 0.4f), 2.0f);
      // through is 1 directly opposite the light, 0.16 where the normal is at right angles to it,
      // and 0 once the dot product reaches two thirds.
      glm::vec3 col = glm::mix(deep, c, 0.35f + 0.5f * diffuse) + glow * through * 0.45f;
      col += glm::vec3(std::pow(nh, 160.0f) * 1.0f + std::pow(nh, 20.0f) * 0.15f);
      col = glm::mix(col, glow, fresnel * 0.3f);
      return col;
    }
    case MatcapKind::Glass: {
      glm::vec3 r = glm::reflect(-view, n);
      glm::vec3 body = c * 0.22f;
      // Facing the viewer, 15% of the colour is reflection; at the rim it is nearly all
      // reflection.
      glm::vec3 col = glm::mix(body, Environment(r, glm::mix(c, glm::vec3(1.0f), 0.6f)), 0.15f + 0.85f * fresnel);
      col += glm::vec3(std::pow(nh, 300.0f) * 1.2f);
      return col;
    }
    case MatcapKind::Rubber: {
      // Light wraps past the edge of the lit half: a dot product of 0 still gives 0.29, and it
      // fades out at -0.4.
      float wrap = std::max(0.0f, (glm::dot(n, light) + 0.4f) / 1.4f);
      glm::vec3 col = glm::mix(Rgb(art::Shade(base, 0.55f)), c, wrap);
      col += glm::vec3(std::pow(nh, 6.0f) * 0.1f);
      return col * (1.0f - fresnel * 0.25f);
    }
  }
  return c;
}
}  // namespace

// These names go into the texture key, so two kinds sharing one would get equal keys for the same
// colour.
const char* MatcapName(MatcapKind kind) {
  switch (kind) {
    case MatcapKind::GlossyPlastic: return "plastic";
    case MatcapKind::Metal: return "metal";
    case MatcapKind::Jelly: return "jelly";
    case MatcapKind::Glass: return "glass";
    case MatcapKind::Rubber: return "rubber";
  }
  return "matcap";
}

TexturePtr MatcapTexture(MatcapKind kind, Color base, int size) {
  std::string key = std::string("matcap:") + MatcapName(kind) + ":" + base.ToHex();
  return PaintedTexture(key, size, size, [kind, base](Canvas& canvas) {
    float r = static_cast<float>(canvas.width()) * 0.5f;
    glm::vec2 c(r, static_cast<float>(canvas.height()) * 0.5f);
    // Every pixel, the border included, gets the sphere's colour at the nearest normal, so a
    // shader sampling near the rim never reads an empty texel.
    Path all;
    all.AddRect(canvas.bounds());
    canvas.Fill(all, Paint::Pattern([kind, base, c, r](glm::vec2 p) {
      glm::vec2 q = (p - c) / r;
      float l = glm::length(q);
      // Points outside the sphere are pulled back to just inside its rim: the corner (1, 1)
      // becomes about (0.706, 0.706), leaving n.z near 0.045.
      if (l > 0.999f) q *= 0.999f / l;
      glm::vec3 n(q.x, q.y, std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q))));
      glm::vec3 col = glm::clamp(Shade(kind, n, base), 0.0f, 1.0f);
      return Color(col.r, col.g, col.b, 1.0f);
    }));
    // A soft window reflection for the shiny looks, painted as a blurred shape.
    if (kind == MatcapKind::GlossyPlastic || kind == MatcapKind::Jelly || kind == MatcapKind::Glass) {
      Path window;
      // Placed up and to the left, on the light's side, and scaled by r to look alike at any size.
      // For 128 pixels the centre is about (41, 91) and the blur sigma 1.92.
      window.AddEllipse(c + glm::vec2(-0.36f, 0.42f) * r, glm::vec2(0.2f, 0.12f) * r);
      Mask m = Blur(canvas.Coverage(window), r * 0.03f);
      // Has to follow the fill, since Screen brightens the colours already there.
      canvas.FillMask(m, Paint(Color(1, 1, 1, kind == MatcapKind::Glass ? 0.85f : 0.55f)).With(BlendMode::Screen));
    }
  });
}

void SetMatcap(Material& material, TexturePtr matcap) { material.SetTexture(kMatcapProperty, std::move(matcap)); }

TexturePtr GetMatcap(const Material& material) { return material.GetTexture(kMatcapProperty); }

// The base colour reaches the material only through the painted texture; the material's own colour
// is white.
MaterialPtr MatcapMaterial(MatcapKind kind, Color base, int size) {
  auto m = Material::Create(Color::White(), kMatcapShader);
  m->name = std::string("Matcap ") + MatcapName(kind);
  SetMatcap(*m, MatcapTexture(kind, base, size));
  return m;
}

}  // namespace engine::art
