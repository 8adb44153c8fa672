#pragma once
// Textures: RGBA pixels kept on the CPU, uploaded lazily to the SDL renderer that draws them.
// Pixel (x, y) counts from the bottom-left corner (y up, like texture coordinates); the buffer
// itself is stored top row first, as images are, so rows can be handed to SDL or PNG unchanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/curves.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  // width x height, every pixel `fill`.
  Texture(int width, int height, Color fill = Color::Clear());
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::Clear());
  // rgba: width*height*4 bytes, top row first. Null when the sizes disagree.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // A PNG (or any format SDL_image reads). Null, with an error logged, when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path);

  // ---- generators (deterministic)
  // Along the direction `angleDegrees` (0: left to right, 90: bottom to top).
  static std::shared_ptr<Texture> LinearGradient(int width, int height, const Gradient& gradient,
                                                 float angleDegrees = 90.0f);
  // From the centre (t = 0) to the nearest edge's middle (t = 1); corners hold the last key.
  static std::shared_ptr<Texture> RadialGradient(int width, int height, const Gradient& gradient);
  // Smooth value noise between two colours; `cell` is the feature size in pixels.
  static std::shared_ptr<Texture> Noise(int width, int height, std::uint32_t seed, float cell, Color from,
                                        Color to);
  static std::shared_ptr<Texture> Checker(int width, int height, int cell, Color a, Color b);
  // Bands `band` pixels wide across the direction angleDegrees (0: vertical bands).
  static std::shared_ptr<Texture> Stripes(int width, int height, int band, Color a, Color b,
                                          float angleDegrees = 0.0f);

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;
  std::string name;

  // ---- pixels (x, y from the bottom-left; out-of-range reads give Clear, writes are ignored)
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Bilinear read at texture coordinates u, v in [0, 1] (v up), honouring wrapMode.
  Color GetPixelBilinear(float u, float v) const;
  void Fill(Color c);
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Direct access; call Apply() after changing the buffer so the next draw uploads it.
  std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
  // Uploads changed pixels before the next draw (SetPixel and Fill call it for you lazily).
  void Apply() { ++version_; }
  // Changes the size; pixels become `fill`.
  void Resize(int width, int height, Color fill = Color::Clear());
  bool SavePNG(const std::string& path) const;

  // The SDL texture for this renderer (made or refreshed on demand); null without one.
  // `generation` tells renderers apart that reuse an address.
  SDL_Texture* Native(SDL_Renderer* renderer, std::uint64_t generation) const;
  // On SDL's software renderer the SDL texture has one more column and row (copies of the last)
  // so textured triangles can reach the last texel; texture coordinates must scale by
  // width / (width + 1) and height / (height + 1).
  bool nativePadded() const { return nativePadded_; }
  // Software renderer only: the SDL texture with a tint (8-bit RGBA) already multiplied in, since
  // that renderer blends tinted copies several times slower. Null when this texture's tints change
  // too often to keep (or on other renderers): then tint with colour modulation.
  SDL_Texture* NativeTinted(SDL_Renderer* renderer, std::uint64_t generation, std::uint32_t rgba) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  mutable SDL_Texture* native_ = nullptr;
  mutable SDL_Renderer* nativeRenderer_ = nullptr;
  mutable std::uint64_t nativeGeneration_ = 0;
  mutable std::uint64_t nativeVersion_ = 0;
  mutable int nativeWidth_ = 0;
  mutable int nativeHeight_ = 0;
  mutable FilterMode nativeFilter_ = FilterMode::Bilinear;
  mutable bool nativePadded_ = false;
  struct Tinted {
    std::uint32_t rgba;
    SDL_Texture* texture;
    std::uint64_t version;
    std::uint64_t lastUse;
  };
  mutable std::vector<Tinted> tinted_;
  mutable std::uint64_t tintUses_ = 0;
  void DropTinted() const;
};

using TexturePtr = std::shared_ptr<Texture>;

// The renderer generation currently alive (Display bumps it whenever it makes a renderer);
// textures made for an older generation are dropped without touching SDL.
std::uint64_t CurrentRendererGeneration();
// A new generation for a renderer just made; it becomes the current one.
std::uint64_t NextRendererGeneration();
// The renderer of this generation is about to go; its textures must no longer be freed.
void EndRendererGeneration(std::uint64_t generation);

}  // namespace engine
