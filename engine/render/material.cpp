/*
 * Keeps a material's colours, floats and textures in maps keyed by property name. Setters and
 * getters pass names through Canonical first, so two spellings of a property share one entry.
 */
#include "engine/render/material.h"

namespace engine {

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

MaterialPtr Material::Create(Color color, std::string shaderName) {
  auto m = std::make_shared<Material>(std::move(shaderName));
  m->SetColor(color);
  return m;
}

int Material::queue() const {
  if (renderQueue >= 0) return renderQueue;
  if (color().a < 1.0f) return 3000;
  if (HasProperty("_Cutoff")) return 2450;
  return 2000;
}

MaterialPtr Material::Clone() const { return std::make_shared<Material>(*this); }

// Built on the first call and shared from then on, so a change made through it shows everywhere it
// is used; Clone gives a separate copy.
const MaterialPtr& Material::Default() {
  static MaterialPtr m = [] {
    auto d = Create(Color::White());
    d->name = "Default";
    return d;
  }();
  return m;
}

std::string_view Material::Canonical(std::string_view property) {
  if (property == "_BaseColor") return "_Color";
  if (property == "_BaseMap") return "_MainTex";
  return property;
}

bool Material::HasProperty(std::string_view property) const {
  std::string_view k = Canonical(property);
  return colors_.find(k) != colors_.end() || floats_.find(k) != floats_.end() || textures_.find(k) != textures_.end();
}

void Material::SetColor(std::string_view property, Color value) { colors_[std::string(Canonical(property))] = value; }

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(Canonical(property));
  return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetFloat(std::string_view property, float value) { floats_[std::string(Canonical(property))] = value; }

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(Canonical(property));
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetTexture(std::string_view property, TexturePtr texture) { textures_[std::string(Canonical(property))] = std::move(texture); }

// Null for a texture that was never set.
TexturePtr Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(Canonical(property));
  return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
