#pragma once
// Materials: a shader name and named properties (colours, floats, textures). "_Color" and
// "_BaseColor" name the same main colour, "_MainTex" and "_BaseMap" the same main texture.
// A main colour with alpha below 1 makes the surface transparent. Shaders whose name contains
// "Unlit" skip lighting; "Matcap" shades from a matcap texture ("_MatCap", or a glossy default).
// Lit surfaces are lit per pixel: Lambert, Blinn-Phong highlights ("_SpecColor", "_Glossiness")
// and "_EmissionColor". "_Cutoff" discards pixels whose alpha is below it (cut-out leaves).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  explicit Material(std::string shader = "Standard");
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  static MaterialPtr Create(Color color = Color::White(), std::string shader = "Standard");
  // A copy with the same shader and properties.
  MaterialPtr Clone() const;
  // The white material every renderer starts with (shared).
  static const MaterialPtr& Default();

  std::string name;
  std::string shader;
  // Drawing order within a camera: below 2450 opaque, 2450-2999 cut-out, from 3000 transparent
  // (back to front, no depth writes). -1: chosen from the colour and "_Cutoff".
  int renderQueue = -1;
  BlendMode blendMode = BlendMode::Alpha;  // for transparent surfaces
  // Pulls the surface towards the camera in the depth test (decals: -1 or -2), in depth units.
  float depthOffset = 0.0f;
  int queue() const;

  bool HasProperty(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  // White when the property was never set.
  Color GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetTexture(std::string_view property, TexturePtr texture);
  TexturePtr GetTexture(std::string_view property) const;

  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }
  TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }
  bool transparent() const { return queue() >= 3000; }
  bool unlit() const { return shader.find("Unlit") != std::string::npos; }

 private:
  static std::string_view Canonical(std::string_view property);
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, TexturePtr, std::less<>> textures_;
};

}  // namespace engine
