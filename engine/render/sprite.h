#pragma once
// Sprites: a region of a texture with a pivot, a pixels-per-unit scale and an optional 9-slice
// border. A drawn shape becomes a sprite by rasterising it once into a cached texture, so
// drawing it is one textured quad.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/rect.h"
#include "engine/render/shape.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
 public:
  // rect: texture pixels from the bottom-left; pivot: fraction of rect (0.5, 0.5 is the centre);
  // border: 9-slice insets in pixels (left, bottom, right, top).
  Sprite(TexturePtr texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
         glm::vec4 border = glm::vec4(0.0f));

  // The whole texture.
  static SpritePtr Create(TexturePtr texture, glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                          glm::vec4 border = glm::vec4(0.0f));
  static SpritePtr Create(TexturePtr texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f, glm::vec4 border = glm::vec4(0.0f));
  // A drawn shape. Its texture is shape.size * resolution pixels (rasterised once and shared by
  // every identical shape); the sprite's size in world units stays shape.size / pixelsPerUnit.
  // Rounded rectangles and capsules get a 9-slice border that keeps their corners.
  static SpritePtr FromShape(const Shape& shape, float pixelsPerUnit = 100.0f, float resolution = 1.0f);
  // A PNG file as a sprite (null when it cannot be read).
  static SpritePtr Load(const std::string& path, glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

  const TexturePtr& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  glm::vec4 border() const { return border_; }
  bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
  // rect in texture coordinates (0..1, v up).
  Rect uvRect() const;
  // Size in world units: rect size / pixelsPerUnit.
  glm::vec2 worldSize() const { return rect_.size() / pixelsPerUnit_; }
  // The shape this sprite was drawn from (null for texture sprites).
  const Shape* shape() const { return shape_.get(); }
  // The texture pixels per shape pixel (1 for texture sprites).
  float resolution() const { return resolution_; }
  std::string name;

 private:
  TexturePtr texture_;
  Rect rect_;
  glm::vec2 pivot_;
  float pixelsPerUnit_;
  glm::vec4 border_;
  std::shared_ptr<const Shape> shape_;
  float resolution_ = 1.0f;
};

// The texture of a shape at a pixel size, shared by every caller asking for the same one.
TexturePtr ShapeTexture(const Shape& shape, int width, int height);

}  // namespace engine
