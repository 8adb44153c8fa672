#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/log.h"

namespace engine {

namespace {
std::uint64_t g_generationCounter = 0;
std::uint64_t g_currentGeneration = 0;

void PutPixel(std::vector<std::uint8_t>& px, int w, int h, int x, int yUp, Color c) {
  std::size_t i = (static_cast<std::size_t>(h - 1 - yUp) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  px[i] = c.R8();
  px[i + 1] = c.G8();
  px[i + 2] = c.B8();
  px[i + 3] = c.A8();
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x85ebca6bu;
  h ^= h >> 16;
  return h;
}
}  // namespace

std::uint64_t CurrentRendererGeneration() { return g_currentGeneration; }

std::uint64_t NextRendererGeneration() {
  g_currentGeneration = ++g_generationCounter;
  return g_currentGeneration;
}

void EndRendererGeneration(std::uint64_t generation) {
  if (g_currentGeneration == generation) g_currentGeneration = 0;
}

Texture::Texture(int width, int height, Color fill) { Resize(width, height, fill); }

Texture::~Texture() {
  DropTinted();
  if (native_ && nativeGeneration_ != 0 && nativeGeneration_ == g_currentGeneration) SDL_DestroyTexture(native_);
}

void Texture::DropTinted() const {
  if (nativeGeneration_ != 0 && nativeGeneration_ == g_currentGeneration) {
    for (const Tinted& t : tinted_) SDL_DestroyTexture(t.texture);
  }
  tinted_.clear();
}

namespace {
// Pixels (top row first) with the last column and row repeated, tinted, as ARGB8888.
void UploadPadded(SDL_Texture* target, const std::vector<std::uint8_t>& rgba, int width, int height, std::uint32_t tint) {
  const int w = width + 1, h = height + 1;
  const std::uint32_t tr = tint >> 24, tg = (tint >> 16) & 0xFF, tb = (tint >> 8) & 0xFF, ta = tint & 0xFF;
  const bool white = tint == 0xFFFFFFFFu;
  static std::vector<std::uint32_t> out;
  out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(std::min(y, height - 1)) * static_cast<std::size_t>(width) * 4;
    std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = src + static_cast<std::size_t>(std::min(x, width - 1)) * 4;
      std::uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
      if (!white) {
        r = (r * tr + 127) / 255;
        g = (g * tg + 127) / 255;
        b = (b * tb + 127) / 255;
        a = (a * ta + 127) / 255;
      }
      dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  SDL_UpdateTexture(target, nullptr, out.data(), w * 4);
}
}  // namespace

SDL_Texture* Texture::NativeTinted(SDL_Renderer* renderer, std::uint64_t generation, std::uint32_t rgba) const {
  SDL_Texture* base = Native(renderer, generation);
  if (!base || !nativePadded_) return nullptr;
  if (rgba == 0xFFFFFFFFu) return base;
  ++tintUses_;
  constexpr std::size_t kMaxTints = 6;
  constexpr std::uint64_t kStale = 64;
  Tinted* slot = nullptr;
  for (Tinted& t : tinted_) {
    if (t.rgba == rgba) {
      slot = &t;
      break;
    }
  }
  if (!slot) {
    if (tinted_.size() < kMaxTints) {
      SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_ + 1, height_ + 1);
      if (!tex) return nullptr;
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      tinted_.push_back({rgba, tex, 0, tintUses_});
      slot = &tinted_.back();
    } else {
      // Reuse the least recently used tint, unless every one is in use: then the tints change
      // too often to be worth baking.
      Tinted* oldest = &tinted_[0];
      for (Tinted& t : tinted_) {
        if (t.lastUse < oldest->lastUse) oldest = &t;
      }
      if (tintUses_ - oldest->lastUse < kStale) return nullptr;
      oldest->rgba = rgba;
      oldest->version = 0;
      slot = oldest;
    }
  }
  if (slot->version != version_) {
    SDL_SetTextureScaleMode(slot->texture, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    UploadPadded(slot->texture, pixels_, width_, height_, rgba);
    slot->version = version_;
  }
  slot->lastUse = tintUses_;
  SDL_SetTextureAlphaMod(slot->texture, 255);
  SDL_SetTextureColorMod(slot->texture, 255, 255, 255);
  return slot->texture;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
  return std::make_shared<Texture>(width, height, fill);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("Texture::FromPixels: ", width, "x", height, " needs ", width * height * 4, " bytes, got ",
               rgba.size());
    return nullptr;
  }
  auto t = std::make_shared<Texture>(0, 0);
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(rgba);
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Error("Texture could not be read: ", path, ": ", IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Texture could not be converted: ", path, ": ", SDL_GetError());
    return nullptr;
  }
  std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::copy(row, row + rgba->w * 4, px.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  auto t = FromPixels(w, h, std::move(px));
  if (t) t->name = path;
  return t;
}

std::shared_ptr<Texture> Texture::LinearGradient(int width, int height, const Gradient& gradient, float angleDegrees) {
  auto t = Create(width, height);
  float a = glm::radians(angleDegrees);
  float dx = std::cos(a), dy = std::sin(a);
  // Project the corners so t runs 0..1 across the whole image.
  float c[4] = {0.0f, dx * width, dy * height, dx * width + dy * height};
  float lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
  float span = hi - lo > 0 ? hi - lo : 1.0f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float d = dx * (x + 0.5f) + dy * (y + 0.5f);
      PutPixel(t->pixels_, width, height, x, y, gradient.Evaluate((d - lo) / span));
    }
  }
  return t;
}

std::shared_ptr<Texture> Texture::RadialGradient(int width, int height, const Gradient& gradient) {
  auto t = Create(width, height);
  float cx = width * 0.5f, cy = height * 0.5f, r = std::max(1.0f, std::min(width, height) * 0.5f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      PutPixel(t->pixels_, width, height, x, y, gradient.Evaluate(d));
    }
  }
  return t;
}

std::shared_ptr<Texture> Texture::Noise(int width, int height, std::uint32_t seed, float cell, Color from, Color to) {
  auto t = Create(width, height);
  cell = std::max(cell, 1.0f);
  auto value = [&](int ix, int iy, std::uint32_t s) {
    return static_cast<float>(Hash(static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy), s) & 0xFFFF) / 65535.0f;
  };
  auto smooth = [&](float fx, float fy, std::uint32_t s) {
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = value(ix, iy, s), b = value(ix + 1, iy, s), c = value(ix, iy + 1, s), d = value(ix + 1, iy + 1, s);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float fx = (x + 0.5f) / cell, fy = (y + 0.5f) / cell;
      float v = smooth(fx, fy, seed) * 0.65f + smooth(fx * 2, fy * 2, seed + 1) * 0.35f;
      PutPixel(t->pixels_, width, height, x, y, Color::Lerp(from, to, v));
    }
  }
  return t;
}

std::shared_ptr<Texture> Texture::Checker(int width, int height, int cell, Color a, Color b) {
  auto t = Create(width, height);
  cell = std::max(cell, 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) PutPixel(t->pixels_, width, height, x, y, ((x / cell + y / cell) % 2) ? b : a);
  }
  return t;
}

std::shared_ptr<Texture> Texture::Stripes(int width, int height, int band, Color a, Color b, float angleDegrees) {
  auto t = Create(width, height);
  band = std::max(band, 1);
  float r = glm::radians(angleDegrees);
  float dx = std::cos(r), dy = std::sin(r);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float d = dx * (x + 0.5f) + dy * (y + 0.5f);
      long k = static_cast<long>(std::floor(d / static_cast<float>(band)));
      PutPixel(t->pixels_, width, height, x, y, (k % 2 == 0) ? a : b);
    }
  }
  t->wrapMode = WrapMode::Repeat;
  return t;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return Color::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  PutPixel(pixels_, width_, height_, x, y, c);
  ++version_;
}

Color Texture::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return Color::Clear();
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) {
    if (wrapMode == WrapMode::Repeat) {
      x = ((x % width_) + width_) % width_;
      y = ((y % height_) + height_) % height_;
    } else {
      x = std::clamp(x, 0, width_ - 1);
      y = std::clamp(y, 0, height_ - 1);
    }
    return GetPixel(x, y);
  };
  Color a = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
  Color b = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(a, b, ty);
}

void Texture::Fill(Color c) {
  std::uint8_t b[4] = {c.R8(), c.G8(), c.B8(), c.A8()};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = b[0];
    pixels_[i + 1] = b[1];
    pixels_[i + 2] = b[2];
    pixels_[i + 3] = b[3];
  }
  ++version_;
}

void Texture::Resize(int width, int height, Color fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  Fill(fill);
}

bool Texture::SavePNG(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("PNG could not be written: ", path, ": ", IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

SDL_Texture* Texture::Native(SDL_Renderer* renderer, std::uint64_t generation) const {
  if (!renderer || width_ <= 0 || height_ <= 0) return nullptr;
  bool sameRenderer = native_ && nativeRenderer_ == renderer && nativeGeneration_ == generation;
  if (!sameRenderer) {
    // A texture of a renderer that still lives is ours to free; an older one went with it.
    DropTinted();
    if (native_ && nativeGeneration_ == g_currentGeneration && nativeGeneration_ != 0) SDL_DestroyTexture(native_);
    native_ = nullptr;
  }
  if (native_ && (nativeWidth_ != width_ || nativeHeight_ != height_)) {
    DropTinted();
    SDL_DestroyTexture(native_);
    native_ = nullptr;
  }
  if (!native_) {
    SDL_RendererInfo info;
    nativePadded_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    int pad = nativePadded_ ? 1 : 0;
    native_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_ + pad, height_ + pad);
    if (!native_) {
      Log::Error("SDL texture ", width_, "x", height_, " could not be made: ", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    nativeRenderer_ = renderer;
    nativeGeneration_ = generation;
    nativeWidth_ = width_;
    nativeHeight_ = height_;
    nativeVersion_ = 0;
    nativeFilter_ = filterMode == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point;  // force a set
  }
  if (nativeFilter_ != filterMode) {
    SDL_SetTextureScaleMode(native_, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    nativeFilter_ = filterMode;
  }
  if (nativeVersion_ != version_) {
    static std::vector<std::uint8_t> scratch;
    if (nativePadded_) {
      UploadPadded(native_, pixels_, width_, height_, 0xFFFFFFFFu);
    } else {
      scratch.resize(pixels_.size());
      SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_RGBA32, pixels_.data(), width_ * 4, SDL_PIXELFORMAT_ARGB8888,
                        scratch.data(), width_ * 4);
      SDL_UpdateTexture(native_, nullptr, scratch.data(), width_ * 4);
    }
    nativeVersion_ = version_;
  }
  return native_;
}

}  // namespace engine
