/*
 * Holds RGBA images in main memory, top row first, while callers address single pixels with y
 * going up. A texture is filled from bytes, a file or a generated pattern, made later from a
 * recipe, or kept on the device with only queued blocks held here. Edits such as SetPixel, Fill
 * and ApplyRect raise version_ and record what changed, either the whole image or one dirty rect,
 * and opaque caches its answer against that version. Live textures are listed in a registry
 * guarded by a mutex, which LiveTotals sums up.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include <glm/trigonometric.hpp>

#include "engine/core/log.h"
#include "engine/render/gpu.h"

namespace engine {

namespace {
// Flips y to the stored row order: in a 4x3 image x = 1, yUp = 0 lands at (2 * 4 + 1) * 4 = 36.
// Nothing is range-checked, so callers must pass a point inside the image.
void PutPixel(std::vector<std::uint8_t>& px, int w, int h, int x, int yUp, Color c) {
  std::size_t i = (static_cast<std::size_t>(h - 1 - yUp) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  px[i] = c.R8();
  px[i + 1] = c.G8();
  px[i + 2] = c.B8();
  px[i + 3] = c.A8();
}

// Every texture alive, for LiveTotals.
struct Registry {
  std::mutex mutex;
  std::unordered_set<const Texture*> live;
};
Registry& Live() {
  static Registry* registry = new Registry();  // textures may outlive static destruction
  return *registry;
}

// Unsigned arithmetic wraps, so the same cell and seed give the same value on every run and Noise
// is repeatable.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x85ebca6bu;
  h ^= h >> 16;
  return h;
}
}  // namespace

Texture::Texture(int width, int height, Color fill) {
  Resize(width, height, fill);
  std::lock_guard<std::mutex> lock(Live().mutex);
  Live().live.insert(this);
}

Texture::~Texture() {
  {
    std::lock_guard<std::mutex> lock(Live().mutex);
    Live().live.erase(this);
  }
  gpu::Device* device = gpu::Current();
  // A GPU name belongs to the device generation it was recorded with; after a device change it is
  // dropped instead of passed on.
  if (gpuName_ && device && device->generation() == gpuGeneration_) device->ForgetTexture(gpuName_);
}

std::shared_ptr<Texture> Texture::CreateRenderTexture(int width, int height) {
  auto t = std::make_shared<Texture>(width, height, Color::Clear());
  t->renderTexture_ = true;
  return t;
}

std::shared_ptr<Texture> Texture::CreateOnDevice(int width, int height) {
  // Built empty so no pixel memory is taken; the real size is set afterwards.
  auto t = std::make_shared<Texture>(0, 0);
  t->width_ = std::max(0, width);
  t->height_ = std::max(0, height);
  t->onDevice_ = true;
  return t;
}

std::shared_ptr<Texture> Texture::MadeOnFirstUse(int width, int height, std::function<std::vector<std::uint8_t>()> make) {
  auto t = std::make_shared<Texture>(0, 0);
  t->width_ = std::max(0, width);
  t->height_ = std::max(0, height);
  // Set after construction, because the constructor's Resize clears remake_.
  t->remake_ = std::move(make);
  return t;
}

void Texture::WriteBlock(int x, int rowFromTop, int w, int h, std::vector<std::uint8_t> rgba) {
  // A block that leaves the image, or whose byte count is not w * h * 4, is dropped without a
  // message and version_ stays the same.
  if (w <= 0 || h <= 0 || x < 0 || rowFromTop < 0 || x + w > width_ || rowFromTop + h > height_ ||
      rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    return;
  if (onDevice_) {
    blocks_.push_back({x, rowFromTop, w, h, std::move(rgba)});
    ++version_;
    return;
  }
  Keep();
  for (int row = 0; row < h; ++row) {
    // A block row is w pixels long and an image row width_, so each row is copied on its own.
    std::copy_n(rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4, static_cast<std::size_t>(w) * 4,
                pixels_.data() + (static_cast<std::size_t>(rowFromTop + row) * static_cast<std::size_t>(width_) +
                                  static_cast<std::size_t>(x)) * 4);
  }
  ApplyRect(x, rowFromTop, w, h);
}

void Texture::Remake() const {
  std::vector<std::uint8_t> made = remake_();
  if (made.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    pixels_ = std::move(made);
  } else {
    Log::Error("Texture ", name, ": its recipe made ", made.size(), " bytes, not ", width_ * height_ * 4);
    // Transparent black of the right size keeps later indexing inside the buffer.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  }
}

void Texture::LetPixelsGo() const {
  // Pixels without a recipe could not be made again, so they stay.
  if (!remake_ || pixels_.empty()) return;
  opaque();  // known before the pixels go
  // Swapping with an empty vector gives up the memory, which clear() would keep as capacity.
  std::vector<std::uint8_t>().swap(pixels_);
}

Texture::Totals Texture::LiveTotals() {
  Totals totals;
  const gpu::Device* device = gpu::Current();
  std::lock_guard<std::mutex> lock(Live().mutex);
  for (const Texture* t : Live().live) {
    ++totals.count;
    totals.cpuBytes += t->pixels_.capacity();
    for (const Block& b : t->blocks_) totals.cpuBytes += b.rgba.capacity();
    if (t->gpuName_ && device && device->generation() == t->gpuGeneration_)
      totals.gpuBytes += static_cast<std::size_t>(t->gpuWidth_) * static_cast<std::size_t>(t->gpuHeight_) * 4;
  }
  return totals;
}

bool Texture::opaque() const {
  // Their pixels can change on the GPU unseen here, so they never count as opaque.
  if (renderTexture_ || onDevice_) return false;
  if (opaqueVersion_ != version_) {
    pixels();
    bool all = true;
    for (std::size_t i = 3; i < pixels_.size() && all; i += 4) all = pixels_[i] == 255;
    opaque_ = all;
    opaqueVersion_ = version_;
  }
  return opaque_;
}

bool Texture::ReadBack() {
  gpu::Device* device = gpu::Current();
  if (!renderTexture_ || !device || !device->ready()) return false;
  std::vector<std::uint8_t> rgba;
  // The copy is taken over only after a full read of the same size; a failure leaves the old
  // pixels in place.
  if (!device->ReadTarget(*this, rgba) || rgba.size() != pixels_.size()) return false;
  pixels_ = std::move(rgba);
  return true;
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
  // RGBA32 means R, G, B, A in byte order on either endianness, which matches pixels_.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Texture could not be converted: ", path, ": ", SDL_GetError());
    return nullptr;
  }
  std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Steps by pitch, as SDL may pad its rows, while px is packed tightly.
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
      // Samples at pixel centres. For width 4 at 180 degrees lo is -4 and span 4, so x = 0 has d =
      // -0.5 and t = 0.875.
      float d = dx * (x + 0.5f) + dy * (y + 0.5f);
      // Goes straight to pixels_ without raising version_; that works because the texture is new
      // and nobody has read it yet.
      PutPixel(t->pixels_, width, height, x, y, gradient.Evaluate((d - lo) / span));
    }
  }
  return t;
}

std::shared_ptr<Texture> Texture::RadialGradient(int width, int height, const Gradient& gradient) {
  auto t = Create(width, height);
  // The shorter side sets the radius, so t passes 1 in the corners: about 1.4 in a 100x100 image.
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
    // Eases the weight so the slope is flat at cell borders and the grid shows less: 0.25 becomes
    // 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = value(ix, iy, s), b = value(ix + 1, iy, s), c = value(ix, iy + 1, s), d = value(ix + 1, iy + 1, s);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float fx = (x + 0.5f) / cell, fy = (y + 0.5f) / cell;
      // Adds a second layer at half the cell size with its own seed; the weights sum to 1, so v
      // stays in 0..1.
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
    // With cell 8, pixel (8, 0) sums to 1 and gets b, while (8, 8) sums to 2 and gets a.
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
      // floor, not a plain cast, keeps the band at 0 from being twice as wide when d can be
      // negative.
      long k = static_cast<long>(std::floor(d / static_cast<float>(band)));
      PutPixel(t->pixels_, width, height, x, y, (k % 2 == 0) ? a : b);
    }
  }
  t->wrapMode = WrapMode::Repeat;
  return t;
}

Color Texture::GetPixel(int x, int y) const {
  // The range is tested first, so a miss never asks for pixels(); that call must come before
  // pixels_ is indexed, since the pixels may have been let go.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels().empty()) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return Color::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Keep();
  if (pixels_.empty()) return;
  PutPixel(pixels_, width_, height_, x, y, c);
  ++version_;
  dirtyAll_ = true;
}

Color Texture::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return Color::Clear();
  // Pixel centres lie at half steps: with width 4, u = 0.125 gives fx = 0, exactly pixel 0.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) {
    if (wrapMode == WrapMode::Repeat) {
      // % keeps the sign in C++, so -1 with width 4 becomes (-1 + 4) % 4 = 3.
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
  remake_ = nullptr;  // every pixel is written
  // Pixels let go earlier are allocated again here; a texture on the device is left without any.
  if (pixels_.empty() && !onDevice_) pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = b[0];
    pixels_[i + 1] = b[1];
    pixels_[i + 2] = b[2];
    pixels_[i + 3] = b[3];
  }
  ++version_;
  dirtyAll_ = true;
}

void Texture::ApplyRect(int x, int rowFromTop, int w, int h) {
  int x0 = std::clamp(x, 0, width_), y0 = std::clamp(rowFromTop, 0, height_);
  int x1 = std::clamp(x + w, 0, width_), y1 = std::clamp(rowFromTop + h, 0, height_);
  if (x1 <= x0 || y1 <= y0) return;
  if (!dirtyAll_) {
    bool empty = dirty_[2] <= dirty_[0] || dirty_[3] <= dirty_[1];
    // Grows one rect to cover both: {0, 0, 4, 4} joined with x 10..12 and y 2..4 becomes {0, 0,
    // 12, 4}.
    if (!empty) {
      x0 = std::min(x0, dirty_[0]);
      y0 = std::min(y0, dirty_[1]);
      x1 = std::max(x1, dirty_[2]);
      y1 = std::max(y1, dirty_[3]);
    }
    dirty_[0] = x0;
    dirty_[1] = y0;
    dirty_[2] = x1;
    dirty_[3] = y1;
  }
  ++version_;
}

void Texture::Resize(int width, int height, Color fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  remake_ = nullptr;
  if (onDevice_) {  // starts clear again (made anew on the GPU at the new size)
    blocks_.clear();
    ++version_;
    return;
  }
  // Fill allocates only when pixels_ is empty, so the new size must be set here first.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  Fill(fill);
}

bool Texture::SavePNG(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0 || pixels().empty()) return false;
  // The surface borrows pixels_ without copying, so freeing it leaves the buffer alone. SDL takes
  // a non-const pointer, though saving only reads.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("PNG could not be written: ", path, ": ", IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
