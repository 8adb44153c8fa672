#pragma once
// Textures: RGBA pixels kept on the CPU, uploaded lazily to the GPU when first drawn.
// Pixel (x, y) counts from the bottom-left corner (y up, like texture coordinates); the buffer
// itself is stored top row first, as images are, so rows can be handed to SDL or PNG unchanged.
//
// A render texture lives on the GPU: the painter draws into it (Painter::PushRenderTarget), it can
// be drawn like any texture, and ReadBack() copies its pixels into the CPU buffer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/curves.h"

namespace engine {

namespace gpu {
class Device;
}
class GlyphAtlas;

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
  // A texture the painter can draw into (starts clear).
  static std::shared_ptr<Texture> CreateRenderTexture(int width, int height);
  // A texture whose pixels live on the GPU alone (the shared atlas's pages): it keeps no CPU
  // copy, so pixels() is empty and reads give Clear. Blocks written with WriteBlock go up with
  // the next draw; what stands outside them starts clear.
  static std::shared_ptr<Texture> CreateOnDevice(int width, int height);
  // A texture whose pixels are made when they are first read (its first draw, most often):
  // `make` returns width * height * 4 bytes and may be asked again, as SetRemake says.
  static std::shared_ptr<Texture> MadeOnFirstUse(int width, int height, std::function<std::vector<std::uint8_t>()> make);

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
  const std::vector<std::uint8_t>& pixels() const {
    if (pixels_.empty() && remake_) Remake();
    return pixels_;
  }
  // Direct access; call Apply() after changing the buffer so the next draw uploads it.
  std::vector<std::uint8_t>& MutablePixels() {
    Keep();
    return pixels_;
  }
  // Pixels a recipe can make again (painted art): once uploaded, the texture lets its CPU copy
  // go; reading the pixels (or a new GPU context) makes them again first. `remake` returns
  // width * height * 4 bytes, the pixels as they are now. Changing the pixels keeps them.
  void SetRemake(std::function<std::vector<std::uint8_t>()> remake) { remake_ = std::move(remake); }
  // The bytes its CPU copy holds now (0 while a remakable texture's pixels are away).
  std::size_t cpuBytes() const { return pixels_.capacity(); }
  // Uploads changed pixels before the next draw (SetPixel and Fill call it for you lazily).
  void Apply() {
    ++version_;
    dirtyAll_ = true;
  }
  // As Apply, for a changed block only (x, row from the top, size): the next draw uploads just
  // the rows and columns changed since the last upload.
  void ApplyRect(int x, int rowFromTop, int w, int h);
  // Writes a block of pixels (x, row from the top, w x h, RGBA rows top first), as a copy into
  // the buffer and ApplyRect would; a texture on the device keeps the block until it is uploaded.
  void WriteBlock(int x, int rowFromTop, int w, int h, std::vector<std::uint8_t> rgba);
  // A texture on the device: forgets the blocks not uploaded yet (their area is given up).
  void DropBlocks() { blocks_.clear(); }
  bool onDevice() const { return onDevice_; }
  // Changes the size; pixels become `fill`.
  void Resize(int width, int height, Color fill = Color::Clear());
  bool SavePNG(const std::string& path) const;

  // Every texture alive: how many, the bytes of their CPU pixels and of their GPU copies.
  struct Totals {
    int count = 0;
    std::size_t cpuBytes = 0;
    std::size_t gpuBytes = 0;
  };
  static Totals LiveTotals();

  bool renderTexture() const { return renderTexture_; }
  // Every pixel fully opaque (cached until the pixels change; render textures: false).
  bool opaque() const;
  // A render texture: copies what was drawn into it into pixels(); false without a GPU.
  bool ReadBack();

 private:
  // The pixels are to stay: made again if they had gone, no longer let go after an upload.
  void Keep() {
    if (remake_) {
      if (pixels_.empty()) Remake();
      remake_ = nullptr;
    }
  }
  void Remake() const;
  // After an upload: a texture that can make its pixels again lets them go (opaque() is kept).
  void LetPixelsGo() const;

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  std::function<std::vector<std::uint8_t>()> remake_;
  std::uint64_t version_ = 1;
  // what changed since the last upload (ApplyRect); dirtyAll_: everything
  mutable bool dirtyAll_ = true;
  mutable int dirty_[4] = {0, 0, 0, 0};  // x0, row0, x1, row1
  bool renderTexture_ = false;
  bool onDevice_ = false;
  // a texture on the device: blocks written since the last upload
  struct Block {
    int x = 0, row = 0, w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
  };
  mutable std::vector<Block> blocks_;
  mutable std::uint64_t opaqueVersion_ = 0;
  mutable bool opaque_ = false;
  // the GPU copy (see gpu::Device::TextureName)
  friend class gpu::Device;
  // the copy in the shared atlas (GlyphAtlas::Place)
  friend class GlyphAtlas;
  mutable std::uint64_t atlasEpoch_ = 0;
  mutable std::uint64_t atlasVersion_ = 0;
  mutable int atlasPage_ = -1, atlasX_ = 0, atlasRow_ = 0;
  mutable int atlasCopies_ = 0;
  mutable unsigned gpuName_ = 0;
  mutable std::uint64_t gpuGeneration_ = 0;
  mutable std::uint64_t gpuVersion_ = 0;
  mutable int gpuWidth_ = 0;
  mutable int gpuHeight_ = 0;
  mutable bool gpuLinear_ = true;
  mutable bool gpuRepeat_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
