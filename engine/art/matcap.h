#pragma once
// Matcap textures painted on the canvas: a lit sphere seen from the front, which a matcap
// shader looks up by the view-space normal (x, y from -1..1 to the texture's 0..1). Five looks
// for toys: glossy plastic, metal, jelly, glass and rubber. A material carries its matcap as the
// texture property kMatcapProperty; MatcapMaterial makes one with the matcap shader's name.

#include <string>

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine::art {

enum class MatcapKind { GlossyPlastic, Metal, Jelly, Glass, Rubber };

inline constexpr const char* kMatcapProperty = "_MatCap";
inline constexpr const char* kMatcapShader = "Matcap";

const char* MatcapName(MatcapKind kind);
// Painted once per kind, colour and size.
TexturePtr MatcapTexture(MatcapKind kind, Color base, int size = 256);

// Sets (or, with null, clears) the matcap a material carries.
void SetMatcap(Material& material, TexturePtr matcap);
TexturePtr GetMatcap(const Material& material);
// A material of the matcap shader with base as its colour and the kind's matcap.
MaterialPtr MatcapMaterial(MatcapKind kind, Color base, int size = 256);

}  // namespace engine::art
