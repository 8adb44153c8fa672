#pragma once
// Material generators: colour fields over u, v in [0, 1) (v up) that repeat seamlessly, for the
// surfaces of toys — wood grain, brushed metal, cloth weave, paper, sand, marble, snow, grass —
// and grime and dirt masks to lay over them. Use one as a canvas paint (MaterialPaint) or as a
// repeating texture made once (MaterialTexture).

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/art/canvas.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine::art {

enum class MaterialKind { Wood, BrushedMetal, Cloth, Paper, Sand, Marble, Snow, Grass };

struct MaterialOptions {
  // Zero alpha: the kind's own colours.
  Color base = Color::Clear();
  Color accent = Color::Clear();
  std::uint32_t seed = 1;
  float scale = 1.0f;  // pattern repeats per tile (whole numbers keep tiling)
};

// The colour of a material at uv (repeats every 1 in u and v).
Color MaterialAt(MaterialKind kind, glm::vec2 uv, const MaterialOptions& options = {});
// The default colours of a kind (base, accent).
Color MaterialBase(MaterialKind kind);
Color MaterialAccent(MaterialKind kind);
const char* MaterialName(MaterialKind kind);

// Grime (streaky smudges) and dirt (clumped specks): 0 clean .. 1 dirty; `amount` 0..1 is how
// much of the surface they cover.
float GrimeMask(glm::vec2 uv, float amount, std::uint32_t seed = 1);
float DirtMask(glm::vec2 uv, float amount, std::uint32_t seed = 1);

// The material laid over the canvas rectangle `area` (one tile across it).
Paint MaterialPaint(MaterialKind kind, const Rect& area, const MaterialOptions& options = {});
// A repeating texture of the material, made once per kind, options and size.
TexturePtr MaterialTexture(MaterialKind kind, int size, const MaterialOptions& options = {});

}  // namespace engine::art
