/*
 * Builds sprites from textures, image files or drawn shapes, and maps their pixel rect to texture
 * coordinates. A shape goes through ShapeTexture, which shares one texture per shape key and pixel
 * size through a cache of weak pointers, so the sprites keep the texture alive and the cache does
 * not.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

// A scale of zero or less becomes 100, so worldSize never divides by zero.
Sprite::Sprite(TexturePtr texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      border_(border) {}

SpritePtr Sprite::Create(TexturePtr texture, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border) {
  Rect r = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())) : Rect();
  return std::make_shared<Sprite>(std::move(texture), r, pivot, pixelsPerUnit, border);
}

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border) {
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

SpritePtr Sprite::FromShape(const Shape& shape, float pixelsPerUnit, float resolution) {
  resolution = resolution > 0.0f ? resolution : 1.0f;
  int w = std::max(1, static_cast<int>(std::lround(shape.size.x * resolution)));
  int h = std::max(1, static_cast<int>(std::lround(shape.size.y * resolution)));
  TexturePtr tex = ShapeTexture(shape, w, h);
  glm::vec4 border(0.0f);
  if (shape.kind == ShapeKind::RoundedRect || shape.kind == ShapeKind::Capsule) {
    float r = shape.kind == ShapeKind::Capsule ? std::min(shape.size.x, shape.size.y) * 0.5f
                                               : std::min(shape.cornerRadius, std::min(shape.size.x, shape.size.y) * 0.5f);
    // One pixel more than the corner so the stretched middle is flat; never past the middle.
    float b = std::min(std::ceil(r * resolution) + 1.0f, std::floor(std::min(w, h) * 0.5f));
    // A 100x60 rounded rectangle with radius 12 at resolution 2 gives r = 12 and b = min(24 + 1,
    // 60) = 25. A corner radius of 0 keeps the zero border, so hasBorder stays false.
    if (r > 0.0f) border = glm::vec4(b);
  }
  // The scale grows with the resolution so the world size does not: 200 pixels at 200 per unit are
  // still 1 unit.
  auto sprite = std::make_shared<Sprite>(tex, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                         glm::vec2(0.5f, 0.5f), pixelsPerUnit * resolution, border);
  sprite->shape_ = std::make_shared<Shape>(shape);
  sprite->resolution_ = resolution;
  return sprite;
}

SpritePtr Sprite::Load(const std::string& path, glm::vec2 pivot, float pixelsPerUnit) {
  TexturePtr tex = Texture::Load(path);
  if (!tex) return nullptr;
  auto s = Create(tex, pivot, pixelsPerUnit);
  s->name = path;
  return s;
}

Rect Sprite::uvRect() const {
  // Without a usable texture size the whole 0..1 range is returned instead of dividing by zero.
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

TexturePtr ShapeTexture(const Shape& shape, int width, int height) {
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  std::string key = shape.Key() + "@" + std::to_string(width) + "x" + std::to_string(height);
  auto it = cache.find(key);
  if (it != cache.end()) {
    // An entry whose texture has died fails to lock and is overwritten below.
    if (TexturePtr t = it->second.lock()) return t;
  }
  // Let go of entries whose textures are gone before adding one.
  if (cache.size() > 256) {
    // erase returns the next iterator, so the loop goes on without touching the removed entry.
    for (auto e = cache.begin(); e != cache.end();) e = e->second.expired() ? cache.erase(e) : std::next(e);
  }
  TexturePtr t = Texture::FromPixels(width, height, RasterizeShape(shape, width, height));
  t->name = "shape";
  cache[key] = t;
  return t;
}

}  // namespace engine
