#include "engine/render/display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
Display* g_current = nullptr;
}

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

bool Image::SavePNG(const std::string& path) const {
  if (width <= 0 || height <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("PNG could not be written: ", path, ": ", IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

Display::~Display() { Close(); }

Display* Display::Current() { return g_current; }

bool Display::Open(const DisplayOptions& options) {
  Close();
  options_ = options;
  if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("SDL video could not start: ", SDL_GetError());
    return false;
  }
  videoStarted_ = true;
  g_current = this;

  int w = options.width > 0 ? options.width : 540;
  int h = options.height > 0 ? options.height : 960;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.headless) {
    // Offscreen: the window is the logical screen itself.
    flags = SDL_WINDOW_HIDDEN;
    w = Screen::width();
    h = Screen::height();
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    Log::Error("The window could not be opened: ", SDL_GetError());
    Close();
    return false;
  }
  Screen::SetWindowSize(w, h);
  if (options.noRender) return true;

  if (!options.software) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Log::Error("No renderer could be made: ", SDL_GetError());
    Close();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name ? info.name : "";
  Log::Info("Display: ", options.headless ? "offscreen" : "window", " ", w, "x", h, ", renderer ", rendererName_);
  generation_ = NextRendererGeneration();
  painter_ = Painter(renderer_, generation_, Screen::width(), Screen::height());
  EnsureScreenTexture();
  // Start from black so a capture before the first frame is defined.
  BeginFrame().Clear(Color::Black());
  return true;
}

void Display::Close() {
  painter_ = Painter();
  if (screen_ && renderer_) SDL_DestroyTexture(screen_);
  screen_ = nullptr;
  screenW_ = screenH_ = 0;
  if (renderer_) {
    EndRendererGeneration(generation_);
    SDL_DestroyRenderer(renderer_);
  }
  renderer_ = nullptr;
  generation_ = 0;
  rendererName_.clear();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
  if (g_current == this) g_current = nullptr;
}

bool Display::EnsureScreenTexture() {
  if (!renderer_) return false;
  int w = Screen::width(), h = Screen::height();
  if (screen_ && screenW_ == w && screenH_ == h) return true;
  if (screen_) SDL_DestroyTexture(screen_);
  screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  screenW_ = w;
  screenH_ = h;
  if (!screen_) {
    // No render targets: draw straight into the window, scaled by SDL.
    Log::Warning("No screen texture (", SDL_GetError(), "); drawing straight to the window");
    SDL_RenderSetLogicalSize(renderer_, w, h);
    return false;
  }
  SDL_SetTextureScaleMode(screen_, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
  return true;
}

Painter& Display::BeginFrame() {
  if (renderer_) {
    EnsureScreenTexture();
    if (screen_) SDL_SetRenderTarget(renderer_, screen_);
  }
  painter_.BeginFrame(Screen::width(), Screen::height());
  return painter_;
}

Rect Display::letterbox() const {
  int ww = Screen::width(), wh = Screen::height();
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  float scale = std::min(static_cast<float>(ww) / sw, static_cast<float>(wh) / sh);
  float w = sw * scale, h = sh * scale;
  return {(static_cast<float>(ww) - w) * 0.5f, (static_cast<float>(wh) - h) * 0.5f, w, h};
}

void Display::Present() {
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Screen::SetWindowSize(ww, wh);
  }
  if (!renderer_) return;
  painter_.EndFrame();
  if (!screen_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  // Headless: nobody looks; the frame stays in the screen texture for captures.
  if (options_.headless) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float scale = std::min(static_cast<float>(ow) / screenW_, static_cast<float>(oh) / screenH_);
  SDL_FRect dst{(ow - screenW_ * scale) * 0.5f, (oh - screenH_ * scale) * 0.5f, screenW_ * scale, screenH_ * scale};
  SDL_RenderCopyF(renderer_, screen_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

Image Display::ReadPixels() {
  Image img;
  if (!renderer_) return img;
  if (screen_) {
    SDL_SetRenderTarget(renderer_, screen_);
    img.width = screenW_;
    img.height = screenH_;
  } else {
    SDL_GetRendererOutputSize(renderer_, &img.width, &img.height);
  }
  img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0) {
    Log::Error("The screen could not be read: ", SDL_GetError());
    return {};
  }
  // Everything on screen is opaque.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool Display::Capture(const std::string& path) {
  Image img = ReadPixels();
  if (img.width == 0) {
    Log::Error("Nothing to capture into ", path);
    return false;
  }
  return img.SavePNG(path);
}

glm::vec2 Display::WindowToScreen(float x, float y) const {
  Rect lb = letterbox();
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  if (lb.width <= 0 || lb.height <= 0) return {x, sh - y};
  return {(x - lb.x) / lb.width * sw, sh - (y - lb.y) / lb.height * sh};
}

glm::vec2 WindowToScreenPoint(float x, float y) {
  if (Display* d = Display::Current()) return d->WindowToScreen(x, y);
  return {x, static_cast<float>(Screen::height()) - y};
}

}  // namespace engine
