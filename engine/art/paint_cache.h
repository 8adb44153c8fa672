#pragma once
// Painted art is made once per recipe and shared: the first ask paints (a canvas recipe or a
// pixel field), later asks with the same key get the same texture. Scenes ask at their start or
// on first use; nothing is painted per frame. The counters let tests check that.

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/art/canvas.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine::art {

using Recipe = std::function<void(Canvas&)>;

// The texture of a recipe painted on a width x height canvas, made on the first ask for `key`
// (the key must name the recipe and every parameter that changes its pixels, size included).
TexturePtr PaintedTexture(const std::string& key, int width, int height, const Recipe& recipe);
// As PaintedTexture, but painted when its pixels are first read (most often its first draw), so
// a long list of pictures costs only the ones shown. Shares the cache with PaintedTexture.
TexturePtr PaintedOnFirstUse(const std::string& key, int width, int height, const Recipe& recipe);
// The same as a sprite of the whole texture.
SpritePtr PaintedSprite(const std::string& key, int width, int height, const Recipe& recipe,
                        glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                        glm::vec4 border = glm::vec4(0.0f));
// A texture of a colour field over u, v in [0, 1) (v up), made once per key; it repeats.
TexturePtr FieldTexture(const std::string& key, int width, int height, const std::function<Color(glm::vec2)>& field);

struct PaintStats {
  std::int64_t paints = 0;  // recipes actually painted
  std::int64_t hits = 0;    // asks answered from the cache
};
PaintStats GetPaintStats();
// Forgets every cached texture (textures still held elsewhere live on).
void ClearPaintCache();

}  // namespace engine::art
