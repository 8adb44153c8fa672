/*
 * Maps sized keys to shared textures in one process-wide cache. An ask looks its key up, builds
 * the texture on a miss with the lock released, then stores it and returns whichever texture the
 * map holds. Painting can also be put off: the texture is stored first and its recipe runs, and is
 * counted, later.
 */
#include "engine/art/paint_cache.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine::art {

namespace {
// Art up to this many pixels a side keeps its pixels: it is copied into the shared atlas, which
// needs them whenever it packs again.
constexpr int kKeepPixelsUpTo = 256;

// The mutex guards both the map and the counters.
struct Cache {
  std::mutex mutex;
  std::map<std::string, TexturePtr, std::less<>> textures;
  PaintStats stats;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// "wood" at 256 by 128 becomes "wood@256x128", so one key at two sizes makes two entries.
std::string SizedKey(const std::string& key, int width, int height) {
  return key + "@" + std::to_string(width) + "x" + std::to_string(height);
}

TexturePtr Lookup(const std::string& key) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  auto it = c.textures.find(key);
  if (it == c.textures.end()) return nullptr;
  ++c.stats.hits;
  return it->second;
}

TexturePtr Store(const std::string& key, TexturePtr t, bool painted = true) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  if (painted) ++c.stats.paints;
  // emplace leaves an existing entry alone. If two threads miss the same key together, both paint
  // and both count, but the second texture is dropped and both callers get the first.
  auto [it, added] = c.textures.emplace(key, std::move(t));
  return it->second;
}

// Takes the lock itself, and std::mutex is not recursive, so it must not be called while the lock
// is held.
void CountPaint() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  ++c.stats.paints;
}

std::vector<std::uint8_t> PaintPixels(int width, int height, const Recipe& recipe) {
  Canvas canvas(width, height);
  if (recipe) recipe(canvas);
  return canvas.ToRGBA();
}
}  // namespace

TexturePtr PaintedTexture(const std::string& key, int width, int height, const Recipe& recipe) {
  std::string k = SizedKey(key, width, height);
  if (TexturePtr t = Lookup(k)) return t;
  Canvas canvas(width, height);
  // Runs without the lock, so a recipe may itself ask this cache for other textures without a
  // deadlock.
  if (recipe) recipe(canvas);
  TexturePtr t = canvas.ToTexture();
  if (!t) return nullptr;
  t->name = key;
  // Big art lives on the GPU once drawn; the recipe makes its pixels again if they are read.
  if (recipe && std::max(width, height) > kKeepPixelsUpTo) {
    // The recipe is captured by copy because it can run long after this call; whatever it refers
    // to must live as long. These repaints are not added to the paint count.
    t->SetRemake([width, height, recipe] { return PaintPixels(width, height, recipe); });
  }
  return Store(k, std::move(t));
}

TexturePtr PaintedOnFirstUse(const std::string& key, int width, int height, const Recipe& recipe) {
  std::string k = SizedKey(key, width, height);
  if (TexturePtr t = Lookup(k)) return t;
  if (width <= 0 || height <= 0) return nullptr;
  TexturePtr t = Texture::MadeOnFirstUse(width, height, [width, height, recipe] {
    CountPaint();
    return PaintPixels(width, height, recipe);
  });
  t->name = key;
  // Stored unpainted, hence false: CountPaint adds the paint when the callback runs.
  // PaintedTexture with the same key and size then gets this deferred texture.
  return Store(k, std::move(t), false);
}

SpritePtr PaintedSprite(const std::string& key, int width, int height, const Recipe& recipe, glm::vec2 pivot,
                        float pixelsPerUnit, glm::vec4 border) {
  TexturePtr t = PaintedTexture(key, width, height, recipe);
  if (!t) return nullptr;
  // Only the texture is cached. Each ask makes its sprite anew, so the same art can be used with
  // different pivots or borders.
  SpritePtr s = Sprite::Create(t, pivot, pixelsPerUnit, border);
  s->name = key;
  return s;
}

TexturePtr FieldTexture(const std::string& key, int width, int height, const std::function<Color(glm::vec2)>& field) {
  // The prefix keeps a field apart from a recipe with the same key and size.
  std::string k = "field:" + SizedKey(key, width, height);
  if (TexturePtr t = Lookup(k)) return t;
  auto t = Texture::Create(std::max(width, 1), std::max(height, 1));
  auto& px = t->MutablePixels();
  for (int y = 0; y < t->height(); ++y) {
    for (int x = 0; x < t->width(); ++x) {
      // Sampled at pixel centres: a width of 4 gives u = 0.125, 0.375, 0.625 and 0.875, so the two
      // edges don't repeat a sample when the texture tiles.
      Color c = field ? field({(x + 0.5f) / static_cast<float>(t->width()), (y + 0.5f) / static_cast<float>(t->height())})
                      : Color::White();
      // v runs up while rows are stored from the top, so y = 0 is written to the last row.
      std::size_t o = (static_cast<std::size_t>(t->height() - 1 - y) * static_cast<std::size_t>(t->width()) + static_cast<std::size_t>(x)) * 4;
      px[o] = c.R8();
      px[o + 1] = c.G8();
      px[o + 2] = c.B8();
      px[o + 3] = c.A8();
    }
  }
  t->Apply();
  t->wrapMode = WrapMode::Repeat;
  t->name = key;
  // Stored last, since other threads can get the texture from here on and must find it complete.
  return Store(k, std::move(t));
}

PaintStats GetPaintStats() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  return c.stats;
}

void ClearPaintCache() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  // The counters run on, so tests should compare differences. A later ask paints again and gives a
  // different texture from one still held.
  c.textures.clear();
}

}  // namespace engine::art
